// A multi-line text box bound to a text field.
#include "dbctrls/TDBMemo.h"

TDBMemo::TDBMemo(QWidget* parent)
    : QPlainTextEdit(parent)
{
    connect(&link_, &FieldDataLink::dataChanged, this, &TDBMemo::showValue);
    connect(this, &QPlainTextEdit::textChanged, this, &TDBMemo::storeTyped);
}

void TDBMemo::showValue()
{
    const QString value = link_.value();
    if (toPlainText() == value)
        return;
    // showing_ makes storeTyped ignore the textChanged that setPlainText raises for a value coming
    // from the table.
    showing_ = true;
    setPlainText(value);
    showing_ = false;
}

void TDBMemo::storeTyped()
{
    if (showing_)
        return;
    // When the link rejects the text or keeps it in another form, the box shows the stored value
    // again.
    if (!link_.store(toPlainText()) || toPlainText() != link_.value())
        showValue();
}
