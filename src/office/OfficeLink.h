// The word-processor commands over LibreOffice: citations and bibliographies in the user's Writer document.
#pragma once

#include "biblio/WordProcessorLink.h"
#include "office/WriterDocument.h"
#include "platform/Progress.h"

#include <functional>
#include <optional>

// What the windows show while the office works, and how they ask the user.
struct OfficeFeedback {
    Progress main;                       // the main window's first status panel and progress bar
    std::function<void(bool)> busy = {}; // the hourglass on and off
    // Which document to write into when none is open; nullopt when the user cancels. Without one, nothing is written.
    std::function<std::optional<DocumentChoice>()> chooseDocument = {};
};

class OfficeLink : public WordProcessors {
public:
    explicit OfficeLink(OfficeFeedback feedback);
    QList<Notice> CiteIntoWord(const Table& table) override;
    QList<Notice> CiteIntoOpenOffice(const Table& table) override;
    QList<Notice> WordBibliography(const Table& table, const BibStyle& style, int positions, bool firstNames) override;
    QList<Notice> OpenOfficeBibliography(const Table& table, const BibStyle& style, int positions,
                                         bool firstNames) override;
    QString TableToWord(const QList<QStringList>& rows, const QString& path) override;

private:
    // Connects to the office and makes sure a Writer document is open: without one, the user chooses one to open or
    // a new one. Message 18 in said when no office can be reached; nothing then.
    std::optional<WriterDocument> wordTargetDocument(QList<Notice>& said);
    // Connects and takes the current Writer document or a new one; the literal failure message in said otherwise.
    std::optional<WriterDocument> currentOrNewWriterDocument(QList<Notice>& said);
    std::optional<WriterDocument> openOrCreate(QList<Notice>& said);
    QList<Notice> cite(const Table& table, bool word);
    QList<Notice> bibliography(const Table& table, const BibStyle& style, int positions, bool firstNames, bool word);
    void busy(bool on) const;
    OfficeFeedback feedback_;
};
