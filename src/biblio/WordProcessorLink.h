// The seam to the word-processor link: bibliographies written into the open Word or Writer document.
#pragma once

#include "biblio/BibStyle.h"

class Table;

class WordProcessorBibliography {
public:
    virtual ~WordProcessorBibliography() = default;
    // Writes the bibliography of the records cited in the active document; an error text, empty when done.
    virtual QString WordBibliography(Table& table, const BibStyle& style, int positions, bool firstNames) = 0;
    virtual QString OpenOfficeBibliography(Table& table, const BibStyle& style, int positions, bool firstNames) = 0;
};

// The installed link; none until the word-processor link is built in.
WordProcessorBibliography* WordProcessorLink();
void SetWordProcessorLink(WordProcessorBibliography* link);
// What the bibliography window says while no link is installed.
QString WordProcessorLinkMissingText();
