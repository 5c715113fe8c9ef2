// Splitting author lists into persons and formatting their names.
#include "biblio/Authors.h"

#include "biblio/TexText.h"
#include "store/Catalog.h"

#include <utility>

namespace {

struct PersonName {
    QString surname;
    QString firstNames;
};

// The blank-separated words of the text; blanks inside braces belong to their word.
QStringList Words(const QString& text)
{
    QStringList words;
    QString word;
    int depth = 0;
    for (const QChar c : text) {
        if (c == u' ' && depth == 0) {
            if (!word.isEmpty())
                words.append(std::exchange(word, {}));
            continue;
        }
        if (c == u'{')
            ++depth;
        else if (c == u'}' && depth > 0)
            --depth;
        word += c;
    }
    if (!word.isEmpty())
        words.append(word);
    return words;
}

// The text cut at every comma outside braces, each piece without surrounding blanks; one piece when it has none.
QStringList CommaParts(const QString& text)
{
    QStringList parts;
    qsizetype start = 0;
    int depth = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'{')
            ++depth;
        else if (text[i] == u'}' && depth > 0)
            --depth;
        else if (text[i] == u',' && depth == 0) {
            parts.append(text.mid(start, i - start).trimmed());
            start = i + 1;
        }
    }
    parts.append(text.mid(start).trimmed());
    return parts;
}

bool IsParticle(const QString& word)
{
    return word == u"de" || word == u"la" || word == u"von" || word == u"van" || word == u"of";
}

// "von Last, First" or "von Last, Jr, First": the surname part keeps the Jr part after a comma.
PersonName FromCommaForm(const QStringList& parts)
{
    if (parts.size() == 2)
        return {parts[0], parts[1]};
    return {parts[0] + QStringLiteral(", ") + parts[1], parts.mid(2).join(QStringLiteral(", "))};
}

// The last word is the surname; particles anywhere before it join it, every other word is a first name.
PersonName FromWordForm(const QStringList& words)
{
    PersonName person;
    if (words.isEmpty())
        return person;
    person.surname = words.last();
    QStringList firstNames;
    for (qsizetype i = words.size() - 2; i >= 0; --i) {
        if (IsParticle(words[i]))
            person.surname.prepend(words[i] + u' ');
        else
            firstNames.prepend(words[i]);
    }
    person.firstNames = firstNames.join(u' ');
    return person;
}

PersonName Person(const QStringList& words)
{
    const QStringList parts = CommaParts(words.join(u' '));
    return parts.size() > 1 ? FromCommaForm(parts) : FromWordForm(words);
}

} // namespace

QStringList SplitAuthors(const QString& authors, bool withFirstNames)
{
    QList<QStringList> persons(1);
    for (const QString& word : Words(authors)) {
        if (word == u"and" || word == u"und")
            persons.append(QStringList());
        else
            persons.last().append(word);
    }
    QStringList names;
    names.reserve(persons.size());
    for (const QStringList& words : persons) {
        const PersonName person = Person(words);
        const QString surname = TexToText(person.surname);
        names.append(withFirstNames ? surname + QStringLiteral(", ") + TexToText(person.firstNames) : surname);
    }
    return names;
}

QString AuthorJoiner(bool withFirstNames)
{
    const bool german = LanguageOffset == 0;
    if (withFirstNames)
        return german ? QStringLiteral(", und") : QStringLiteral(", and");
    return german ? QStringLiteral(" und") : QStringLiteral(" and");
}

QString JoinAuthors(const QStringList& names, bool withFirstNames)
{
    return names.join(AuthorJoiner(withFirstNames) + u' ');
}
