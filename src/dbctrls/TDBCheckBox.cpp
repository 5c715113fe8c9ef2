// A check box bound to a text field that stores one value when checked and another when not.
#include "dbctrls/TDBCheckBox.h"

TDBCheckBox::TDBCheckBox(QWidget* parent)
    : QCheckBox(parent)
{
    connect(&link_, &FieldDataLink::dataChanged, this, &TDBCheckBox::showValue);
    connect(this, &QCheckBox::clicked, this, &TDBCheckBox::storeClicked);
}

void TDBCheckBox::setValues(const QString& checked, const QString& unchecked)
{
    valueChecked_ = checked;
    valueUnchecked_ = unchecked;
    showValue();
}

void TDBCheckBox::showValue()
{
    setChecked(link_.value().compare(valueChecked_, Qt::CaseInsensitive) == 0);
}

void TDBCheckBox::storeClicked(bool checked)
{
    link_.store(checked ? valueChecked_ : valueUnchecked_);
    showValue();
}
