// A date picker bound to a date field that can also show and store "no date".
#include "dbctrls/DbDateEdit.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {
// The lowest date stands for "no date" and is shown as a blank.
const QDate NoDate(1752, 9, 14);
} // namespace

DbDateEdit::DbDateEdit(QWidget* parent)
    : QDateEdit(parent)
{
    setMinimumDate(NoDate);
    setSpecialValueText(QStringLiteral(" "));
    setCalendarPopup(true);
    setDate(NoDate);
    connect(&link_, &FieldDataLink::dataChanged, this, &DbDateEdit::showValue);
    connect(this, &QDateEdit::dateChanged, this, &DbDateEdit::storeChosen);
}

void DbDateEdit::setReadOnlyDate(bool readOnly)
{
    setReadOnly(readOnly);
    setCalendarPopup(!readOnly);
    setButtonSymbols(readOnly ? QAbstractSpinBox::NoButtons : QAbstractSpinBox::UpDownArrows);
}

void DbDateEdit::keyPressEvent(QKeyEvent* event)
{
    if (!isReadOnly() && (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)
        && lineEdit()->selectedText() == lineEdit()->text()) {
        setDate(NoDate);
        return;
    }
    QDateEdit::keyPressEvent(event);
}

// Tab walks day, month and year of a date; the blank of "no date" has no parts and lets Tab go on at once.
bool DbDateEdit::focusNextPrevChild(bool next)
{
    return date() == NoDate ? QWidget::focusNextPrevChild(next) : QDateEdit::focusNextPrevChild(next);
}

void DbDateEdit::showValue()
{
    const QDate value = QDate::fromString(link_.value(), QStringLiteral("yyyy-MM-dd"));
    showing_ = true;
    setDate(value.isValid() ? value : NoDate);
    showing_ = false;
}

void DbDateEdit::storeChosen(const QDate& chosen)
{
    if (showing_ || isReadOnly())
        return;
    if (!link_.store(chosen == NoDate ? QString() : chosen.toString(QStringLiteral("yyyy-MM-dd"))))
        showValue();
}
