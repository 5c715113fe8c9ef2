// The TeX commands for letters outside ASCII: one table, which the import reads and the export writes.
#pragma once

#include <QString>

// The letter the import reads for \"x, for the letters u a o U A O; 0 for any other.
char16_t ImportedUmlaut(char letter);
// The value with every character outside ASCII that has a command written as that command: an umlaut as the import
// read it (\"u), a character alone in braces as the bare command ({\ss}), any other in braces of its own. The
// characters without a command stay as they are and are counted in *uncovered.
QString WithTexCommands(const QString& value, qsizetype* uncovered);
