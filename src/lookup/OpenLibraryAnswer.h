// Reading the Open Library books answer (JSON, by ISBN).
#pragma once

#include "lookup/LookupAnswer.h"

#include <QByteArray>

// The first book of the answer's object ("ISBN:..." keys); an empty object is an answer without a book.
// Only what the catalogue knows is written: fields it has no value for keep theirs.
LookupAnswer ReadOpenLibraryAnswer(const QByteArray& answer);

// The first four-digit year in a catalogue's date text ("March 1, 2005" gives 2005); empty when there is none.
QString YearOf(const QString& date);
