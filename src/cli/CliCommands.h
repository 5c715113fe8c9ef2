// The commands of quorvel-cli: import-bib, export-bib, dump, cite, lookup, bibliography, the office's cite-into and
// bibliography-into and the CSV exchange, on a database file and the data folder beside it.
#pragma once

#include <QStringList>
#include <QTextStream>

// args without the program name. Returns the exit status: 0 done, 1 wrong use, 2 a file could not be read,
// loaded or written (then nothing was written). Results go to out, messages and errors to err.
int RunCli(const QStringList& args, QTextStream& out, QTextStream& err);
