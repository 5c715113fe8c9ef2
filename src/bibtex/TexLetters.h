// The TeX commands for letters outside ASCII: one table, which the import reads and the export writes.
#pragma once

#include <QString>

// The letter the import reads for \"x, for the letters u a o U A O; 0 for any other.
char16_t ImportedUmlaut(char letter);

// A command of the table spelled at data[at] (a backslash) as TeX reads it: an accent on a letter or on \i with or
// without braces around it (\'e, \'{e}, \v c, \v{c}, \'\i), or a letter of its own not followed by a letter
// (\ss, \o, \aa{}). The letter and the bytes it spans; no letter (0) when none is spelled there.
struct SpelledLetter {
    char16_t letter = 0;
    qsizetype length = 0;
};
SpelledLetter TexLetterAt(const char* data, qsizetype size, qsizetype at);
// The value with every character outside ASCII that has a command written as that command: an umlaut as the import
// read it (\"u), a character alone in braces as the bare command ({\ss}), any other in braces of its own. The
// characters without a command stay as they are and are counted in *uncovered.
QString WithTexCommands(const QString& value, qsizetype* uncovered);
