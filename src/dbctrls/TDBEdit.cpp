// A single-line edit bound to a text field.
#include "dbctrls/TDBEdit.h"

#include <limits>

TDBEdit::TDBEdit(QWidget* parent)
    : QLineEdit(parent)
{
    // A line edit cuts at 32767 characters unless told otherwise; a stored value must show and post whole.
    setMaxLength(std::numeric_limits<int>::max());
    connect(&link_, &FieldDataLink::dataChanged, this, &TDBEdit::showValue);
    connect(this, &QLineEdit::textEdited, this, &TDBEdit::storeTyped);
}

void TDBEdit::showValue()
{
    const QString value = link_.value();
    if (text() == value)
        return;
    setText(value);
    setCursorPosition(0); // a value too long for the edit shows its beginning
}

void TDBEdit::storeTyped(const QString& text)
{
    if (!link_.store(text))
        showValue();
}
