// The RTF writer: a document written in order (header, font size, alignment, character style, text, paragraph ends).
#pragma once

#include "biblio/WriterFile.h"

// The text as RTF bytes: Windows-1252 where a character fits, "\uN?" where it does not, "\", "{" and "}" escaped.
QByteArray RtfEncode(const QString& text);

class RtfWriter {
public:
    // Creates the file (replacing any at the end) and writes the header; an error text when it cannot be created.
    QString open(const QString& fileName, const QString& title, const QString& author);
    void setFontSize(int points);
    void setAlignment(int alignment);
    void setStyle(TextStyleSet styles);
    void text(const QString& text);
    void paragraph(const QString& text);
    // Closes the document; an error text when the file could not be written (it is then not left behind).
    QString close();

private:
    WriterFile file_;
};
