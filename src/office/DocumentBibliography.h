// The bibliography written into a Writer document: the records cited there, a heading and their styled entries.
#pragma once

#include "biblio/EntryRuns.h"
#include "office/WriterDocument.h"

#include <functional>

struct CitedEntry {
    int recordNumber; // 1-based among the table's visible records
    QList<StyledRun> runs;
};

// The entries of the visible records, in the table's current order, whose BookmarkName is one of the bookmarks; a
// record cited several times is there once.
QList<CitedEntry> CitedEntries(const Table& table, const BibStyle& style, int positions, bool firstNames,
                               const QStringList& bookmarks);

enum class BibliographyLook {
    Word,  // at the end of the document, in a borderless one-cell table, with small capitals
    Writer // at the insertion point, without a frame or small capitals
};

// Writes two paragraph breaks, the heading in 22 points bold, three breaks and the entries in 12 points, each
// followed by two breaks. Only inside RunInOffice; written(recordNumber) follows each entry.
void WriteDocumentBibliography(WriterDocument& document, const QList<CitedEntry>& entries, BibliographyLook look,
                               const std::function<void(int recordNumber)>& written = {});
