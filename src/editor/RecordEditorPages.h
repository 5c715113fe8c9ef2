// What the record editor's page files share: the pages' width and the placing of controls at fixed points.
#pragma once

#include <QWidget>

inline constexpr int PageWidth = 590;

inline void Place(QWidget* widget, int x, int y, int w, int h)
{
    widget->setGeometry(x, y, w, h);
}
