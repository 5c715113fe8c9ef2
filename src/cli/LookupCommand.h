// quorvel-cli lookup: filling a record from the catalogues by its EAN or ISBN.
#pragma once

#include "store/Table.h"

#include <QTextStream>

// Looks the record with the key up by its EAN, or by its ISBN when it has no EAN, and prints every field that
// changed as "Name: value" and the cover file saved. Returns the failure to report (an invalid or missing number,
// no catalogue with a record); empty when the record was filled.
QString LookUpRecord(Table& table, const QString& key, int languageOffset, const QString& dataFolder, QTextStream& out);
