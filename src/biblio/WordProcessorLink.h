// The seam to the word-processor link: citations and bibliographies written into the open Word or Writer document.
#pragma once

#include "biblio/BibStyle.h"
#include "platform/Dialogs.h"

#include <QList>
#include <QStringList>

#include <optional>

class Table;

// The user's choice when no document is open: the document to open, or none for a new one.
struct DocumentChoice {
    std::optional<QString> path;
};

class WordProcessors {
public:
    virtual ~WordProcessors() = default;
    // Cite the table's current record at the insertion point of the open document. What the user is to read, in
    // order: why nothing was cited; empty when cited.
    virtual QList<Notice> CiteIntoWord(const Table& table) = 0;
    virtual QList<Notice> CiteIntoOpenOffice(const Table& table) = 0;
    // Write the bibliography of the records cited in the active document. What the user is to read: why nothing was
    // written, a failure during the writing (with an exclamation), or that the bibliography was written.
    virtual QList<Notice> WordBibliography(const Table& table, const BibStyle& style, int positions,
                                           bool firstNames) = 0;
    virtual QList<Notice> OpenOfficeBibliography(const Table& table, const BibStyle& style, int positions,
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
