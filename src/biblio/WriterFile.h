// The file the RTF and HTML writers fill: written through a temporary file that replaces the target only when complete.
#pragma once

#include "platform/FileReplace.h"

#include <QByteArray>
#include <QString>
#include <memory>

// Character styles shared by the RTF and HTML writers (a 16-bit set).
using TextStyleSet = quint16;
namespace TextStyle {
enum : TextStyleSet {
    Italic = 0x0001,
    Bold = 0x0002,
    Underline = 0x0004,
    StrikeOut = 0x0008,
    Bigger = 0x0010,
    Smaller = 0x0020,
    Subscript = 0x0040,
    Superscript = 0x0080,
    Hidden = 0x0100,
    Shadow = 0x0200,
};
}

// Paragraph alignment; 3 exists too and means left in HTML and nothing in RTF.
namespace ParaAlignment {
enum : int { Left = 0, Centre = 1, Right = 2, Justified = 4 };
}

class WriterFile {
public:
    // Starts a new file; the error text names the file, empty when it can be written.
    QString open(const QString& path);
    void write(const QByteArray& bytes);
    void write(const char* bytes) { write(QByteArray(bytes)); }
    // Writes what is left and puts the file in place; the error text is empty when the whole file was written.
    QString finish();
    bool isOpen() const { return file_ != nullptr; }

private:
    void flush();
    std::unique_ptr<FileReplacement> file_;
    QByteArray pending_;
    bool failed_ = false;
};
