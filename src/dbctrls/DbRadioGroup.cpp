// A group of radio buttons bound to a text field: each item stores its own value.
#include "dbctrls/DbRadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

DbRadioGroup::DbRadioGroup(QWidget* parent)
    : QGroupBox(parent)
    , group_(new QButtonGroup(this))
    , grid_(new QGridLayout(this))
{
    grid_->setContentsMargins(6, 2, 6, 2);
    grid_->setVerticalSpacing(0);
    connect(&link_, &FieldDataLink::dataChanged, this, &DbRadioGroup::showValue);
    // idClicked passes the button's id, which addItem sets to the item's position in buttons_ and
    // values_.
    connect(group_, &QButtonGroup::idClicked, this, &DbRadioGroup::setItemIndex);
}

void DbRadioGroup::setColumns(int columns)
{
    // A count of zero or less becomes one column.
    columns_ = std::max(1, columns);
    arrange();
}

void DbRadioGroup::addItem(const QString& caption, const QString& value)
{
    auto* button = new QRadioButton(caption, this);
    // The id is the position the button is about to take in buttons_.
    group_->addButton(button, int(buttons_.size()));
    buttons_ << button;
    values_ << value;
    arrange();
    // The new item may be the one whose value the field already holds.
    showValue();
}

void DbRadioGroup::arrange()
{
    // Rows are the ceiling of items over columns. For example, 5 items in 2 columns give 3 rows:
    // items 0 to 2 go in column 0 and items 3 and 4 in column 1. Adding the widgets again moves
    // them to their new cells.
    const int rows = (int(buttons_.size()) + columns_ - 1) / columns_;
    for (int i = 0; i < buttons_.size(); ++i)
        grid_->addWidget(buttons_[i], i % rows, i / rows);
}

void DbRadioGroup::setItemIndex(int index)
{
    if (index >= 0 && index < values_.size())
        link_.store(values_[index]);
    // The field is read back even after a failed store, so the check returns to the field's real
    // value.
    showValue();
}

void DbRadioGroup::showValue()
{
    // If several items have the same value, the first one is chosen. An unbound link checks no
    // item.
    const int index = link_.fieldIndex() >= 0 ? int(values_.indexOf(link_.value())) : -1;
    check(index);
    // changed is emitted only when the chosen index actually moves.
    if (index == itemIndex_)
        return;
    itemIndex_ = index;
    emit changed();
}

void DbRadioGroup::check(int index)
{
    // An exclusive group cannot show "no item chosen".
    group_->setExclusive(false);
    for (int i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setChecked(i == index);
    group_->setExclusive(true);
}
