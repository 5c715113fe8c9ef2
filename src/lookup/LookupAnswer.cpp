// Writing a catalogue's answer into the current record.
#include "lookup/LookupAnswer.h"

#include "biblio/MarkupToRtf.h"
#include "lookup/Numbers.h"
#include "platform/ControlCharacters.h"
#include "platform/RichText.h"

#include <QTextDocument>

namespace {
// Only a closing tag marks markup: "<b>x</b>" becomes rich text, while "a < b" stays plain.
QString AbstractOf(const QString& review)
{
    return review.contains(u"</") ? RichAbstract(review) : review;
}

// EANs starting with 978 or 979 are book numbers, which have an ISBN.
bool IsBookEan(const QString& ean)
{
    return ean.startsWith(u"978") || ean.startsWith(u"979");
}

// Whether the answer's value may stand in a number field; any other field takes every value.
bool NumberFits(int field, const QString& value, const QString& lookedUpEan)
{
    // The check uses the cleaned number, but the value written is the answer's own text without
    // its control characters.
    const QString number = CleanNumber(value);
    switch (field) {
    case Field::EAN:
        // When an EAN was looked up, the answer's EAN must be that very one.
        return IsValidEan(number) && (lookedUpEan.isEmpty() || number == lookedUpEan);
    case Field::ISBN:
        // When a book EAN was looked up, the ISBN must convert to it: for "9783…" only an ISBN
        // with that EAN fits. A non-book or empty lookedUpEan lets any valid ISBN through.
        return IsValidIsbn(number) && (!IsBookEan(lookedUpEan) || IsbnAsEan(number) == lookedUpEan);
    case Field::ISSN:
        return IsValidIssn(number);
    default:
        return true;
    }
}
} // namespace

QString RichAbstract(const QString& markup)
{
    QTextDocument document;
    MarkupToRichEdit(markup, &document);
    return DocumentToRtf(&document);
}

QString MatchingLanguageEntry(const QString& name)
{
    QString match;
    // The loop does not stop at a match, so the last of several equal entries wins.
    for (const QString& entry : LanguageEntries())
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            match = entry;
    return match;
}

QList<int> ApplyAnswer(Table& table, const LookupAnswer& answer, const QString& lookedUpEan)
{
    if (!answer.found())
        return {};
    QList<std::pair<int, QString>> values;
    for (const auto& [field, value] : answer.fields)
        if (NumberFits(field, value, lookedUpEan))
            values.append({field, WithoutControlCharacters(value)});
    // Language and abstract are appended after the answer's fields, so they are written last.
    if (const QString language = MatchingLanguageEntry(answer.language); !language.isEmpty())
        values.append({Field::Sprache, language});
    if (answer.review)
        values.append({Field::Abstrakt, AbstractOf(WithoutControlCharacters(*answer.review))});
    QList<int> changed;
    table.edit();
    // A field is listed once, in the order its first change appears. Every value is written
    // between edit and post, even one that is already equal.
    for (const auto& [field, value] : values) {
        if (table.text(field) != value && !changed.contains(field))
            changed.append(field);
        table.setText(field, value);
    }
    table.post();
    return changed;
}
