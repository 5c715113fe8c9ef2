// The record navigator: first, prior, next, last, insert and delete, with hooks before and after each action.
#pragma once

#include "store/DataSource.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>

class QToolButton;

enum class NavigatorButton { First, Prior, Next, Last, Insert, Delete };

class DbNavigator : public QWidget {
    Q_OBJECT
public:
    explicit DbNavigator(QWidget* parent = nullptr);
    void setDataSource(DataSource* source);
    QToolButton* button(NavigatorButton which) const { return buttons_[size_t(which)]; }

    // Runs before the action, then the action on the table, then afterAction; as a press of that button does.
    void press(NavigatorButton which);
    std::function<void(NavigatorButton)> beforeAction;
    std::function<void(NavigatorButton)> afterAction;

signals:
    // The navigator or one of its buttons received the focus.
    void entered();

protected:
    void focusInEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void perform(NavigatorButton which);
    void updateButtons();

    QPointer<DataSource> source_;
    std::array<QToolButton*, 6> buttons_{};
};
