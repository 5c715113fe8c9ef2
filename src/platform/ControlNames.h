// Names for assistive technology and keys shown in tooltips, for the controls of a window.
#pragma once

class QWidget;

// Every button of the window with a tooltip, and every other control with a tooltip that no label names, is named
// after its tooltip, so that a screen reader tells icon-only buttons and buttons of one caption apart; a button's
// shortcut is added to its tooltip: "Close this window (Ctrl+W)". Lists take the caption of the label that names
// them, which a screen reader does not look up for a list. Call after the texts are set in the language shown.
void NameControls(QWidget* window);
