// A single-line edit bound to a text field.
#include "dbctrls/DbEdit.h"

#include <limits>

DbEdit::DbEdit(QWidget* parent)
    : QLineEdit(parent)
{
    // A line edit cuts at 32767 characters unless told otherwise; a stored value must show and post whole.
    setMaxLength(std::numeric_limits<int>::max());
    connect(&link_, &FieldDataLink::dataChanged, this, &DbEdit::showValue);
    connect(this, &QLineEdit::textEdited, this, &DbEdit::storeTyped);
}

void DbEdit::showValue()
{
    const QString value = link_.value();
    if (text() == value)
        return;
    setText(value);
    setCursorPosition(0); // a value too long for the edit shows its beginning
}

void DbEdit::storeTyped(const QString& text)
{
    if (!link_.store(text))
        showValue();
}
