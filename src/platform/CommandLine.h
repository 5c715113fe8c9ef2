// What the first command-line argument asks for: a BibTeX import, a database to open, or nothing.
#pragma once

#include <QString>

enum class CommandLineRequest { None, ImportBibTeX, OpenDatabase };

// ".bib" is looked for before ".qvd", anywhere in the argument, in lower or upper case only.
CommandLineRequest ClassifyCommandLineArgument(const QString& argument);
