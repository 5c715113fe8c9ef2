// How the main window tells the user what an import did.
#pragma once

struct ImportResult;

// The refusal or reason as a warning (an empty file as a note), then the summary of an import as a note. A file
// without records says nothing here: the caller has asked whether it may empty the table.
void ShowImportResult(const ImportResult& result);
