// The word-processor link's seam.
#include "biblio/WordProcessorLink.h"

namespace {
// This stays null until SetWordProcessorLink is called, and passing null uninstalls the link.
// Nothing here deletes the object.
WordProcessors* installedLink = nullptr;
}

WordProcessors* WordProcessorLink()
{
    return installedLink;
}

void SetWordProcessorLink(WordProcessors* link)
{
    installedLink = link;
}

QString WordProcessorLinkMissingText()
{
    return QStringLiteral(
        "The word-processor link is not available: the bibliography can be written as an HTML or RTF file.");
}
