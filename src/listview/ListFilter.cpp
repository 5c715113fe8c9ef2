// The list filter: its process-wide state, the weighted word distance and the table's filter test.
#include "listview/ListFilter.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int MissingCost = 1; // a character of the filter text that the word lacks
constexpr int WrongCost = 2;
constexpr int ExtraCost = 5;   // a character of the word that the filter text lacks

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

// The distance of two texts that are already trimmed and upper-cased.
int Distance(QStringView word, QStringView filter)
{
    thread_local std::vector<int> previous;
    thread_local std::vector<int> current;
    const size_t columns = size_t(filter.size()) + 1;
    previous.resize(columns);
    current.resize(columns);
    for (size_t j = 0; j < columns; ++j)
        previous[j] = int(j) * MissingCost;
    for (qsizetype i = 1; i <= word.size(); ++i) {
        current[0] = int(i) * ExtraCost;
        for (size_t j = 1; j < columns; ++j) {
            const int replace = previous[j - 1] + (word[i - 1] == filter[qsizetype(j) - 1] ? 0 : WrongCost);
            current[j] = std::min({replace, current[j - 1] + MissingCost, previous[j] + ExtraCost});
        }
        std::swap(previous, current);
    }
    return previous[columns - 1];
}

bool IsWordBreak(QChar c) { return c == QLatin1Char(' '); }

// Calls take(word) for the last words of the value, last first, until it returns true or the words run out.
template <typename Take>
bool AnyOfLastWords(QStringView value, int maxWords, Take take)
{
    qsizetype end = value.size();
    for (int taken = 0; taken < maxWords && end > 0; ++taken) {
        while (end > 0 && IsWordBreak(value[end - 1]))
            --end;
        qsizetype start = end;
        while (start > 0 && !IsWordBreak(value[start - 1]))
            --start;
        QString word = value.mid(start, end - start).toString();
        word.remove(QLatin1Char(','));
        if (take(word))
            return true;
        end = start;
    }
    return false;
}

// The record test on an upper-cased value; filterLength is the length of the text as typed.
bool AcceptsUpper(const QString& upperValue, const QString& upperFilter, const QString& trimmedUpperFilter,
                  qsizetype filterLength, int tolerance)
{
    if (!upperFilter.isEmpty() && upperValue.contains(upperFilter))
        return true;
    return AnyOfLastWords(upperValue, MaxFilterWords, [&](const QString& word) {
        if (word.isEmpty())
            return false;
        if (word == upperFilter)
            return true;
        const QStringView cut = QStringView(word).left(filterLength);
        return Distance(Trimmed(cut), trimmedUpperFilter) <= tolerance;
    });
}

} // namespace

void ListFilterState::setText(const QString& text)
{
    text_ = text;
    upperText_ = text.toUpper();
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
    return Distance(Trimmed(word.toUpper()).toString(), Trimmed(filterText.toUpper()).toString());
}

bool FilterAccepts(const QString& value, const QString& filterText, int tolerance)
{
    if (value.isEmpty())
        return false;
    const QString upperFilter = filterText.toUpper();
    return AcceptsUpper(value.toUpper(), upperFilter, Trimmed(upperFilter).toString(), filterText.size(), tolerance);
}

bool MainFilterRecord(const Table& table, Bookmark bookmark)
{
    const ListFilterState& state = ListFilter();
    const QString value = table.valueAt(bookmark, state.fieldIn(table));
    if (value.isEmpty())
        return false;
    return AcceptsUpper(value.toUpper(), state.upperText(), state.trimmedUpperText(), state.text().size(),
                        state.tolerance());
}
