// Applying the bibliography style to one record: the styled pieces of text of its bibliography entry.
#pragma once

#include "biblio/BibStyle.h"
#include "store/Table.h"

#include <QList>

struct StyledRun {
    QString text;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool SmallCaps = false;

    bool operator==(const StyledRun&) const = default;
};

// The entry of each place 0 to positions - 1 of a bibliography entry: the lowest-numbered entry of a field of the
// table with that Order, 0 for a place that no entry takes.
QList<int> PositionEntries(const BibStyle& style, int fieldCount, int positions);

// The text after a value: After as it is, or without its ".", "?" and "!" when the value holds one of them too,
// so that a title ending in "?" is not followed by a full stop.
QString AfterText(const QString& value, const QString& after);

// Walks one record's entry: for each place that an entry takes, entryStarts(entry) and then run(...) for each
// non-empty piece of text, in order. Values are rendered as prose (no TeX markup); authors are split and joined by
// name.
class EntryWalker {
public:
    EntryWalker(const Table& table, const BibStyle& style, int positions, bool firstNames);
    template <typename EntryStarts, typename Run>
    void walk(Bookmark record, EntryStarts entryStarts, Run run) const
    {
        for (int k : entries_) {
            if (k == 0)
                continue;
            const BibStyleEntry& entry = style_[k];
            entryStarts(entry);
            for (const QString& text : texts(record, k))
                if (!text.isEmpty())
                    run(StyledRun{text, entry.Bold, entry.Italic, entry.Underline, entry.SmallCaps});
        }
    }

private:
    QStringList texts(Bookmark record, int k) const;
    const Table& table_;
    const BibStyle& style_;
    QList<int> entries_;
    bool firstNames_;
};

// The styled runs of one record's bibliography entry; positions is the length of the order list.
QList<StyledRun> EntryRuns(const Table& table, Bookmark record, const BibStyle& style, int positions, bool firstNames);
