// A check box bound to a text field that stores one value when checked and another when not.
#include "dbctrls/DbCheckBox.h"

DbCheckBox::DbCheckBox(QWidget* parent)
    : QCheckBox(parent)
{
    connect(&link_, &FieldDataLink::dataChanged, this, &DbCheckBox::showValue);
    connect(this, &QCheckBox::clicked, this, &DbCheckBox::storeClicked);
}

void DbCheckBox::setValues(const QString& checked, const QString& unchecked)
{
    valueChecked_ = checked;
    valueUnchecked_ = unchecked;
    showValue();
}

void DbCheckBox::showValue()
{
    setChecked(link_.value().compare(valueChecked_, Qt::CaseInsensitive) == 0);
}

void DbCheckBox::storeClicked(bool checked)
{
    link_.store(checked ? valueChecked_ : valueUnchecked_);
    showValue();
}
