// Tab order as a reader scans a page: rows from top to bottom, each from left to right.
#pragma once

#include <QList>

class QWidget;

// Chains the Tab order of the page's controls in reading order and returns them in that order; the first is where
// the focus goes when the page is shown. Hidden controls and the inner parts of compound ones are left out.
QList<QWidget*> SetReadingTabOrder(QWidget* page);
