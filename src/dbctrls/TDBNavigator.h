// The record navigator: first, prior, next, last, insert and delete, with hooks before and after each action.
#pragma once

#include "store/DataSource.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>

class QToolButton;

enum class NavigateBtn { nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete };

class TDBNavigator : public QWidget {
    Q_OBJECT
public:
    explicit TDBNavigator(QWidget* parent = nullptr);
    void setDataSource(DataSource* source);
    QToolButton* button(NavigateBtn which) const { return buttons_[size_t(which)]; }

    // Runs before the action, then the action on the table, then Click; as a press of that button does.
    void BtnClick(NavigateBtn which);
    std::function<void(NavigateBtn)> BeforeAction;
    std::function<void(NavigateBtn)> Click;

signals:
    // The navigator received the focus.
    void entered();

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    void perform(NavigateBtn which);
    void updateButtons();

    QPointer<DataSource> source_;
    std::array<QToolButton*, 6> buttons_{};
};
