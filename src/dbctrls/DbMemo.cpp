// A multi-line text box bound to a text field.
#include "dbctrls/DbMemo.h"

// A change from the table updates the text, and typing is written back to the field.
DbMemo::DbMemo(QWidget* parent)
    : QPlainTextEdit(parent)
{
    connect(&link_, &FieldDataLink::dataChanged, this, &DbMemo::showValue);
    connect(this, &QPlainTextEdit::textChanged, this, &DbMemo::storeTyped);
}

void DbMemo::showValue()
{
    const QString value = link_.value();
    // Text that already matches is left alone, so a value echoed back after typing does not reset
    // the cursor.
    if (toPlainText() == value)
        return;
    showing_ = true;
    setPlainText(value);
    showing_ = false;
}

void DbMemo::storeTyped()
{
    if (showing_)
        return;
    // When nothing could be stored, or the field holds other text than was typed, the box shows
    // the table's value again.
    if (!link_.store(toPlainText()) || toPlainText() != link_.value())
        showValue();
}
