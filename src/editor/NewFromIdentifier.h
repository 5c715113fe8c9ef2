// The command "New from DOI or arXiv id...", shared by the main window and the record editor.
#pragma once

#include "store/ImportResult.h"

#include <QString>
#include <functional>

class DataModule;

// Asks for DOIs and arXiv ids (separated by blanks or lines), fetches their records and adds them all, or none. An
// input that is no identifier, identifiers without a record and a table without room for the DOI field are told
// here, with nothing asked or added; asking is told each identifier while it is asked. Returns what was added: the
// new keys, in order, and the summary to show.
ImportResult AddRecordsFromTypedIdentifiers(DataModule& module, const std::function<void(const QString&)>& asking);
