// Reading the Open Library books answer.
#include "lookup/OpenLibraryAnswer.h"

#include "lookup/Numbers.h"
#include "lookup/SafeXml.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {
// The "name" of every object of the array, joined.
QString NamesOf(const QJsonValue& list, const QString& joiner)
{
    QStringList names;
    for (const QJsonValue& entry : list.toArray())
        if (const QString name = entry.toObject().value(u"name").toString().trimmed(); !name.isEmpty())
            names << name;
    return names.join(joiner);
}

QString FirstIdentifier(const QJsonObject& book, QStringView kind)
{
    // Only the first identifier of that kind is used, with hyphens and spaces removed; a missing
    // key gives an empty string.
    return CleanNumber(book.value(u"identifiers").toObject().value(kind).toArray().first().toString());
}
} // namespace

QString YearOf(const QString& date)
{
    // The lookarounds stop the four digits from being part of a longer digit run: "12345, 1999"
    // gives 1999, not 1234.
    static const QRegularExpression year(QStringLiteral("(?<!\\d)\\d{4}(?!\\d)"));
    return year.match(date).captured();
}

LookupAnswer ReadOpenLibraryAnswer(const QByteArray& bytes)
{
    LookupAnswer answer;
    // An answer that is too large or is not a JSON object keeps the outcome that LookupAnswer
    // starts with.
    if (bytes.size() > MaxAnswerBytes)
        return answer;
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject())
        return answer;
    answer.outcome = LookupAnswer::Outcome::NotFound;
    const QJsonObject books = document.object();
    // QJsonObject iterates its keys in sorted order, so begin() is the first "ISBN:..." key in
    // that order, not necessarily the first one in the text.
    if (books.isEmpty() || !books.begin()->isObject())
        return answer;
    answer.outcome = LookupAnswer::Outcome::Found;
    const QJsonObject book = books.begin()->toObject();
    const QString isbn13 = FirstIdentifier(book, u"isbn_13");
    const QString isbn10 = FirstIdentifier(book, u"isbn_10");
    // toInt gives 0 for a missing or non-numeric count, and the pages entry below then drops it.
    const int pages = book.value(u"number_of_pages").toInt();
    // The EAN uses a valid isbn_13 first, else converts a valid isbn_10; the ISBN field takes
    // isbn_10 when it is present, else isbn_13, without checking either.
    const QList<std::pair<int, QString>> known = {
        {Field::Autor, NamesOf(book.value(u"authors"), QStringLiteral(" and "))},
        {Field::EAN, IsValidIsbn(isbn13)   ? isbn13
                     : IsValidIsbn(isbn10) ? IsbnAsEan(isbn10)
                                           : QString()},
        {Field::ISBN, isbn10.isEmpty() ? isbn13 : isbn10},
        {Field::Verlag, NamesOf(book.value(u"publishers"), QStringLiteral(", "))},
        {Field::Ort, NamesOf(book.value(u"publish_places"), QStringLiteral(", "))},
        {Field::Titel, book.value(u"title").toString().trimmed()},
        {Field::Titelzusatz, book.value(u"subtitle").toString().trimmed()},
        {Field::Seiten, pages > 0 ? QString::number(pages) : QString()},
        {Field::Jahr, YearOf(book.value(u"publish_date").toString())}};
    // Empty values are left out, so the caller's fields keep what they already held.
    for (const auto& field : known)
        if (!field.second.isEmpty())
            answer.fields.append(field);
    // The cover URL is taken even when it is empty.
    answer.coverUrl = book.value(u"cover").toObject().value(u"large").toString();
    return answer;
}
