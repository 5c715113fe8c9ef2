// A group of radio buttons bound to a text field: each item stores its own value.
#pragma once

#include "dbctrls/FieldDataLink.h"

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QButtonGroup;
class QGridLayout;
class QRadioButton;

class DbRadioGroup : public QGroupBox, public DataAware {
    Q_OBJECT
public:
    explicit DbRadioGroup(QWidget* parent = nullptr);

    // Items fill the columns from top to bottom, then left to right.
    void setColumns(int columns);
    void addItem(const QString& caption, const QString& value);
    int count() const { return int(buttons_.size()); }
    QRadioButton* item(int index) const { return buttons_.value(index); }
    QString value(int index) const { return values_.value(index); }
    // The item whose value equals the field's value; -1 when none does.
    int itemIndex() const { return itemIndex_; }
    // Chooses an item as a click does: the table goes into edit state and the field takes the item's value.
    void setItemIndex(int index);

signals:
    // The chosen item changed, by the user or because the record or its value changed.
    void changed();

private:
    void showValue();
    void arrange();
    void check(int index);

    QButtonGroup* group_;
    QGridLayout* grid_;
    QList<QRadioButton*> buttons_;
    QStringList values_;
    int columns_ = 1;
    int itemIndex_ = -1;
};
