// Tab order as a reader scans a page: rows from top to bottom, each from left to right.
#include "platform/ReadingOrder.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QWidget>
#include <algorithm>

namespace {

// The inner edit of a combo box or date edit is reached through its owner.
bool InsideCompound(const QWidget* widget, const QWidget* page)
{
    for (const QWidget* owner = widget->parentWidget(); owner && owner != page; owner = owner->parentWidget())
        if (qobject_cast<const QComboBox*>(owner) || qobject_cast<const QAbstractSpinBox*>(owner))
            return true;
    return false;
}

bool TakesTab(const QWidget* widget, const QWidget* page)
{
    return (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy() && widget->isVisibleTo(page)
           && !InsideCompound(widget, page);
}

} // namespace

QList<QWidget*> SetReadingTabOrder(QWidget* page)
{
    QList<std::pair<QRect, QWidget*>> placed;
    for (QWidget* widget : page->findChildren<QWidget*>())
        if (TakesTab(widget, page))
            placed.append({QRect(widget->mapTo(page, QPoint(0, 0)), widget->size()), widget});
    std::stable_sort(placed.begin(), placed.end(),
                     [](const auto& a, const auto& b) { return a.first.top() < b.first.top(); });
    // A control starting above the middle of the row's first control belongs to that row.
    QList<QWidget*> order;
    for (qsizetype rowStart = 0; rowStart < placed.size();) {
        const QRect& first = placed[rowStart].first;
        qsizetype rowEnd = rowStart + 1;
        while (rowEnd < placed.size() && placed[rowEnd].first.top() < first.top() + first.height() / 2)
            ++rowEnd;
        std::stable_sort(placed.begin() + rowStart, placed.begin() + rowEnd,
                         [](const auto& a, const auto& b) { return a.first.left() < b.first.left(); });
        for (qsizetype i = rowStart; i < rowEnd; ++i)
            order << placed[i].second;
        rowStart = rowEnd;
    }
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    return order;
}
