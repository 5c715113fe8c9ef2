// Reading the item answer of the shop's service and the books answer of the ISBN database.
#include "lookup/ShopAnswers.h"

#include "lookup/Numbers.h"
#include "lookup/SafeXml.h"

#include <QStringList>

namespace {
// The run of Author elements that starts at the first one.
QString AuthorsOf(const XmlElement& attributes)
{
    QStringList names;
    // E.g. Author A, Author B, Binding, Author C gives "A and B": the first non-Author element
    // after the run stops the loop, while elements before the first Author are passed over.
    for (const XmlElement& element : attributes.children) {
        if (element.name == u"Author")
            names << element.text;
        else if (!names.isEmpty())
            break;
    }
    return names.join(QStringLiteral(" and "));
}

// The first child named item of the root's child named list, for an answer without an error element.
LookupAnswer Entry(const std::optional<XmlElement>& root, QStringView list, QStringView item, const XmlElement*& entry)
{
    LookupAnswer answer;
    // Without a readable root, the answer is returned as constructed and entry is left untouched,
    // so callers set it to nullptr first.
    if (!root)
        return answer;
    answer.outcome = LookupAnswer::Outcome::NotFound;
    // An Error element in the root means not found, even when the list holds an item.
    entry = root->child(u"Error") ? nullptr : root->descendant({list, item});
    if (entry)
        answer.outcome = LookupAnswer::Outcome::Found;
    return answer;
}
} // namespace

PublisherParts SplitPublisherText(const QString& text)
{
    PublisherParts parts;
    // E.g. "Berlin : Springer, c2005." gives place "Berlin", publisher "Springer" and year "2005"
    // once c, '.' and ',' are removed. Without a colon the place stays empty and the whole text is
    // searched for the comma; without a comma, publisher and year both stay empty.
    const qsizetype colon = text.indexOf(u':');
    const QString rest = colon < 0 ? text : text.mid(colon + 1);
    if (colon >= 0)
        parts.place = text.left(colon).trimmed();
    const qsizetype comma = rest.indexOf(u',');
    if (comma >= 0) {
        parts.publisher = rest.left(comma).trimmed();
        parts.year = rest.mid(comma + 1).remove(u'c').remove(u'.').remove(u',').trimmed();
    }
    return parts;
}

LookupAnswer ReadItemAnswer(const QByteArray& bytes)
{
    const std::optional<XmlElement> root = ReadSafeXml(bytes);
    const XmlElement* item = nullptr;
    LookupAnswer answer = Entry(root, u"Items", u"Item", item);
    if (!item)
        return answer;
    answer.coverUrl = item->textAt({u"LargeImage", u"URL"});
    answer.review = item->textAt({u"EditorialReviews", u"EditorialReview", u"Content"});
    // The static empty element stands in for a missing ItemAttributes, so every field below is
    // still written, each one empty.
    static const XmlElement none;
    const XmlElement* attributes = item->child(u"ItemAttributes");
    const XmlElement& of = attributes ? *attributes : none;
    // Jahr keeps the first four characters of the date, e.g. "2005-03-01" gives "2005"; the price
    // Amount is in hundredths, so "1995" gives "19.95".
    answer.fields = {{Field::Autor, AuthorsOf(of)},
                     {Field::EAN, of.textAt({u"EAN"})},
                     {Field::ISBN, of.textAt({u"ISBN"})},
                     {Field::Verlag, of.textAt({u"Publisher"})},
                     {Field::Titel, of.textAt({u"Title"})},
                     {Field::Seiten, of.textAt({u"NumberOfPages"})},
                     {Field::Jahr, of.textAt({u"PublicationDate"}).left(4)},
                     {Field::Preis, AmountText(of.textAt({u"ListPrice", u"Amount"}))}};
    answer.language = of.textAt({u"Languages", u"Language", u"Name"});
    return answer;
}

LookupAnswer ReadBooksAnswer(const QByteArray& bytes)
{
    const std::optional<XmlElement> root = ReadSafeXml(bytes);
    const XmlElement* book = nullptr;
    LookupAnswer answer = Entry(root, u"BookList", u"BookData", book);
    if (!book)
        return answer;
    // SplitPublisherText takes place, publisher and year from the single publisher text.
    const PublisherParts publisher = SplitPublisherText(book->textAt({u"PublisherText"}));
    const QString title = book->textAt({u"Title"});
    const QString longTitle = book->textAt({u"TitleLong"});
    // ISBN and EAN come from the BookData attributes exactly as written, neither checked nor
    // cleaned; Kurztitel always holds the short title.
    answer.fields = {{Field::Autor, book->textAt({u"AuthorsText"}).trimmed()},
                     {Field::ISBN, book->attributes.value(QStringLiteral("isbn"))},
                     {Field::EAN, book->attributes.value(QStringLiteral("isbn13"))},
                     {Field::Titel, longTitle.isEmpty() ? title : longTitle}, // the database leaves it empty when short
                     {Field::Kurztitel, title},
                     {Field::Ort, publisher.place},
                     {Field::Verlag, publisher.publisher},
                     {Field::Jahr, publisher.year},
                     {Field::Typ, QStringLiteral("book")}};
    return answer;
}
