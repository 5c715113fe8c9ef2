// Writing CSV for spreadsheet programs: quoted values and the bytes of the whole text.
#pragma once

#include <QByteArray>
#include <QString>

// Appends the value in double quotes, each quote in it doubled, so that a reader gives it back unchanged. A value
// that a spreadsheet would run as a formula (its first character after any apostrophes is =, +, -, @, TAB or CR)
// gets one apostrophe more in front, which spreadsheets show as text.
void AppendCsvValue(QString& text, QStringView value);
// The value as it was before AppendCsvValue: the apostrophe it put before a formula taken off again.
QString UnguardedCsvValue(const QString& value);
// Windows-1252 where every character fits, else UTF-8 with a byte-order mark: without the mark spreadsheet programs
// read UTF-8 as their local code page.
QByteArray SpreadsheetBytes(const QString& text);
