// The lookups' catalogues and addresses from the settings file.
#include "lookup/LookupSettings.h"

#include "lookup/CatalogueProviders.h"
#include "platform/IniFile.h"

namespace {
const QString Section = QStringLiteral("Lookup");
}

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
        if (const CatalogueProvider* provider = FindProvider(name);
            provider && !(this->*provider->address).isEmpty() && provider->takes(kind, book))
            asked << name;
    return asked;
}

QUrl LookupEndpoints::request(const QString& provider, const QString& number, const QString& country) const
{
    const CatalogueProvider* catalogue = FindProvider(provider);
    if (!catalogue)
        return {};
    QUrl url(this->*catalogue->address);
    url.setQuery(catalogue->query(*this, number, country));
    return url;
}

QString LookupEndpoints::issnSearchAddress(const QString& issn) const
{
    return issnCatalogue + issn;
}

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
