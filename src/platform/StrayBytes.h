// Reading text that is UTF-8 but for a few stray bytes, as a UTF-8 file with a damaged byte is.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// The bytes as UTF-8, without a byte-order mark, each stray byte replaced by U+FFFD, when they are UTF-8 but for stray
// bytes: behind a UTF-8 byte-order mark, or holding more valid sequences of several bytes than stray bytes. The lines
// (1-based) that held one go to *lines. Nothing for text that is valid UTF-8 or UTF-16 or is read as Windows-1252.
std::optional<QByteArray> RepairedUtf8(QByteArrayView bytes, QList<int>* lines);

// As DecodeText, except that text holding more valid UTF-8 sequences of several bytes than bytes that are not
// UTF-8 is read as UTF-8 with each stray byte replaced by U+FFFD; the lines (1-based) that held one go to *lines.
QString DecodeTextNamingStrayBytes(const QByteArray& bytes, QList<int>* lines);
