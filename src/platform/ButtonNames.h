// Names for assistive technology and keys shown in tooltips, for the buttons of a window.
#pragma once

class QWidget;

// Every button of the window with a tooltip is named after it, so that a screen reader tells icon-only buttons
// and buttons of one caption apart; a button's shortcut is added to its tooltip: "Close this window (Ctrl+W)".
// Call after the tooltips are set in the language shown.
void NameButtonsAfterToolTips(QWidget* window);
