// Fuzz target: the markup renderer (fonts, sizes, colours, styles, breaks, lists) into a rich text document.
#include "FuzzInput.h"
#include "biblio/MarkupToRtf.h"

#include <QTextDocument>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzGuiApplication();
    QTextDocument document;
    MarkupToRichEdit(QString::fromUtf8(FuzzBytes(data, size)), &document);
    return 0;
}
