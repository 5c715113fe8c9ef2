// The table's own CSV file: every field in field order under a header of BibTeX names, written and read back whole.
#pragma once

#include "platform/Progress.h"
#include "store/ImportResult.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

class DataModule;
class Table;

// "KEY", then per field its BibTeX name ("DUMMY", the entry type's, as "DOCUMENT").
QStringList CsvHeaderNames(const QStringList& bibFieldNames);
// The header and one line per visible record in the table's order, every value quoted, ";" between, CR LF ends.
QString TableCsvText(const Table& table, const QStringList& bibFieldNames, const Progress& progress = {});
// Writes TableCsvText through a temporary file; the reason of a failure, empty when written.
QString ExportTableCsv(DataModule& module, const QString& path, const Progress& progress = {});

// The separator the first line uses: ";", "," or TAB directly after the quoted first value; null when there is none.
QChar DetectCsvSeparator(const QString& text);

// What the import does with a file that holds a header and no record.
enum class WhenNoRecords { Refuse, EmptyTheTable };

// The message of a file that cannot be read is the file's reason, or message 427 and the line; renamed keys are of
// lines whose key an earlier line had, or that had none; NoRecords is a refusal the caller may ask to override.
struct CsvImportResult : ImportResult {
    QList<int> strayByteLines; // lines of a UTF-8 file that held a byte that is not UTF-8, read as U+FFFD
};

// Reads the whole file first; only when every line could be read, and nobody cancelled, does it replace the table's
// records, else the table stays exactly as it was. The first line must be the header (its first value "KEY");
// column i goes to field i.
CsvImportResult ImportTableCsv(DataModule& module, const QString& path, const Progress& progress = {},
                               WhenNoRecords whenNoRecords = WhenNoRecords::Refuse);
// The question whether a file without records may empty the table.
QString EmptyTheTableQuestion(const QString& path);
// How many records came in, which keys were renamed and which lines held a stray byte.
QString CsvImportSummary(const CsvImportResult& result);
