// The binding through which bound controls observe a table; it can be pointed at another table.
#pragma once

#include <QObject>
#include <QPointer>

#include "store/Table.h"

class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(Table* table = nullptr, QObject* parent = nullptr);
    Table* table() const { return table_; }
    void setTable(Table* table);

signals:
    void currentChanged();
    void stateChanged();
    void fieldChanged(int field);
    void layoutChanged();
    void tableChanged();

private:
    QPointer<Table> table_;
};
