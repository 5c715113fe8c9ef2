// The word-processor link's seam.
#include "biblio/WordProcessorLink.h"

namespace {
WordProcessorBibliography* installedLink = nullptr;
}

WordProcessorBibliography* WordProcessorLink() { return installedLink; }

void SetWordProcessorLink(WordProcessorBibliography* link) { installedLink = link; }

QString WordProcessorLinkMissingText()
{
    return QStringLiteral("The word-processor link is not available: the bibliography can be written as an HTML or RTF file.");
}
