// The bare forms of BibTeX values: macros and "#" concatenations that BibTeX expands.
#include "bibtex/BibExportValue.h"

#include <QStringList>
#include <algorithm>

namespace {
const QStringList MonthMacros = {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

qsizetype skipBlanks(const QString& text, qsizetype at)
{
    while (at < text.size() && isBlank(text[at]))
        ++at;
    return at;
}

// Where the group opened at `at` ends: after its matching brace, or for a quoted text after the quote that closes it
// outside braces. -1 when it does not end.
qsizetype groupEnd(const QString& text, qsizetype at)
{
    const bool quoted = text[at] == u'"';
    int depth = quoted ? 0 : 1;
    for (qsizetype i = at + 1; i < text.size(); ++i) {
        if (text[i] == u'{') {
            ++depth;
        } else if (text[i] == u'}') {
            if (--depth < 0)
                return -1;
            if (depth == 0 && !quoted)
                return i + 1;
        } else if (text[i] == u'"' && quoted && depth == 0) {
            return i + 1;
        }
    }
    return -1;
}

// A word BibTeX reads as a number or a macro name; macros are known when they are month names or abbreviations,
// compared without regard to case as BibTeX compares them.
bool isNumber(const QString& word)
{
    return !word.isEmpty() && std::all_of(word.begin(), word.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool isKnownMacro(const QString& word, const AbbreviationNames& abbreviations)
{
    return MonthMacros.contains(word, Qt::CaseInsensitive) || abbreviations.folded.contains(word.toLower());
}

// The parts of a concatenation from `at` to the end, joined again by " # "; nothing when a part is not one that
// BibTeX can expand or the text has anything but blanks and "#" between the parts.
std::optional<QStringList> concatenationParts(const QString& text, qsizetype at, const AbbreviationNames& abbreviations)
{
    QStringList parts;
    for (;;) {
        at = skipBlanks(text, at);
        if (at >= text.size())
            return std::nullopt;
        qsizetype end = at;
        if (text[at] == u'"' || text[at] == u'{') {
            end = groupEnd(text, at);
            if (end < 0)
                return std::nullopt;
        } else {
            while (end < text.size() && !isBlank(text[end]) && text[end] != u'#')
                ++end;
            const QString word = text.mid(at, end - at);
            if (!isNumber(word) && !isKnownMacro(word, abbreviations))
                return std::nullopt;
        }
        parts << text.mid(at, end - at);
        at = skipBlanks(text, end);
        if (at >= text.size())
            return parts;
        if (text[at] != u'#')
            return std::nullopt;
        ++at;
    }
}
} // namespace

bool BracesBalance(const QString& value)
{
    int depth = 0;
    for (const QChar c : value) {
        if (c == u'{')
            ++depth;
        else if (c == u'}' && --depth < 0)
            return false;
    }
    return depth == 0;
}

std::optional<QString> BareBibValue(const QString& value, const AbbreviationNames& abbreviations, bool monthField)
{
    // A whole value is taken for a macro only as written: the month field in the styles' lower case, an
    // abbreviation by its exact name, since "Jan" or "JGR" in braces are texts of their own.
    if (abbreviations.exact.contains(value) || (monthField && MonthMacros.contains(value)))
        return value;
    if (!value.contains(u'#'))
        return std::nullopt;
    const auto parts = concatenationParts(value, 0, abbreviations);
    if (parts && parts->size() > 1 && !isNumber(parts->first()))
        return parts->join(QStringLiteral(" # "));
    // The import keeps a concatenation as written but takes the delimiters off its first part, so that part may
    // be any text up to the first "#" (a number too, with the blanks it had inside quotes): it goes back in braces,
    // without the one blank that stood before the "#", and the rest follows as written, so that the next import
    // gives the same value. Numbers alone after it are not enough to tell a concatenation from a text such as
    // "Issue # 5".
    const qsizetype hash = value.indexOf(u'#');
    QString first = value.left(hash);
    if (first.endsWith(u' '))
        first.chop(1);
    if (first.trimmed().isEmpty() || !BracesBalance(first))
        return std::nullopt;
    const auto rest = concatenationParts(value, hash + 1, abbreviations);
    if (rest && !std::all_of(rest->begin(), rest->end(), isNumber))
        return u'{' + first + u'}' + value.mid(first.size());
    return std::nullopt;
}

QString BibStringValue(const QString& value, const AbbreviationNames& abbreviations)
{
    const auto parts = concatenationParts(value, 0, abbreviations);
    if (parts && (parts->size() > 1 ? !isNumber(parts->first()) : parts->first().startsWith(u'{')))
        return parts->join(QStringLiteral(" # "));
    int depth = 0;
    for (const QChar c : value) {
        if (c == u'{')
            ++depth;
        else if (c == u'}')
            --depth;
        else if (c == u'"' && depth == 0)
            return u'{' + value + u'}';
    }
    return u'"' + value + u'"';
}
