// Finding the next record that holds a text: the quick prefix phase, the wildcard scan and the wrap.
#include "editor/RecordSearch.h"

namespace {

char16_t AsciiLower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
}

// The pattern side is lower case already; most text is ASCII, which needs no table look-up.
bool SameLetter(QChar lowerPattern, QChar text)
{
    if (text.unicode() < 128)
        return lowerPattern.unicode() == AsciiLower(text.unicode());
    return lowerPattern == text || lowerPattern == text.toLower();
}

} // namespace

// Greedy with one step back to the last "*": linear for the usual patterns, never exponential.
bool MatchesPattern(QStringView text, QStringView pattern)
{
    qsizetype t = 0, p = 0;
    qsizetype starAt = -1, resumeText = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == QLatin1Char('*')) {
            starAt = p++;
            resumeText = t;
        } else if (p < pattern.size() && (pattern[p] == QLatin1Char('?') || SameLetter(pattern[p], text[t]))) {
            ++p;
            ++t;
        } else if (starAt >= 0) {
            p = starAt + 1;
            t = ++resumeText;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

bool IsSearchedField(int field, bool quickPhase)
{
    switch (field) {
    case Field::Typ:
    case Field::Preis:
    case Field::Erworben:
    case Field::Erwerbsdatum:
    case Field::Datum:
        return false;
    case Field::Abstrakt:
    case Field::Anmerkung:
        return !quickPhase;
    default:
        return true;
    }
}

QString ScanPattern(const QString& searchText, bool wholeWords, int field)
{
    const QString lower = searchText.toLower();
    if (wholeWords && field != Field::Abstrakt && field != Field::Anmerkung)
        return lower;
    return QLatin1Char('*') + lower + QLatin1Char('*');
}

int EditorPageOfField(int field)
{
    if (field == Field::Schlagworte || field == Field::Abstrakt)
        return 1;
    if ((field >= Field::Kurztitel && field <= Field::Wiezitiert)
        || (field >= Field::Textausgabe && field <= Field::Datum))
        return 2;
    if (field >= FirstOptionalField)
        return 3;
    return 0;
}

std::optional<SearchHit> RecordSearch::find(const Table& table, const QString& text, bool wholeWords,
                                            const std::function<bool()>& mayWrap)
{
    if (cursor == 1) {
        const std::optional<SearchHit> quick = quickPhase(table, text);
        cursor = (quick ? table.recNoOf(quick->record) : table.recNo()) + 1;
        if (quick)
            return quick;
    }
    const std::optional<SearchHit> hit = scanPhase(table, text, wholeWords, mayWrap);
    cursor = hit ? table.recNoOf(hit->record) + 1 : 1;
    return hit;
}

// For each field in turn, the first record in order whose value begins with the text; the lowest field wins.
std::optional<SearchHit> RecordSearch::quickPhase(const Table& table, const QString& text) const
{
    std::optional<SearchHit> best;
    const int count = table.recordCount();
    for (int position = 0; position < count && (!best || best->field > Field::Kuerzel); ++position) {
        const Bookmark record = table.bookmarkAt(position);
        table.visitFilled(record, [&](int field, QStringView value) {
            if ((!best || field < best->field) && IsSearchedField(field, true)
                && value.startsWith(text, Qt::CaseInsensitive))
                best = SearchHit{record, field};
        });
    }
    return best;
}

std::optional<SearchHit> RecordSearch::scanRecord(const Table& table, int recNo, const Patterns& patterns) const
{
    const Bookmark record = table.bookmarkAt(recNo - 1);
    if (patterns.whole == QLatin1String("*"))
        return SearchHit{record, Field::Kuerzel}; // "*" alone matches every value, the empty one included
    std::optional<SearchHit> hit;
    table.visitFilled(record, [&](int field, QStringView value) {
        if (hit || !IsSearchedField(field, false))
            return;
        const bool alwaysInside = field == Field::Abstrakt || field == Field::Anmerkung;
        if (MatchesPattern(value, alwaysInside ? patterns.inside : patterns.whole))
            hit = SearchHit{record, field};
    });
    return hit;
}

// From the cursor to the end, then, if the user wants, from the first record up to where the scan began.
std::optional<SearchHit> RecordSearch::scanPhase(const Table& table, const QString& text, bool wholeWords,
                                                 const std::function<bool()>& mayWrap)
{
    const int count = table.recordCount();
    if (count == 0)
        return std::nullopt;
    const Patterns patterns{ScanPattern(text, false, Field::Kuerzel), ScanPattern(text, wholeWords, Field::Kuerzel)};
    int recNo = cursor;
    int limit = count;
    bool wrapped = false;
    for (;;) {
        if (recNo > count) {
            if (wrapped || !mayWrap())
                return std::nullopt;
            wrapped = true;
            recNo = 1;
            limit = cursor;
        }
        if (recNo > limit)
            return std::nullopt;
        if (std::optional<SearchHit> hit = scanRecord(table, recNo, patterns))
            return hit;
        ++recNo;
    }
}
