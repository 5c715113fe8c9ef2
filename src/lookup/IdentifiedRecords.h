// Adding the records fetched for DOIs and arXiv ids to the table, with their DOIs in the optional field "doi".
#pragma once

#include "exchange/ForeignRecords.h"

class DataModule;
class IniFile;

// The optional field that holds a record's DOI.
inline const QString DoiFieldName = QStringLiteral("doi");

// Appends the records as an import does (keys of author and year, unique), creating the optional field "doi" first
// when the table has no field of that name (in any case); settings, when given, follow the new field. When the
// table has the most optional fields already, nothing is added and the result says why.
ImportResult AddIdentifiedRecords(DataModule& module, const QList<ForeignRecord>& records, IniFile* settings);
