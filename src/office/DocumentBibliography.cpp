// Which records a document cites, and their bibliography written into it.
#include "office/DocumentBibliography.h"

#include "biblio/Citation.h"
#include "store/Catalog.h"
#include "store/Schema.h"

#include <QSet>

QList<CitedEntry> CitedEntries(const Table& table, const BibStyle& style, int positions, bool firstNames,
                               const QStringList& bookmarks)
{
    // The set lets each record be looked up without scanning the list, and a bookmark present
    // several times counts once.
    const QSet<QString> cited(bookmarks.cbegin(), bookmarks.cend());
    QList<CitedEntry> entries;
    // Walking the records rather than the bookmarks gives the table's order and one entry per
    // record, however often that record is cited.
    for (int i = 0; i < table.recordCount(); ++i) {
        const Bookmark record = table.bookmarkAt(i);
        const QString key = table.valueAt(record, Field::Kuerzel);
        // A record counts as cited when either its BookmarkName or its EarlierBookmarkName is
        // among the document's bookmarks.
        if (cited.contains(BookmarkName(key)) || cited.contains(EarlierBookmarkName(key)))
            entries << CitedEntry{i + 1, EntryRuns(table, record, style, positions, firstNames)};
    }
    return entries;
}

void WriteDocumentBibliography(WriterDocument& document, const QList<CitedEntry>& entries, BibliographyLook look,
                               const std::function<void(int recordNumber)>& written)
{
    const bool word = look == BibliographyLook::Word;
    const WriterDocument::ViewLock lock(document);
    // The Word look writes at the document's end; the Writer look writes wherever the cursor
    // stands.
    if (word)
        document.gotoEnd();
    document.typeParagraph();
    document.typeParagraph();
    document.setFontSize(22);
    document.setBold(true);
    document.typeText(CatalogText(44));
    document.setFontSize(12);
    document.setBold(false);
    for (int i = 0; i < 3; ++i)
        document.typeParagraph();
    if (word)
        document.insertFrame(400);
    for (const CitedEntry& entry : entries) {
        document.typeRun(StyledRun{}); // each entry starts in plain characters
        StyledRun look;
        for (StyledRun run : entry.runs) {
            // Small capitals are kept only for the Word look.
            run.SmallCaps = run.SmallCaps && word;
            // Each change of the characters' look is a slow call of its own: made only where the look changes.
            StyledRun runLook = run;
            runLook.text.clear();
            // look starts plain for each entry, matching the plain run typed above, so a plain
            // first run only types its text. E.g. the runs plain, plain, italic give typeText,
            // typeText, typeRun.
            if (runLook == look) {
                document.typeText(run.text);
                continue;
            }
            document.typeRun(run);
            look = runLook;
        }
        document.typeParagraph();
        document.typeParagraph();
        // written gets the 1-based record number once the entry and its two breaks have been
        // typed.
        if (written)
            written(entry.recordNumber);
    }
}
