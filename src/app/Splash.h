// The splash window shown for a few seconds at start-up.
#pragma once

class QWidget;

constexpr int SplashDurationMs = 3000;

// Shows the splash window over owner and returns at once; the window hides and destroys itself after SplashDurationMs.
void ShowSplash(QWidget* owner);
