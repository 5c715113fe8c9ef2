// RIS, the tagged format of publishers' citation exports and of other reference managers: read and written.
#pragma once

#include "exchange/ForeignRecords.h"

class DataModule;

// The records of a RIS text: "TY" opens a record, "ER" closes it, each line a two-character tag, blanks, "-" and
// the value; a line without a tag continues the value before. Cancelled between records.
ForeignReadResult ReadRisText(const QString& text, const Progress& progress = {});
// Appends the file's records to the table, all or none (see TakeInForeignRecords).
ImportResult ImportRis(DataModule& module, const QString& path, const Progress& progress = {});
// The same, with the tags (and the DO tag) the table has no field for first made optional fields, named in lower
// case: "M1" becomes "m1".
ImportResult ImportRisKeepingUnknownTags(DataModule& module, const QString& path, const Progress& progress = {});

// The RIS entry type code of an entry type ("article" -> "JOUR") and back ("JOUR" -> "article").
QString RisTypeCode(const QString& entryType);
QString EntryTypeOfRisCode(const QString& code);

// The table's visible records as RIS, values rendered as text, CR LF line ends.
QString RisText(const Table& table, const QStringList& bibFieldNames, const Progress& progress = {});
// Writes RisText as UTF-8 through a temporary file; the reason of a failure, empty when written.
QString ExportRis(DataModule& module, const QString& path, const Progress& progress = {});
