// The table of the catalogues a lookup may ask.
#include "lookup/CatalogueProviders.h"

#include "lookup/MarcAnswer.h"
#include "lookup/OpenLibraryAnswer.h"
#include "lookup/ShopAnswers.h"

const QList<CatalogueProvider>& CatalogueProviders()
{
    using Query = QList<std::pair<QString, QString>>;
    // The list is built once, on the first call, and its order is the default provider order.
    // FindProvider returns pointers into it that stay valid for the rest of the program.
    static const QList<CatalogueProvider> providers = {
        {Provider::OpenLibrary, &LookupEndpoints::openLibrary, [](NumberKind, bool book) { return book; },
         [](const LookupEndpoints&, const QString& number, const QString&) {
             QUrlQuery query;
             // Open Library is asked only for books. The number goes into bibkeys with the "ISBN:"
             // prefix, for example "ISBN:9783161484100".
             query.setQueryItems(Query{{"bibkeys", "ISBN:" + number}, {"format", "json"}, {"jscmd", "data"}});
             return query;
         },
         ReadOpenLibraryAnswer},
        {Provider::NationalLibrary, &LookupEndpoints::nationalLibrary, [](NumberKind, bool) { return true; },
         [](const LookupEndpoints&, const QString& number, const QString&) {
             QUrlQuery query;
             // The national library takes every kind of number. The query asks for one record in
             // MARC21-xml, matched on num=.
             query.setQueryItems(Query{{"version", "1.1"},
                                       {"operation", "searchRetrieve"},
                                       {"query", "num=" + number},
                                       {"recordSchema", "MARC21-xml"},
                                       {"maximumRecords", "1"}});
             return query;
         },
         ReadMarcAnswer},
        {Provider::Shop, &LookupEndpoints::shop, [](NumberKind kind, bool) { return kind == NumberKind::Ean; },
         [](const LookupEndpoints&, const QString& number, const QString& country) {
             QUrlQuery query;
             query.setQueryItems(Query{{"ean", number}, {"country", country}});
             return query;
         },
         ReadItemAnswer},
        {Provider::IsbnDatabase, &LookupEndpoints::isbnDatabase,
         [](NumberKind kind, bool) { return kind == NumberKind::Isbn; },
         [](const LookupEndpoints& endpoints, const QString& number, const QString&) {
             QUrlQuery query;
             query.setQueryItems(Query{
                 {"access_key", endpoints.accessKey}, {"results", "texts"}, {"index1", "isbn"}, {"value1", number}});
             return query;
         },
         ReadBooksAnswer},
    };
    return providers;
}

const CatalogueProvider* FindProvider(QStringView name)
{
    // The search is linear and matches the name exactly.
    for (const CatalogueProvider& provider : CatalogueProviders())
        if (provider.name == name)
            return &provider;
    return nullptr;
}
