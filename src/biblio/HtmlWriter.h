// The HTML writer: a document written in order (header, headings, paragraphs, styled text, breaks, spaces).
#pragma once

#include "biblio/WriterFile.h"

// "<", ">", "&", '"' and the characters 161 to 255 as their HTML 4 named entities; everything else as it is.
QString HtmlEscape(const QString& text);
// The name of an HTML colour code 0 to 15; 10 and unknown codes give the fallback.
QString HtmlColorName(int code, const QString& fallback);
// The text as HTML bytes: Windows-1252 where a character fits, a numeric character reference where it does not.
QByteArray HtmlEncode(const QString& text);

class HtmlWriter {
public:
    // Creates the file (replacing any at the end) and writes the header; an error text when it cannot be created.
    QString open(const QString& fileName, const QString& title, int background, int textColour);
    // A heading carries its own alignment: a paragraph around it would be closed by the browser before it.
    void heading(char level, const QString& text, int alignment);
    void paragraph(int alignment);
    void text(TextStyleSet styles, const QString& text);
    void lineBreak();
    void spaces(int count);
    // Closes the document; an error text when the file could not be written (it is then not left behind).
    QString close();

private:
    void line(const QString& text);
    WriterFile file_;
};
