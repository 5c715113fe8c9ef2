// Moving the abstract's rich text between a string and a rich-text edit control.
#include "biblio/RichTextEdit.h"

#include "platform/RichText.h"

#include <QTextEdit>

QString RichTextToString(QTextEdit* edit)
{
    return DocumentToRtf(edit->document());
}

void StringToRichText(const QString& text, QTextEdit* edit)
{
    RtfToDocument(text, edit->document());
}
