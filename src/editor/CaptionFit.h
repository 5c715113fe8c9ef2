// Fitting the record editor to its screen: scaled fonts, and captions kept whole in their boxes.
#pragma once

#include <QFont>

class QLabel;

// Pixels kept free between a caption and the control after it.
constexpr int CaptionGap = 3;

// The font grown or shrunk by a factor, whether it is sized in points or in pixels.
QFont ScaledFont(QFont font, double factor);

// Shows a caption in a label without running out of its box: a caption too wide for the parent's font is set
// a little smaller, on one line or, where the box is tall enough, on two; only a caption that fits in neither
// way is shortened with an ellipsis. Whenever the caption is not shown as is, it is also the tooltip.
void FitCaption(QLabel* label, const QString& caption);
