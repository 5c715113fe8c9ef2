// Moving the abstract's rich text (RTF source) between a string and a rich-text edit control.
#pragma once

#include <QString>

class QTextEdit;

// The edit's content as RTF source.
QString RichTextToString(QTextEdit* edit);
// Replaces the edit's content by the text: RTF is read with its formatting, anything else as plain text.
void StringToRichText(const QString& text, QTextEdit* edit);
