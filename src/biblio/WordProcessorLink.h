// The seam to the word-processor link: citations and bibliographies written into the open Word or Writer document.
#pragma once

#include "biblio/BibStyle.h"

#include <QList>
#include <QStringList>

class Table;

class WordProcessors {
public:
    virtual ~WordProcessors() = default;
    // Cite the table's current record at the insertion point of the open document; they report failures themselves.
    virtual void CiteIntoWord(const Table& table) = 0;
    virtual void CiteIntoOpenOffice(const Table& table) = 0;
    // Write the bibliography of the records cited in the active document. They tell the user why nothing was
    // written; a failure during the writing is returned as its text, empty otherwise.
    virtual QString WordBibliography(const Table& table, const BibStyle& style, int positions, bool firstNames) = 0;
    virtual QString OpenOfficeBibliography(const Table& table, const BibStyle& style, int positions,
                                           bool firstNames) = 0;
    // Writes the rows (titles first) as a table into a new document saved under the path (.docx or .doc); the reason
    // of a failure, empty when written. No half-written file is ever left under the path.
    virtual QString TableToWord(const QList<QStringList>& rows, const QString& path) = 0;
};

// The installed link; none until the program installs the office link (tests run without one).
WordProcessors* WordProcessorLink();
void SetWordProcessorLink(WordProcessors* link);
// What the bibliography window says while no link is installed.
QString WordProcessorLinkMissingText();
