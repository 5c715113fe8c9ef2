// Fuzz target: the RTF reader of rich text values (abstracts), to a document and to plain text, and back to RTF.
#include "FuzzInput.h"
#include "platform/RichText.h"

#include <QTextDocument>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzGuiApplication();
    // A value arrives as text; both decodings reach the reader in the program (UTF-8 files and Windows-1252 ones).
    for (const QString& value :
         {QString::fromUtf8(FuzzBytes(data, size)), QString::fromLatin1(FuzzBytes(data, size))}) {
        QTextDocument document;
        RtfToDocument(value, &document);
        RtfToPlainText(value);
        QTextDocument again;
        RtfToDocument(DocumentToRtf(&document), &again);
    }
    return 0;
}
