// The record navigator: first, prior, next, last, insert and delete, with hooks before and after each action.
#include "dbctrls/TDBNavigator.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

// The navigator takes the focus itself while its buttons never do, so a click leaves the focus
// where it was, and a focus arriving on the bar raises entered.
TDBNavigator::TDBNavigator(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    // Glyphs and names run in the order of NavigateBtn, since the loop index becomes each button's
    // enum value and its place in buttons_.
    static const char* const glyphs[] = {"|\u25C0", "\u25C0", "\u25B6", "\u25B6|", "+", "\u2212"};
    static const char* const names[] = {"First", "Prior", "Next", "Last", "Insert", "Delete"};
    for (int i = 0; i < 6; ++i) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(names[i]));
        button->setText(QString::fromUtf8(glyphs[i]));
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRaise(true);
        button->setMinimumSize(28, 26);
        connect(button, &QToolButton::clicked, this, [this, i] { BtnClick(NavigateBtn(i)); });
        row->addWidget(button);
        buttons_[size_t(i)] = button;
    }
    // With no data source yet, every button starts disabled.
    updateButtons();
}

void TDBNavigator::setDataSource(DataSource* source)
{
    // Every connection from the old source to this navigator is dropped before the new one is
    // taken; source_ is a QPointer, so a deleted source reads as null.
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    if (source_) {
        connect(source_, &DataSource::currentChanged, this, &TDBNavigator::updateButtons);
        connect(source_, &DataSource::stateChanged, this, &TDBNavigator::updateButtons);
        connect(source_, &DataSource::layoutChanged, this, &TDBNavigator::updateButtons);
        connect(source_, &DataSource::tableChanged, this, &TDBNavigator::updateButtons);
    }
    updateButtons();
}

void TDBNavigator::BtnClick(NavigateBtn which)
{
    if (BeforeAction)
        BeforeAction(which);
    // The hooks run even when perform does nothing because there is no active table.
    perform(which);
    if (Click)
        Click(which);
}

void TDBNavigator::perform(NavigateBtn which)
{
    Table* table = source_ ? source_->table() : nullptr;
    if (!table || !table->isActive())
        return;
    switch (which) {
    case NavigateBtn::nbFirst: table->first(); break;
    case NavigateBtn::nbPrior: table->prior(); break;
    case NavigateBtn::nbNext: table->next(); break;
    case NavigateBtn::nbLast: table->last(); break;
    case NavigateBtn::nbInsert: table->append(); break;
    case NavigateBtn::nbDelete: table->remove(); break;
    }
}

// At record 1 of 5, First and Prior are off and Next and Last on; at 5 of 5 it is the reverse; an
// empty table (record 0) allows only Insert; while a record is being inserted, all six are on.
void TDBNavigator::updateButtons()
{
    const Table* table = source_ ? source_->table() : nullptr;
    const bool active = table && table->isActive();
    const bool inserting = active && table->state() == Table::State::Insert;
    const int position = active ? table->recNo() : 0;
    const int count = active ? table->recordCount() : 0;
    button(NavigateBtn::nbFirst)->setEnabled(inserting || position > 1);
    button(NavigateBtn::nbPrior)->setEnabled(inserting || position > 1);
    button(NavigateBtn::nbNext)->setEnabled(inserting || (position > 0 && position < count));
    button(NavigateBtn::nbLast)->setEnabled(inserting || (position > 0 && position < count));
    button(NavigateBtn::nbInsert)->setEnabled(active);
    button(NavigateBtn::nbDelete)->setEnabled(inserting || position > 0);
}

void TDBNavigator::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    emit entered();
}
