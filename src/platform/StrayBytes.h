// Reading text that is UTF-8 but for a few stray bytes, as a UTF-8 file with a damaged byte is.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// As DecodeText, except that text holding more valid UTF-8 sequences of several bytes than bytes that are not
// UTF-8 is read as UTF-8 with each stray byte replaced by U+FFFD; the lines (1-based) that held one go to *lines.
QString DecodeTextNamingStrayBytes(const QByteArray& bytes, QList<int>* lines);
