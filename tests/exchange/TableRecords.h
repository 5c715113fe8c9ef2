// A table's records as field -> value maps, for the import tests to fill a table and compare what it holds.
#pragma once

#include "store/Schema.h"
#include "store/Table.h"

#include <QList>
#include <QMap>
#include <QString>

using Values = QMap<int, QString>; // field -> value
using Records = QList<Values>;

inline void AddRecord(Table& table, const Values& values)
{
    table.append();
    for (auto it = values.begin(); it != values.end(); ++it)
        table.setText(it.key(), it.value());
    table.post();
}

// The table's records in its order, every filled field but the change date.
inline Records RecordsOf(Table& table)
{
    Records all;
    for (Bookmark record : table.allInOrder()) {
        Values values;
        table.visitFilled(record, [&values](int field, QStringView value) {
            if (field != Field::Datum)
                values[field] = value.toString();
        });
        all << values;
    }
    return all;
}
