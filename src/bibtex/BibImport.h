// The BibTeX import: prepares the file, reads it into the table and takes over its abbreviations and preamble.
#pragma once

#include "bibtex/BibProgress.h"
#include "bibtex/BibReader.h"

#include <QString>

class TDataModule1;

struct BibImportResult {
    bool imported = false; // false when the file could not be read or had no line end
    BibReadResult read;
};

// The temporary copy beside the file: its name with the extension ".tmp".
QString BibTempPath(const QString& path);
// Line ends made CR LF (one after every line), tabs made blanks, the twelve umlaut sequences made letters.
QString PrepareBibText(QString text);
// The message that names the field names the import passed over, with how often each was met.
QString IgnoredFieldsMessage(const QMap<QString, int>& ignoredFields);

// Appends one record per entry of the file to module.Main. The file's @string items and preamble come back in
// the result. Messages go through dialogs().
BibImportResult ImportBib(TDataModule1& module, const QString& path, const QString& dataFolder,
                          const BibProgress& progress = {});
// Writes the import's @string items to strings.qvs in dataFolder, when the file had any; false when that failed.
// Kept apart from the import so that a caller that saves the database writes the side file only after it.
bool SaveImportedStrings(const BibImportResult& result, const QString& dataFolder);
