// Looking a number up in the catalogues in turn.
#include "lookup/CatalogueLookup.h"

#include "lookup/CatalogueClient.h"
#include "lookup/MarcAnswer.h"
#include "lookup/Numbers.h"
#include "lookup/OpenLibraryAnswer.h"
#include "lookup/SafeXml.h"
#include "lookup/ShopAnswers.h"

namespace {
LookupAnswer Ask(CatalogueClient& client, const LookupEndpoints& endpoints, const QString& provider,
                 const QString& number, const QString& country = {})
{
    const std::optional<QByteArray> bytes = client.fetch(endpoints.request(provider, number, country), MaxAnswerBytes);
    if (!bytes)
        return {};
    if (provider == Provider::OpenLibrary)
        return ReadOpenLibraryAnswer(*bytes);
    if (provider == Provider::NationalLibrary)
        return ReadMarcAnswer(*bytes);
    if (provider == Provider::Shop)
        return ReadItemAnswer(*bytes);
    return ReadBooksAnswer(*bytes);
}

LookupAnswer AskShop(CatalogueClient& client, const LookupEndpoints& endpoints, const QString& ean, int languageOffset)
{
    LookupAnswer answer;
    const QStringList countries = CountryOrder(languageOffset);
    for (qsizetype attempt = 0; attempt < countries.size() && !answer.found(); ++attempt) {
        if (attempt > 0)
            client.pause(1000);
        answer = Ask(client, endpoints, Provider::Shop, ean, countries[attempt]);
    }
    return answer;
}

// The EAN that names the book looked up: a catalogue's answer may name another one.
QString LookedUpEan(const Table& table, NumberKind kind, const QString& number)
{
    if (kind == NumberKind::Ean)
        return number;
    if (kind == NumberKind::Isbn)
        return IsbnAsEan(number);
    const QString recorded = CleanNumber(table.text(Field::EAN));
    return IsValidEan(recorded) ? recorded : QString();
}

CoverSaving FetchCover(CatalogueClient& client, const QUrl& address, const QString& dataFolder, const QString& ean)
{
    if (address.scheme() != u"http" && address.scheme() != u"https")
        return CoverSaving::Failed;
    const std::optional<QByteArray> picture = client.fetch(address, MaxCoverBytes);
    return picture ? SaveCover(*picture, dataFolder, ean) : CoverSaving::Failed;
}
} // namespace

LookupResult LookUpNumber(CatalogueClient& client, const LookupEndpoints& endpoints, Table& table, NumberKind kind,
                          const QString& number, int languageOffset, const QString& dataFolder)
{
    LookupResult result;
    for (const QString& provider : endpoints.providersFor(kind, number)) {
        result.answer = provider == Provider::Shop ? AskShop(client, endpoints, number, languageOffset)
                                                   : Ask(client, endpoints, provider, number);
        if (result.found()) {
            result.provider = provider;
            break;
        }
    }
    if (!result.found())
        return result;
    result.coverNumber = LookedUpEan(table, kind, number);
    result.changed = ApplyAnswer(table, result.answer, result.coverNumber);
    if (!result.answer.coverUrl.isEmpty())
        result.cover = FetchCover(client, QUrl(result.answer.coverUrl), dataFolder, result.coverNumber);
    return result;
}
