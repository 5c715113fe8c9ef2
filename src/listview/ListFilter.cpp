// The list filter: its process-wide state, the weighted word distance and the table's filter test.
#include "listview/ListFilter.h"

#include "biblio/TexText.h"

#include <QVarLengthArray>
#include <algorithm>
#include <climits>

namespace {

constexpr int MissingCost = 1; // a character of the filter text that the word lacks
constexpr int WrongCost = 2;
constexpr int ExtraCost = 5; // a character of the word that the filter text lacks

// Upper-cased one character at a time, as the system's own upper-casing does (a sharp s stays one character).
QChar Upper(QChar c)
{
    const char16_t code = c.unicode();
    if (code < 128)
        return code >= u'a' && code <= u'z' ? QChar(code - 32) : c;
    return c.toUpper();
}

QString UpperText(const QString& text)
{
    QString upper = text;
    for (QChar& c : upper)
        c = Upper(c);
    return upper;
}

// Leading and trailing spaces and control characters removed, as the distance compares.
QStringView Trimmed(QStringView text)
{
    const auto blank = [](QChar c) { return c.unicode() <= 32 || c.category() == QChar::Other_Control; };
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && blank(text[start]))
        ++start;
    while (end > start && blank(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

// The distance of a trimmed word (upper-cased here) to a trimmed, upper-cased filter text. With a bound, any
// result above it may come back as bound + 1: every path crosses each row, so a row whose least value exceeds
// the bound ends the work.
int Distance(QStringView word, QStringView upperFilter, int bound = INT_MAX)
{
    // Each character the word is shorter than the filter text costs at least one.
    if (bound != INT_MAX && (upperFilter.size() - word.size()) * MissingCost > bound)
        return bound + 1;
    const qsizetype columns = upperFilter.size() + 1;
    QVarLengthArray<int, 128> rows(2 * columns);
    int* previous = rows.data();
    int* current = previous + columns;
    for (qsizetype j = 0; j < columns; ++j)
        previous[j] = int(j) * MissingCost;
    for (qsizetype i = 1; i <= word.size(); ++i) {
        current[0] = int(i) * ExtraCost;
        int least = current[0];
        const QChar w = Upper(word[i - 1]);
        for (qsizetype j = 1; j < columns; ++j) {
            const int replace = previous[j - 1] + (w == upperFilter[j - 1] ? 0 : WrongCost);
            current[j] = std::min(replace, std::min(current[j - 1] + MissingCost, previous[j] + ExtraCost));
            least = std::min(least, current[j]);
        }
        if (least > bound)
            return bound + 1;
        std::swap(previous, current);
    }
    return previous[columns - 1];
}

bool EqualsUpper(QStringView word, QStringView upperFilter)
{
    if (word.size() != upperFilter.size())
        return false;
    for (qsizetype i = 0; i < word.size(); ++i)
        if (Upper(word[i]) != upperFilter[i])
            return false;
    return true;
}

bool ContainsUpper(QStringView value, QStringView upperFilter)
{
    if (upperFilter.isEmpty())
        return false;
    const qsizetype last = value.size() - upperFilter.size();
    for (qsizetype start = 0; start <= last; ++start)
        if (Upper(value[start]) == upperFilter[0] && EqualsUpper(value.mid(start, upperFilter.size()), upperFilter))
            return true;
    return false;
}

bool IsWordBreak(QChar c)
{
    return c == QLatin1Char(' ');
}

// Calls take(word) for the last words of the value, last first, with commas removed from each,
// until it returns true or the words run out.
template <typename Take>
bool AnyOfLastWords(QStringView value, Take take)
{
    QVarLengthArray<QChar, 64> withoutCommas;
    qsizetype end = value.size();
    for (int taken = 0; taken < MaxFilterWords && end > 0; ++taken) {
        while (end > 0 && IsWordBreak(value[end - 1]))
            --end;
        qsizetype start = end;
        while (start > 0 && !IsWordBreak(value[start - 1]))
            --start;
        QStringView word = value.mid(start, end - start);
        if (word.contains(QLatin1Char(','))) {
            withoutCommas.clear();
            for (QChar c : word)
                if (c != QLatin1Char(','))
                    withoutCommas.append(c);
            word = QStringView(withoutCommas.constData(), withoutCommas.size());
        }
        if (take(word))
            return true;
        end = start;
    }
    return false;
}

// The record test; filterLength is the length of the filter text as typed.
bool Accepts(QStringView value, const QString& upperFilter, const QString& trimmedUpperFilter, qsizetype filterLength,
             int tolerance)
{
    if (value.isEmpty())
        return false;
    if (ContainsUpper(value, upperFilter))
        return true;
    return AnyOfLastWords(value, [&](QStringView word) {
        if (word.isEmpty())
            return false;
        if (EqualsUpper(word, upperFilter))
            return true;
        return Distance(Trimmed(word.left(filterLength)), trimmedUpperFilter, tolerance) <= tolerance;
    });
}

} // namespace

void ListFilterState::setText(const QString& text)
{
    text_ = text;
    upperText_ = UpperText(text);
    trimmedUpperText_ = Trimmed(upperText_).toString();
}

int ListFilterState::fieldIn(const Table& table) const
{
    if (cachedTable_ != &table || cachedName_ != field_ || cachedFieldCount_ != table.fieldCount()) {
        cachedTable_ = &table;
        cachedName_ = field_;
        cachedFieldCount_ = table.fieldCount();
        cachedField_ = table.fieldIndex(field_);
    }
    return cachedField_;
}

ListFilterState& ListFilter()
{
    static ListFilterState state;
    return state;
}

int FilterDistance(const QString& word, const QString& filterText)
{
    return Distance(Trimmed(word), Trimmed(UpperText(filterText)).toString());
}

bool FilterAccepts(const QString& value, const QString& filterText, int tolerance)
{
    const QString upperFilter = UpperText(filterText);
    return Accepts(value, upperFilter, Trimmed(upperFilter).toString(), filterText.size(), tolerance);
}

bool MainFilterRecord(const Table& table, Bookmark bookmark)
{
    const ListFilterState& state = ListFilter();
    const int field = state.fieldIn(table);
    const QStringView stored = table.viewAt(bookmark, field);
    const auto accepts = [&state](QStringView text) {
        return Accepts(text, state.upperText(), state.trimmedUpperText(), state.text().size(), state.tolerance());
    };
    return state.rendersMarkup() ? accepts(DisplayTextByLine(field, stored.toString())) : accepts(stored);
}
