// The BibTeX import: reads the file into the table and takes over its abbreviations and preamble.
#pragma once

#include "bibtex/BibReader.h"
#include "platform/Progress.h"
#include "store/ImportResult.h"

#include <QString>
#include <functional>

class Table;
class DataModule;
class IniFile;

// The import's outcome, and what the reader found besides the records: the abbreviations and the preamble.
struct BibImportResult : ImportResult {
    BibReadResult read;
    Bookmark lastBefore = 0; // the table's last record before the import: the records after it are the import's
};

// Appends one record per entry of the file to module.table. The file's @string items and preamble come back in
// the result, what did not arrive as written in its summary. A file with a value longer than maxValueBytes is
// refused whole, and a cancelled import is taken back the same way: the records read before are taken out again.
BibImportResult ImportBib(DataModule& module, const QString& path, const QString& dataFolder,
                          const Progress& progress = {}, qsizetype maxValueBytes = MaxBibValueBytes);
// As ImportBib, but the fields the table does not have become optional fields first (named as the file names them,
// in lower case), so that their values are kept. A name that cannot be a field name stays ignored. When the table
// cannot take that many more optional fields, nothing is imported or added and the result says why; settings, when
// given, follow the new fields.
BibImportResult ImportBibKeepingUnknownFields(DataModule& module, const QString& path, const QString& dataFolder,
                                              IniFile* settings, const Progress& progress = {});
// After the import first of the file: its records are taken out, the fields it passed over added as optional fields
// and the file imported again. When the table cannot take that many more optional fields, the first import's
// records stay and the result says why.
BibImportResult ImportBibAgainKeepingUnknownFields(DataModule& module, const BibImportResult& first,
                                                   const QString& path, const QString& dataFolder, IniFile* settings,
                                                   const Progress& progress = {});
// Writes the table, the import's @string items merged into strings.qvs and its preamble to quorvel.pre (the
// previous one kept as preambel.bak) beside the database as one change, under the caller's SideFilesLock: empty
// when done, otherwise why, with every file as it was. afterStep as FileSetReplacement::commit.
QString SaveImportWithSideFiles(Table& table, const BibImportResult& result, const QString& databasePath,
                                const std::function<void(int step)>& afterStep = {});
// Merges the import's @string items into the abbreviations kept unsaved for the next save of the database (strings.qvs
// of dataFolder when there are none yet); false when that file cannot be read, and then nothing is kept.
bool KeepImportedStrings(const BibImportResult& result, const QString& dataFolder);
