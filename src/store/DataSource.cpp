// The binding between a table and its bound controls.
#include "store/DataSource.h"

DataSource::DataSource(Table* table, QObject* parent)
    : QObject(parent)
{
    setTable(table);
}

void DataSource::setTable(Table* table)
{
    // The old table's signals are cut first, so they stop reaching this source's controls.
    if (table_)
        disconnect(table_, nullptr, this, nullptr);
    table_ = table;
    if (table_) {
        connect(table_, &Table::currentChanged, this, &DataSource::currentChanged);
        connect(table_, &Table::stateChanged, this, &DataSource::stateChanged);
        connect(table_, &Table::fieldChanged, this, &DataSource::fieldChanged);
        connect(table_, &Table::layoutChanged, this, &DataSource::layoutChanged);
    }
    // tableChanged is emitted on every call, also when the same table or null is set.
    emit tableChanged();
}
