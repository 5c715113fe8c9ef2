// The text the BibTeX reader reads: the file's bytes, read into memory once, with their code page decided on
// them and prepared in place.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

// Lines end in LF or CR LF, tabs are blanks and the TeX commands of the letter table (\"u, \'{e}, \v c, \ss ...) are
// letters.
struct BibText {
    QByteArrayView bytes;
    bool utf8 = true;              // the code page of the bytes: UTF-8, or else Windows-1252
    std::shared_ptr<void> storage; // holds the bytes
    QList<int> strayByteLines;     // lines of a UTF-8 file whose byte that is not UTF-8 became U+FFFD
    // Told that the reader will not look before upTo again; a file's text then gives that memory back.
    std::function<void(qsizetype upTo)> passed;
};

// Decides the code page on the bytes (a byte-order mark, else valid UTF-8, else UTF-8 but for stray bytes, which
// become U+FFFD, else Windows-1252) and prepares them:
// a lone CR becomes LF, tabs become blanks and the TeX commands of the letter table become letters (in a
// Windows-1252 text those that it has a byte for).
BibText PrepareBibText(QByteArray bytes);
// The text as the reader reads it: tabs blanks, the TeX commands of the letter table letters, line ends CR LF.
QString ReaderText(const QString& text);
// The file read once and prepared as above; *ok false when it cannot be read.
BibText ReadBibText(const QString& path, bool* ok);
