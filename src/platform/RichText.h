// Reading and writing rich text (RTF) to and from a QTextDocument, and its plain-text rendering.
#pragma once

#include <QString>

class QTextDocument;

// True when the value starts as RTF source ("{\rtf").
bool IsRtf(const QString& value);

// Replaces the document's content by the RTF's text and formatting; a value that is not RTF is loaded as plain text.
// Read: bold, italic, underline, font family and size, colour, paragraph alignment, paragraphs and line breaks.
void RtfToDocument(const QString& rtf, QTextDocument* document);
// RTF source of the document that RtfToDocument reads back to the same text and formatting.
QString DocumentToRtf(const QTextDocument* document);
// The text without formatting codes, as QTextDocument::toPlainText gives it (paragraphs and line breaks as line
// ends, no-break spaces as blanks); a value that is not RTF comes back unchanged.
QString RtfToPlainText(const QString& value);
