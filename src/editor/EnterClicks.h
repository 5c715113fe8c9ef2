// Enter (or the keypad's Enter) in an edit clicks the button beside it when that may be clicked.
#pragma once

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>

class EnterClicks : public QObject {
public:
    // Watches the edit only, so that no other widget's key is taken for it; owned by the edit.
    EnterClicks(QWidget* edit, QAbstractButton* button)
        : QObject(edit)
        , button_(button)
    {
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || watched != parent())
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key != Qt::Key_Return && key != Qt::Key_Enter) || !button_ || !button_->isEnabled())
            return false;
        button_->click();
        return true;
    }

private:
    QPointer<QAbstractButton> button_;
};
