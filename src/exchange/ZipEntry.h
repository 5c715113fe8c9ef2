// One member of a zip file (such as an .xlsx workbook) read back, to see what its writer really put there.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The member's bytes, checked against the size and checksum the zip's directory gives; none when the file, the
// directory or the member cannot be read whole.
std::optional<QByteArray> ReadZipEntry(const QString& zipPath, const QString& name);
