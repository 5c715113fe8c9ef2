// Looking a number up in the catalogues in turn.
#include "lookup/CatalogueLookup.h"

#include "lookup/CatalogueClient.h"
#include "lookup/MarcAnswer.h"
#include "lookup/Numbers.h"
#include "lookup/OpenLibraryAnswer.h"
#include "lookup/SafeXml.h"
#include "lookup/ShopAnswers.h"

namespace {
// A catalogue's answer and, when it holds no record, why not.
struct Asked {
    LookupAnswer answer;
    CatalogueFailure failure;
};

CatalogueFailure FetchFailed(const CatalogueClient& client, const QString& provider, const Fetched& fetched)
{
    switch (fetched.failure) {
    case FetchFailure::TimedOut:
        return {provider, LookupFailure::TimedOut, (client.timeout() + 999) / 1000};
    case FetchFailure::HttpError:
        return {provider, LookupFailure::HttpError, fetched.httpStatus};
    case FetchFailure::TooLarge:
        return {provider, LookupFailure::TooLarge};
    default:
        return {provider, LookupFailure::Unreachable};
    }
}

LookupAnswer ReadAnswer(const QString& provider, const QByteArray& bytes)
{
    if (provider == Provider::OpenLibrary)
        return ReadOpenLibraryAnswer(bytes);
    if (provider == Provider::NationalLibrary)
        return ReadMarcAnswer(bytes);
    if (provider == Provider::Shop)
        return ReadItemAnswer(bytes);
    return ReadBooksAnswer(bytes);
}

Asked Ask(CatalogueClient& client, const LookupEndpoints& endpoints, const QString& provider, const QString& number,
          const QString& country = {})
{
    const Fetched fetched = client.fetch(endpoints.request(provider, number, country), MaxAnswerBytes);
    if (fetched.failure != FetchFailure::None)
        return {{}, FetchFailed(client, provider, fetched)};
    const LookupAnswer answer = ReadAnswer(provider, fetched.bytes);
    const bool unreadable = answer.outcome == LookupAnswer::Outcome::Unreadable;
    return {answer, {provider, unreadable ? LookupFailure::Refused : LookupFailure::NotKnown}};
}

Asked AskShop(CatalogueClient& client, const LookupEndpoints& endpoints, const QString& ean, int languageOffset)
{
    Asked asked;
    const QStringList countries = CountryOrder(languageOffset);
    for (qsizetype attempt = 0; attempt < countries.size() && !asked.answer.found(); ++attempt) {
        if (attempt > 0)
            client.pause(1000);
        asked = Ask(client, endpoints, Provider::Shop, ean, countries[attempt]);
    }
    return asked;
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

void FetchCover(CatalogueClient& client, const QUrl& address, const QString& dataFolder, LookupResult& result)
{
    const CatalogueFailure refused{result.provider, LookupFailure::Refused};
    if (address.scheme() != u"http" && address.scheme() != u"https") {
        result.cover = CoverSaving::Failed;
        result.coverFailure = refused;
        return;
    }
    const Fetched picture = client.fetch(address, MaxCoverBytes);
    if (picture.failure != FetchFailure::None) {
        result.cover = CoverSaving::Failed;
        const bool none = picture.httpStatus == 404 || picture.httpStatus == 410; // the catalogue has no picture
        if (!none)
            result.coverFailure = FetchFailed(client, result.provider, picture);
        return;
    }
    result.cover = SaveCover(picture.bytes, dataFolder, result.coverNumber);
    if (result.cover == CoverSaving::NotAPicture)
        result.coverFailure = refused;
}
} // namespace

LookupResult LookUpNumber(CatalogueClient& client, const LookupEndpoints& endpoints, Table& table, NumberKind kind,
                          const QString& number, int languageOffset, const QString& dataFolder)
{
    LookupResult result;
    for (const QString& provider : endpoints.providersFor(kind, number)) {
        const Asked asked = provider == Provider::Shop ? AskShop(client, endpoints, number, languageOffset)
                                                       : Ask(client, endpoints, provider, number);
        result.answer = asked.answer;
        if (result.found()) {
            result.provider = provider;
            break;
        }
        result.failures << asked.failure;
    }
    if (!result.found())
        return result;
    result.coverNumber = LookedUpEan(table, kind, number);
    result.changed = ApplyAnswer(table, result.answer, result.coverNumber);
    if (!result.answer.coverUrl.isEmpty())
        FetchCover(client, QUrl(result.answer.coverUrl), dataFolder, result);
    return result;
}
