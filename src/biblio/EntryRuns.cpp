// The bibliography style applied to one record.
#include "biblio/EntryRuns.h"

#include "biblio/Authors.h"
#include "biblio/TexText.h"
#include "store/Schema.h"

namespace {
const QString Punctuation = QStringLiteral(".?!");

// Looks at every character, not just the last, so "Vol. 2" counts as punctuated just as "Why?"
// does.
bool HasPunctuation(const QString& text)
{
    for (const QChar c : text)
        if (Punctuation.contains(c))
            return true;
    return false;
}
} // namespace

QList<int> PositionEntries(const BibStyle& style, int fieldCount, int positions)
{
    // Field 0 never takes a place because the loop stops at 1. With fields 3 and 5 both of Order
    // 0, 5 is written first and then 3 over it.
    const int lastEntry = std::min(fieldCount - 1, BibStyleEntryCount);
    // There is one slot per place, each starting at 0 for no entry; a negative positions gives an
    // empty list.
    QList<int> entries(std::max(positions, 0), 0);
    for (int k = lastEntry; k >= 1; --k) // downwards, so that the lowest entry of an Order is the one kept
        if (style[k].Order >= 0 && style[k].Order < positions)
            entries[style[k].Order] = k;
    return entries;
}

QString AfterText(const QString& value, const QString& after)
{
    // Example: value "Why?" with After ". " gives " ", while value "Smith" keeps ". " because it
    // holds no punctuation.
    if (!HasPunctuation(after) || !HasPunctuation(value))
        return after;
    QString kept;
    for (const QChar c : after)
        if (!Punctuation.contains(c))
            kept += c;
    return kept;
}

EntryWalker::EntryWalker(const Table& table, const BibStyle& style, int positions, bool firstNames)
    : table_(table)
    , style_(style)
    , entries_(PositionEntries(style, table.fieldCount(), positions))
    , firstNames_(firstNames)
{}

QStringList EntryWalker::texts(Bookmark record, int k) const
{
    const BibStyleEntry& entry = style_[k];
    const QString stored = table_.valueAt(record, k);
    QStringList texts;
    // Each author gets the entry's Before and After around it, with the joiner before After for
    // all but the last: names A and B give Before, A, joiner, After, Before, B, After.
    if (k == Field::Autor) {
        const QStringList names = SplitAuthors(stored, firstNames_);
        const QString joiner = AuthorJoiner(firstNames_);
        for (int i = 0; i < names.size(); ++i) {
            texts << entry.Before << names[i];
            if (i + 1 < names.size())
                texts << joiner;
            texts << entry.After;
        }
        return texts;
    }
    // A missing value yields no texts, so its Before and After disappear with it rather than
    // standing alone.
    if (stored.isEmpty())
        return texts;
    const QString value = DisplayText(k, stored);
    return {entry.Before, value, AfterText(value, entry.After)};
}

QList<StyledRun> EntryRuns(const Table& table, Bookmark record, const BibStyle& style, int positions, bool firstNames)
{
    QList<StyledRun> runs;
    // The entry-start callback does nothing here; only the runs are collected, in walk order.
    EntryWalker(table, style, positions, firstNames)
        .walk(
            record, [](const BibStyleEntry&) {}, [&](StyledRun run) { runs << std::move(run); });
    return runs;
}
