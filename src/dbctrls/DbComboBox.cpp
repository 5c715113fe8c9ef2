// An editable combo box bound to a text field: its entries are suggestions, any text may be typed.
#include "dbctrls/DbComboBox.h"

#include <QLineEdit>
#include <limits>

DbComboBox::DbComboBox(QWidget* parent)
    : QComboBox(parent)
{
    setEditable(true);
    // Its line edit cuts at 32767 characters unless told otherwise; a stored value must show and post whole.
    lineEdit()->setMaxLength(std::numeric_limits<int>::max());
    setInsertPolicy(QComboBox::NoInsert);
    connect(&link_, &FieldDataLink::dataChanged, this, &DbComboBox::showValue);
    connect(this, &QComboBox::editTextChanged, this, &DbComboBox::storeTyped);
}

void DbComboBox::showValue()
{
    const QString value = link_.value();
    if (currentText() == value)
        return;
    showing_ = true;
    const int index = findText(value, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    setCurrentIndex(index);
    setEditText(value);
    lineEdit()->setCursorPosition(0); // a value too long for the box shows its beginning
    showing_ = false;
}

void DbComboBox::storeTyped(const QString& text)
{
    if (showing_)
        return;
    if (!link_.store(text))
        showValue();
}
