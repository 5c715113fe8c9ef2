// What a user without a mouse or with a screen reader meets in a shown window: inputs and buttons without a name,
// controls that share a name, controls Tab does not reach or does not leave, and commands without a key.
#pragma once

#include <QStringList>

class QWidget;

// Each check returns one line per fault, starting with the widget's object path.

// Enabled inputs (edits, boxes, lists, sliders) and buttons that assistive technology announces without a name.
QStringList UnnamedControls(QWidget* window);
// Controls of one window that share their name and role, so that a screen reader cannot tell them apart.
QStringList ControlsSharingAName(QWidget* window);
// Tab from the window's first control, pressed until the focus comes back: the enabled controls it never reaches,
// and the control that holds it when it does not come back.
QStringList TabTraps(QWidget* window);
// Push and tool buttons with neither an access key nor a shortcut.
QStringList CommandsWithoutKeys(QWidget* window);
