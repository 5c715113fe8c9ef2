// How well a text colour reads on a background colour: the contrast ratio of WCAG 2.
#pragma once

#include <QColor>

// The ratio of the lighter colour's relative luminance to the darker one's, each plus 0.05: from 1 to 21.
double ContrastRatio(const QColor& text, const QColor& background);
// The least ratio at which normal text is readable.
constexpr double ReadableContrast = 4.5;
