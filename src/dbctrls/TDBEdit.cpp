// A single-line edit bound to a text field.
#include "dbctrls/TDBEdit.h"

TDBEdit::TDBEdit(QWidget* parent)
    : QLineEdit(parent)
{
    connect(&link_, &FieldDataLink::dataChanged, this, &TDBEdit::showValue);
    connect(this, &QLineEdit::textEdited, this, &TDBEdit::storeTyped);
}

void TDBEdit::showValue()
{
    const FieldDef* field = link_.field();
    const int length = field && field->type == FieldType::Text && field->size > 0 ? field->size : 32767;
    const QString value = link_.value();
    if (maxLength() == length && text() == value)
        return;
    setMaxLength(length); // sets the text again, with the cursor at its end
    setText(value);
    setCursorPosition(0); // a value too long for the edit shows its beginning
}

void TDBEdit::storeTyped(const QString& text)
{
    if (!link_.store(text))
        showValue();
}
