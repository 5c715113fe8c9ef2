// Reading the national library's SRU answer in MARC21-xml.
#include "lookup/MarcAnswer.h"

#include "lookup/Numbers.h"
#include "lookup/OpenLibraryAnswer.h"
#include "lookup/SafeXml.h"

#include <QRegularExpression>
#include <QStringList>

namespace {
// MarcRecord holds a reference to the record element and must not outlive the parsed tree it
// points into.
struct MarcRecord {
    const XmlElement& record;

    // Only direct datafield children are searched, matched by their tag attribute and kept in
    // document order.
    QList<const XmlElement*> fields(QStringView tag) const
    {
        QList<const XmlElement*> found;
        for (const XmlElement& field : record.children)
            if (field.name == u"datafield" && field.attributes.value(QStringLiteral("tag")) == tag)
                found << &field;
        return found;
    }

    // A null field gives an empty value, so callers may pass value(0) of an empty list. Only the
    // first subfield with the code is read.
    static QString subfield(const XmlElement* field, QStringView code)
    {
        if (field)
            for (const XmlElement& sub : field->children)
                if (sub.name == u"subfield" && sub.attributes.value(QStringLiteral("code")) == code)
                    return Trimmed(sub.text);
        return {};
    }

    QString first(QStringView tag, QStringView code) const { return subfield(fields(tag).value(0), code); }

    // Cataloguing punctuation that closes a subfield (" /", " :", " ;", " =") belongs to no value.
    static QString Trimmed(const QString& text)
    {
        // "Berlin :" gives "Berlin" and "Der Titel /" gives "Der Titel"; trailing commas go too.
        static const QRegularExpression closing(QStringLiteral("[\\s/:;=,]+$"));
        return text.trimmed().remove(closing);
    }
};

// The languages of the box by their MARC codes.
QString LanguageName(const QString& code)
{
    static const QHash<QString, QString> names = {
        {"ger", "german"},    {"eng", "english"},  {"fre", "french"},  {"spa", "spanish"},  {"por", "portuguese"},
        {"ita", "italian"},   {"gre", "greek"},    {"dan", "danish"},  {"rus", "russian"},  {"chi", "chinese"},
        {"jpn", "japanese"},  {"dut", "dutch"},    {"swe", "swedish"}, {"pol", "polish"},   {"hun", "hungarian"},
        {"nor", "norwegian"}, {"hrv", "croatian"}, {"srp", "serbian"}, {"alb", "albanian"}, {"bul", "bulgarian"},
        {"rum", "rumanian"},  {"tur", "turkish"}};
    // Codes are matched in lower case; an unknown code gives an empty name.
    return names.value(code.toLower());
}

QString PagesOf(const QString& extent)
{
    // The first number followed by a page unit: "XII, 345 Seiten" gives "345". An extent without
    // one gives an empty value, and the field is left out.
    static const QRegularExpression pages(QStringLiteral("(\\d+)\\s*(Seiten|S\\.|pages|p\\.)"));
    return pages.match(extent).captured(1);
}
} // namespace

LookupAnswer ReadMarcAnswer(const QByteArray& bytes)
{
    LookupAnswer answer;
    const std::optional<XmlElement> root = ReadSafeXml(bytes);
    // Unreadable when ReadSafeXml returns nothing or the root is not an SRU response. NotFound
    // when no record is found at the path below. Found otherwise.
    if (!root || root->name != u"searchRetrieveResponse")
        return answer;
    answer.outcome = LookupAnswer::Outcome::NotFound;
    // Only the first record of the answer is read.
    const XmlElement* found = root->descendant({u"records", u"record", u"recordData", u"record"});
    if (!found)
        return answer;
    answer.outcome = LookupAnswer::Outcome::Found;
    const MarcRecord marc{*found};
    QStringList authors;
    // Main authors (100) come before added ones (700), all joined with " and ".
    for (const QString tag : {QStringLiteral("100"), QStringLiteral("700")})
        for (const XmlElement* person : marc.fields(tag))
            if (const QString name = MarcRecord::subfield(person, u"a"); !name.isEmpty())
                authors << name;
    // The imprint is the first 264 field, or the first 260 field when there is no 264.
    const QList<const XmlElement*> imprints = marc.fields(u"264").isEmpty() ? marc.fields(u"260") : marc.fields(u"264");
    const XmlElement* imprint = imprints.value(0);
    // An ISBN that fails its check is dropped, and so is the EAN made from it.
    const QString isbn = CleanNumber(marc.first(u"020", u"a"));
    const QString issn = CleanNumber(marc.first(u"022", u"a"));
    const QString leader = found->textAt({u"leader"});
    const QList<std::pair<int, QString>> known = {
        {Field::Autor, authors.join(QStringLiteral(" and "))},
        {Field::Titel, marc.first(u"245", u"a")},
        {Field::Titelzusatz, marc.first(u"245", u"b")},
        {Field::Auflage, marc.first(u"250", u"a")},
        {Field::Ort, MarcRecord::subfield(imprint, u"a")},
        {Field::Verlag, MarcRecord::subfield(imprint, u"b")},
        {Field::Jahr, YearOf(MarcRecord::subfield(imprint, u"c"))},
        {Field::Seiten, PagesOf(marc.first(u"300", u"a"))},
        {Field::Serie, marc.first(u"490", u"a")},
        {Field::ISBN, IsValidIsbn(isbn) ? isbn : QString()},
        {Field::EAN, IsValidIsbn(isbn) ? IsbnAsEan(isbn) : QString()},
        {Field::ISSN, IsValidIssn(issn) ? issn : QString()},
        {Field::Typ, leader.size() > 7 && leader[7] == u's'   ? QStringLiteral("periodical")
                     : leader.size() > 7 && leader[7] == u'm' ? QStringLiteral("book")
                                                              : QString()}};
    // Empty values are left out, since ApplyAnswer would empty the field for them.
    for (const auto& field : known)
        if (!field.second.isEmpty())
            answer.fields.append(field);
    answer.language = LanguageName(marc.first(u"041", u"a"));
    return answer;
}
