// The lookups' catalogues and addresses from the settings file.
#include "lookup/LookupSettings.h"

#include "platform/IniFile.h"

#include <QUrlQuery>

namespace {
const QString Section = QStringLiteral("Lookup");
}

LookupEndpoints LookupEndpoints::Read(const IniFile& settings)
{
    const auto value = [&](const char* key, const QString& fallback = {}) {
        return settings.readString(Section, QString::fromLatin1(key), fallback);
    };
    LookupEndpoints endpoints;
    const QString order = QStringList{Provider::OpenLibrary, Provider::NationalLibrary, Provider::Shop,
                                      Provider::IsbnDatabase}.join(u',');
    // Names are matched without regard to case; unknown and repeated ones are passed over.
    for (const QString& name : value("Providers", order).split(u',', Qt::SkipEmptyParts))
        for (const QString& known : {Provider::OpenLibrary, Provider::NationalLibrary, Provider::Shop, Provider::IsbnDatabase})
            if (name.trimmed().compare(known, Qt::CaseInsensitive) == 0 && !endpoints.providers.contains(known))
                endpoints.providers << known;
    endpoints.openLibrary = value("OpenLibrary", QStringLiteral("https://openlibrary.org/api/books"));
    endpoints.nationalLibrary = value("NationalLibrary", QStringLiteral("https://services.dnb.de/sru/dnb"));
    endpoints.shop = value("Shop");
    endpoints.isbnDatabase = value("IsbnDatabase");
    endpoints.accessKey = value("AccessKey", QStringLiteral("QZ7LMN3P"));
    endpoints.issnCatalogue =
        value("IssnCatalogue", QStringLiteral("https://portal.dnb.de/opac.htm?method=simpleSearch&query="));
    return endpoints;
}

QStringList LookupEndpoints::providersFor(NumberKind kind, const QString& number) const
{
    const bool book = kind == NumberKind::Isbn || number.startsWith(u"978") || number.startsWith(u"979");
    QStringList asked;
    for (const QString& name : providers)
        if ((name == Provider::OpenLibrary && book) || name == Provider::NationalLibrary
            || (name == Provider::Shop && kind == NumberKind::Ean && !shop.isEmpty())
            || (name == Provider::IsbnDatabase && kind == NumberKind::Isbn && !isbnDatabase.isEmpty()))
            asked << name;
    return asked;
}

QUrl LookupEndpoints::request(const QString& provider, const QString& number, const QString& country) const
{
    QUrl url;
    QUrlQuery query;
    if (provider == Provider::OpenLibrary) {
        url = QUrl(openLibrary);
        query.setQueryItems({{"bibkeys", "ISBN:" + number}, {"format", "json"}, {"jscmd", "data"}});
    } else if (provider == Provider::NationalLibrary) {
        url = QUrl(nationalLibrary);
        query.setQueryItems({{"version", "1.1"}, {"operation", "searchRetrieve"}, {"query", "num=" + number},
                             {"recordSchema", "MARC21-xml"}, {"maximumRecords", "1"}});
    } else if (provider == Provider::Shop) {
        url = QUrl(shop);
        query.setQueryItems({{"ean", number}, {"country", country}});
    } else {
        url = QUrl(isbnDatabase);
        query.setQueryItems({{"access_key", accessKey}, {"results", "texts"}, {"index1", "isbn"}, {"value1", number}});
    }
    url.setQuery(query);
    return url;
}

QString LookupEndpoints::issnSearchAddress(const QString& issn) const { return issnCatalogue + issn; }

QStringList CountryOrder(int languageOffset)
{
    static const QStringList countries = {QStringLiteral("de"), QStringLiteral("com"), QStringLiteral("fr"),
                                          QStringLiteral("es")};
    QStringList order;
    const int first = qBound(0, languageOffset / 1000, 3);
    for (int attempt = 0; attempt < 5; ++attempt)
        order << countries[(first + attempt) % 4];
    return order;
}
