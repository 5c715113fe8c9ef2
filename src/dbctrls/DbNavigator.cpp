// The record navigator: first, prior, next, last, insert and delete, with hooks before and after each action.
#include "dbctrls/DbNavigator.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

DbNavigator::DbNavigator(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus); // the buttons take the focus, each with its mark
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    // Both tables follow NavigatorButton's order: entry i belongs to the button cast from i.
    static const char* const glyphs[] = {"|\u25C0", "\u25C0", "\u25B6", "\u25B6|", "+", "\u2212"};
    static const char* const names[] = {"First", "Prior", "Next", "Last", "Insert", "Delete"};
    for (int i = 0; i < 6; ++i) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(names[i]));
        button->setText(QString::fromUtf8(glyphs[i]));
        button->setFocusPolicy(Qt::TabFocus);
        // The filter lets eventFilter emit entered when a button itself takes the focus.
        button->installEventFilter(this);
        button->setAutoRaise(true);
        button->setMinimumSize(28, 26);
        // Each button captures its own index, and a click goes through press, so the before and
        // after hooks run for clicks too.
        connect(button, &QToolButton::clicked, this, [this, i] { press(NavigatorButton(i)); });
        row->addWidget(button);
        buttons_[size_t(i)] = button;
    }
    // Without a data source every button starts disabled: active is false, so position and count
    // are both 0.
    updateButtons();
}

void DbNavigator::setDataSource(DataSource* source)
{
    // The old source's signals are dropped so that they no longer update these buttons after a
    // switch.
    if (source_)
        disconnect(source_, nullptr, this, nullptr);
    source_ = source;
    if (source_) {
        connect(source_, &DataSource::currentChanged, this, &DbNavigator::updateButtons);
        connect(source_, &DataSource::stateChanged, this, &DbNavigator::updateButtons);
        connect(source_, &DataSource::layoutChanged, this, &DbNavigator::updateButtons);
        connect(source_, &DataSource::tableChanged, this, &DbNavigator::updateButtons);
    }
    updateButtons();
}

void DbNavigator::press(NavigatorButton which)
{
    if (beforeAction)
        beforeAction(which);
    // The hooks run around perform even when perform does nothing because the table is missing or
    // inactive.
    perform(which);
    if (afterAction)
        afterAction(which);
}

void DbNavigator::perform(NavigatorButton which)
{
    Table* table = source_ ? source_->table() : nullptr;
    if (!table || !table->isActive())
        return;
    switch (which) {
    case NavigatorButton::First:
        table->first();
        break;
    case NavigatorButton::Prior:
        table->prior();
        break;
    case NavigatorButton::Next:
        table->next();
        break;
    case NavigatorButton::Last:
        table->last();
        break;
    case NavigatorButton::Insert:
        table->append();
        break;
    case NavigatorButton::Delete:
        table->remove();
        break;
    }
}

void DbNavigator::updateButtons()
{
    const Table* table = source_ ? source_->table() : nullptr;
    const bool active = table && table->isActive();
    const bool inserting = active && table->state() == Table::State::Insert;
    // recNo counts from 1, and 0 stands for no record. On record 3 of 3, First and Prior are
    // enabled while Next and Last are not. On record 1 of 1, only Insert and Delete are enabled.
    const int position = active ? table->recNo() : 0;
    const int count = active ? table->recordCount() : 0;
    // While inserting, every move and Delete stay enabled, whatever recNo reports.
    button(NavigatorButton::First)->setEnabled(inserting || position > 1);
    button(NavigatorButton::Prior)->setEnabled(inserting || position > 1);
    button(NavigatorButton::Next)->setEnabled(inserting || (position > 0 && position < count));
    button(NavigatorButton::Last)->setEnabled(inserting || (position > 0 && position < count));
    button(NavigatorButton::Insert)->setEnabled(active);
    button(NavigatorButton::Delete)->setEnabled(inserting || position > 0);
}

// Given the focus, the navigator hands it to its first button that works.
void DbNavigator::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    for (QToolButton* button : buttons_)
        if (button->isEnabled()) {
            // The button takes the focus with the same reason, and its FocusIn passes through
            // eventFilter, which emits entered.
            button->setFocus(event->reason());
            return;
        }
    // No button is enabled, so the navigator keeps the focus and announces it here itself.
    emit entered();
}

bool DbNavigator::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn)
        emit entered();
    // The base result lets the event through, so the button still receives its focus.
    return QWidget::eventFilter(watched, event);
}
