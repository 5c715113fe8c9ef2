// The imports' rule for a key that is already taken: the record comes in under a new "DUPLIKAT" key.
#pragma once

#include <QString>

class Table;

struct RenamedKey {
    QString key;       // as written in the file
    QString renamedTo; // "DUPLIKAT" + number
};

class DuplicateKeys {
public:
    // "DUPLIKAT" and the moment in milliseconds plus the item's number, counted on past every key the table holds
    // and past the last one made here, so that a file imported again and again never gives two records one key.
    // Moves the table's cursor.
    QString next(Table& table, qint64 itemNumber);

private:
    qint64 next_ = 0; // the generated keys only grow within one import
};
