// The word-processor commands over LibreOffice: citations and bibliographies in the user's Writer document.
#pragma once

#include "biblio/WordProcessorLink.h"
#include "office/WriterDocument.h"
#include "platform/Progress.h"

#include <functional>
#include <optional>

// What the windows show while the office works.
struct OfficeFeedback {
    Progress main;                       // the main window's first status panel and progress bar
    std::function<void(bool)> busy = {}; // the hourglass on and off
};

// Connects to the office and makes sure a Writer document is open: without one, asks whether to open a document
// (the open dialog) or create a new one. Shows message 18 when no office can be reached; nothing then.
std::optional<WriterDocument> OpenWordTargetDocument();
// Connects and takes the current Writer document or a new one; shows the literal failure message otherwise.
std::optional<WriterDocument> CurrentOrNewWriterDocument();

class OfficeLink : public WordProcessors {
public:
    explicit OfficeLink(OfficeFeedback feedback);
    void CiteIntoWord(const Table& table) override;
    void CiteIntoOpenOffice(const Table& table) override;
    QString WordBibliography(const Table& table, const BibStyle& style, int positions, bool firstNames) override;
    QString OpenOfficeBibliography(const Table& table, const BibStyle& style, int positions, bool firstNames) override;
    QString TableToWord(const QList<QStringList>& rows, const QString& path) override;

private:
    void cite(const Table& table, std::optional<WriterDocument> (*init)(), bool word);
    QString bibliography(const Table& table, const BibStyle& style, int positions, bool firstNames, bool word);
    void busy(bool on) const;
    OfficeFeedback feedback_;
};
