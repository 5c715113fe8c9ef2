// Pictures of the abstract tool bar's buttons, drawn in the ink of the current theme.
#pragma once

#include <QColor>
#include <QIcon>

enum class ToolPicture { Font, Bold, Underline, Italic, AlignLeft, AlignCenter, AlignRight, Paste, Copy, Cut };

// The picture drawn in ink on a transparent square of the given side (device-independent pixels).
QIcon ToolIcon(ToolPicture picture, const QColor& ink, int side);
