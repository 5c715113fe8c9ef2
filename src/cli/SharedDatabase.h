// A postgresql:// address where a command takes a database file: the shared library loaded and saved for it.
#pragma once

#include "bibtex/Strings.h"

#include <QList>
#include <QString>

class DataModule;
struct BibImportResult;

// Connects to the library at the address and loads it into the module's table; its abbreviations become those in
// use. Empty when loaded, otherwise the address and why.
QString LoadSharedDatabase(DataModule& module, const QString& address);
// Writes the changes to the table since the load, with the library's abbreviations and preamble, as one
// transaction. Empty when done, otherwise the address and why (nothing is written then).
QString SaveSharedDatabase(DataModule& module);
// Takes an import's abbreviations and preamble into the library's, for the next save.
void KeepImportInSharedDatabase(const BibImportResult& result);
// The preamble of the loaded library.
QString SharedDatabasePreamble();
// Creates a library at the address from the module's table, the abbreviations and the preamble, as one
// transaction. Empty when done, otherwise the address and why.
QString ShareDatabase(const DataModule& module, const QList<Abbreviation>& abbreviations, const QString& preamble,
                      const QString& address);
