// Reading the arXiv API's Atom answer.
#include "lookup/IdentifierAnswers.h"
#include "lookup/Identifiers.h"
#include "lookup/SafeXml.h"
#include "platform/ControlCharacters.h"

namespace {
QString Simplified(const QString& text)
{
    return WithoutControlCharacters(text).simplified();
}

// "Ada King Lovelace" as "Lovelace, Ada King", the form whose surname the key is made of.
QString PersonText(const QString& name)
{
    const QString person = Simplified(name);
    // The last blank separates the surname from the given names: "Ada King Lovelace" splits at
    // index 8 into "Lovelace" and "Ada King". A one-word name has no blank and is returned as it
    // stands.
    const qsizetype blank = person.lastIndexOf(u' ');
    return blank < 0 ? person : person.mid(blank + 1) + QStringLiteral(", ") + person.left(blank);
}

// The id as the entry names it, version included: "http://arxiv.org/abs/hep-th/9901001v1" -> "hep-th/9901001v1".
QString AnsweredId(const XmlElement& entry, const QString& asked)
{
    const QString address = entry.textAt({u"id"}).trimmed();
    const qsizetype abs = address.indexOf(QStringLiteral("/abs/"));
    // "/abs/" is five characters long, so mid(abs + 5) keeps everything after it. An address
    // without it, or an id that CleanArxivId rejects, falls back to the id that was asked for.
    const QString id = abs < 0 ? QString() : address.mid(abs + 5);
    return CleanArxivId(id) ? id : asked;
}
} // namespace

IdentifiedAnswer ReadArxivAnswer(const QByteArray& bytes, const QString& id)
{
    IdentifiedAnswer answer;
    const std::optional<XmlElement> feed = ReadSafeXml(bytes);
    // Input that is not XML, or whose root is not a feed, returns the answer with the outcome it
    // was constructed with. Only a feed reaches NotFound or Found.
    if (!feed || feed->name != u"feed")
        return answer;
    answer.outcome = LookupAnswer::Outcome::NotFound;
    // Only the first entry of the feed is read.
    const XmlElement* entry = feed->child(u"entry");
    // An id arXiv does not know is answered with an entry that names an error, or with none.
    if (!entry || entry->textAt({u"id"}).contains(QStringLiteral("/api/errors"))
        || Simplified(entry->textAt({u"title"})).isEmpty())
        return answer;
    answer.outcome = LookupAnswer::Outcome::Found;
    ForeignRecord& record = answer.record;
    record.entryType = QStringLiteral("misc");
    QStringList authors;
    // Authors keep the feed's order, and authors with an empty name are skipped. They are joined
    // with " and ", BibTeX's separator between names.
    for (const XmlElement& child : entry->children)
        if (child.name == u"author")
            if (const QString person = PersonText(child.textAt({u"name"})); !person.isEmpty())
                authors << person;
    record.set(QStringLiteral("AUTHOR"), authors.join(QStringLiteral(" and ")), {});
    record.set(QStringLiteral("TITLE"), Simplified(entry->textAt({u"title"})), {});
    const QString published = entry->textAt({u"published"}).trimmed();
    record.set(QStringLiteral("YEAR"), published.left(4), {});
    // For a published date of "1999-01-04T…", the year is "1999" and mid(5, 2) gives "01", so the
    // month is MonthName(1). A missing date gives an empty year and, through toInt, 0.
    record.set(QStringLiteral("MONTH"), MonthName(published.mid(5, 2).toInt()), {});
    record.set(QStringLiteral("ABSTRACT"), Simplified(entry->textAt({u"summary"})), {});
    // URL and DOI are built from the id that was asked for. NOTE uses the answered id, which
    // includes the version.
    record.set(QStringLiteral("URL"), QStringLiteral("https://arxiv.org/abs/") + id, {});
    record.set(QStringLiteral("DOI"), ArxivDoi(id), {});
    const XmlElement* primary = entry->child(u"primary_category");
    const QString category = primary ? Simplified(primary->attributes.value(QStringLiteral("term"))) : QString();
    const QString arxivId = QStringLiteral("arXiv:") + AnsweredId(*entry, id);
    // NOTE reads like "arXiv:hep-th/9901001v1 [hep-th]". The bracketed part is left out when there
    // is no primary_category term.
    record.set(QStringLiteral("NOTE"), category.isEmpty() ? arxivId : arxivId + QStringLiteral(" [%1]").arg(category),
               {});
    return answer;
}
