// Fitting the record editor to its screen: scaled fonts, and captions kept whole in their boxes.
#pragma once

#include <QFont>

class QLabel;

// The font grown or shrunk by a factor, whether it is sized in points or in pixels.
QFont ScaledFont(QFont font, double factor);

// Keeps a label's whole caption inside its box: a caption too wide for its parent's font is set a little
// smaller, on one line or, where the box is tall enough, on two; the whole caption is also its tooltip then.
void FitCaption(QLabel* label);
