// The lookups' catalogues and addresses from the settings file.
#include "lookup/LookupSettings.h"

#include "lookup/CatalogueProviders.h"
#include "platform/IniFile.h"

#include <QUrlQuery>

namespace {
const QString Section = QStringLiteral("Lookup");
}

// The default for Providers is every known catalogue in its registry order. The configured list
// keeps only known names, in the registry's spelling, each once: "shop, openlibrary,Shop,Foo"
// gives Shop, OpenLibrary.
LookupEndpoints LookupEndpoints::Read(const IniFile& settings)
{
    const auto value = [&](const char* key, const QString& fallback = {}) {
        return settings.readString(Section, QString::fromLatin1(key), fallback);
    };
    LookupEndpoints endpoints;
    QStringList order;
    for (const CatalogueProvider& provider : CatalogueProviders())
        order << provider.name;
    // Names are matched without regard to case; unknown and repeated ones are passed over.
    for (const QString& name : value("Providers", order.join(u',')).split(u',', Qt::SkipEmptyParts))
        for (const QString& known : order)
            if (name.trimmed().compare(known, Qt::CaseInsensitive) == 0 && !endpoints.providers.contains(known))
                endpoints.providers << known;
    endpoints.openLibrary = value("OpenLibrary", QStringLiteral("https://openlibrary.org/api/books"));
    endpoints.nationalLibrary = value("NationalLibrary", QStringLiteral("https://services.dnb.de/sru/dnb"));
    // Shop and IsbnDatabase default to empty, so providersFor passes them over until an address is
    // set.
    endpoints.shop = value("Shop");
    endpoints.isbnDatabase = value("IsbnDatabase");
    endpoints.accessKey = value("AccessKey", QStringLiteral("QZ7LMN3P"));
    endpoints.issnCatalogue =
        value("IssnCatalogue", QStringLiteral("https://portal.dnb.de/opac.htm?method=simpleSearch&query="));
    endpoints.doiResolver = value("DoiResolver", QStringLiteral("https://doi.org/"));
    endpoints.arxiv = value("Arxiv", QStringLiteral("https://export.arxiv.org/api/query"));
    return endpoints;
}

QStringList LookupEndpoints::providersFor(NumberKind kind, const QString& number) const
{
    // A number counts as a book when it is an ISBN, or when it starts with 978 or 979. Then a
    // catalogue is asked only if it is known, has an address and takes that kind, in the order of
    // the providers setting.
    const bool book = kind == NumberKind::Isbn || number.startsWith(u"978") || number.startsWith(u"979");
    QStringList asked;
    for (const QString& name : providers)
        if (const CatalogueProvider* provider = FindProvider(name);
            provider && !(this->*provider->address).isEmpty() && provider->takes(kind, book))
            asked << name;
    return asked;
}

QUrl LookupEndpoints::request(const QString& provider, const QString& number, const QString& country) const
{
    const CatalogueProvider* catalogue = FindProvider(provider);
    // An unknown provider yields an empty address.
    if (!catalogue)
        return {};
    QUrl url(this->*catalogue->address);
    // The catalogue's query replaces any query in the configured address.
    url.setQuery(catalogue->query(*this, number, country));
    return url;
}

QString LookupEndpoints::issnSearchAddress(const QString& issn) const
{
    // The ISSN is appended as it is, without encoding.
    return issnCatalogue + issn;
}

QUrl LookupEndpoints::doiRequest(const QString& doi) const
{
    const QString base = doiResolver.endsWith(u'/') ? doiResolver : doiResolver + u'/';
    return QUrl(base + QString::fromLatin1(QUrl::toPercentEncoding(doi, "/")), QUrl::StrictMode);
}

QUrl LookupEndpoints::arxivRequest(const QString& id) const
{
    // The id is sent as the item id_list, which replaces any query in the configured address.
    QUrl url(arxiv);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("id_list"), id);
    url.setQuery(query);
    return url;
}

QStringList CountryOrder(int languageOffset)
{
    static const QStringList countries = {QStringLiteral("de"), QStringLiteral("com"), QStringLiteral("fr"),
                                          QStringLiteral("es")};
    QStringList order;
    // The language offset divided by 1000 picks the first country, clamped to 0–3. Five entries
    // wrap around, so the first country comes again at the end: 2000 gives fr, es, de, com, fr,
    // and a negative offset gives de, com, fr, es, de.
    const int first = qBound(0, languageOffset / 1000, 3);
    for (int attempt = 0; attempt < 5; ++attempt)
        order << countries[(first + attempt) % 4];
    return order;
}
