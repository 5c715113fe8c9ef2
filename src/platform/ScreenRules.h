// Screen rules of the main window: the large-screen flag and the size of the record editor on big screens.
#pragma once

#include <QSize>

// True when the screen is higher than 768 pixels or denser than 96 pixels per inch.
bool IsLargeScreen(int screenHeight, double dotsPerInch);

// The record editor is resized only on screens wider than 1024 or higher than 768 pixels.
bool EditorNeedsSizing(QSize screen);

// The screen area the editor is fitted to: a wide screen is narrowed to four thirds of its height,
// and anything wider than 1024 is shrunk to 80 %; rounding goes to the nearest integer, ties to even.
QSize EditorBasis(QSize screen);

// The editor's outer size for a basis: its client area grown in proportion to a 1024 x 768 screen, plus its frame.
QSize EditorOuterSize(QSize basis, QSize client, QSize frame);

// The factor by which the editor's contents are scaled for a basis.
double EditorContentScale(QSize basis);
