// The order in which the BibTeX export writes records: a cross-referenced record after every record naming it.
#pragma once

#include "store/Table.h"

#include <QList>

// The records, given in the table's order, reordered so that a record named in others' Kreuzreferenz comes after
// all of them (BibTeX needs a cross-referenced entry after the entries that name it). Apart from that the given
// order stands; records in a ring of references keep it among themselves.
QList<Bookmark> CrossReferencedLast(const Table& table, const QList<Bookmark>& records);
