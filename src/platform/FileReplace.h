// Replacing a file's whole content so that a failed write (a full disk, a size limit) leaves the old file as it was.
#pragma once

#include <QByteArray>
#include <QString>

// Writes the bytes to a temporary file beside the target and renames it over the target only when every write
// and the flush succeeded. False on failure, with the reason in *error; the target is then unchanged.
bool ReplaceFileContents(const QString& path, const QByteArray& bytes, QString* error = nullptr);
