// The Windows-1252 codec and the rules by which the program reads and writes its text files.
#pragma once

#include <QByteArray>
#include <QString>

class QFile;

// Every byte maps to one character; the five bytes Windows-1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the control characters of the same number, as Windows does.
QString DecodeWindows1252(const QByteArray& bytes);
// Characters outside Windows-1252 become '?' and set *ok to false.
QByteArray EncodeWindows1252(const QString& text, bool* ok = nullptr);
bool FitsWindows1252(const QString& text);

// Lone LF and lone CR become CR LF; CR LF stays.
QString ToCrLf(const QString& text);

// A byte-order mark (UTF-8, UTF-16 LE or BE) decides; otherwise valid UTF-8 is read as UTF-8
// and anything else as Windows-1252 (pure ASCII reads the same either way).
QString DecodeText(const QByteArray& bytes);
// The largest text file the program reads whole (settings, abbreviations, preamble): one beyond it is no such file.
constexpr qint64 MaxTextFileBytes = qint64(1) << 30;
// Empty, with *ok false, when the file cannot be read or is larger than MaxTextFileBytes.
QString ReadTextFile(const QString& path, bool* ok = nullptr);
// The rest of an open file, as long as it was when the reading began, in one buffer filled at once (quicker than
// readAll for large files); a failed read sets the file's error.
QByteArray ReadRestOfFile(QFile& file);

// CR LF line ends; Windows-1252 where every character fits, otherwise UTF-8 without a byte-order
// mark (DecodeText recognises it since such text holds non-ASCII bytes), so no character is lost.
QByteArray EncodeText(const QString& text);
// Writes through a temporary file that replaces the target only when complete; false on failure.
bool WriteTextFile(const QString& path, const QString& text);
