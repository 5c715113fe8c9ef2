// Writing CSV for spreadsheet programs: quoted values and the bytes of the whole text.
#pragma once

#include <QByteArray>
#include <QString>

// Appends the value in double quotes, each quote in it doubled, so that a reader gives it back unchanged.
void AppendCsvValue(QString& text, QStringView value);
// Windows-1252 where every character fits, else UTF-8 with a byte-order mark: without the mark spreadsheet programs
// read UTF-8 as their local code page.
QByteArray SpreadsheetBytes(const QString& text);
