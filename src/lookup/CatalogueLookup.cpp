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
        client.announce(Provider::Shop, int(attempt) + 1);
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

// The picture of the cover the answer names, fetched before the record changes so that a cancel leaves it as it was.
std::optional<QByteArray> FetchCover(CatalogueClient& client, const QString& address, LookupResult& result)
{
    if (address.isEmpty())
        return std::nullopt;
    const QUrl url(address);
    if (url.scheme() != u"http" && url.scheme() != u"https") {
        result.cover = CoverSaving::Failed;
        result.coverFailure = CatalogueFailure{result.provider, LookupFailure::Refused};
        return std::nullopt;
    }
    const Fetched picture = client.fetch(url, MaxCoverBytes);
    if (picture.failure == FetchFailure::None)
        return picture.bytes;
    result.cover = CoverSaving::Failed;
    const bool none = picture.httpStatus == 404 || picture.httpStatus == 410; // the catalogue has no picture
    if (!none)
        result.coverFailure = FetchFailed(client, result.provider, picture);
    return std::nullopt;
}

LookupResult Cancelled()
{
    LookupResult result;
    result.cancelled = true;
    return result;
}
} // namespace

LookupResult LookUpNumber(CatalogueClient& client, const LookupEndpoints& endpoints, Table& table, NumberKind kind,
                          const QString& number, int languageOffset, const QString& dataFolder)
{
    LookupResult result;
    client.clearCancel();
    for (const QString& provider : endpoints.providersFor(kind, number)) {
        if (provider != Provider::Shop)
            client.announce(provider, 1);
        const Asked asked = provider == Provider::Shop ? AskShop(client, endpoints, number, languageOffset)
                                                       : Ask(client, endpoints, provider, number);
        result.answer = asked.answer;
        if (result.found()) {
            result.provider = provider;
            break;
        }
        if (client.cancelled())
            return Cancelled();
        result.failures << asked.failure;
    }
    if (!result.found())
        return result;
    result.coverNumber = LookedUpEan(table, kind, number);
    const std::optional<QByteArray> picture = FetchCover(client, result.answer.coverUrl, result);
    if (client.cancelled())
        return Cancelled();
    result.changed = ApplyAnswer(table, result.answer, result.coverNumber);
    if (picture) {
        result.cover = SaveCover(*picture, dataFolder, result.coverNumber);
        if (result.cover == CoverSaving::NotAPicture)
            result.coverFailure = CatalogueFailure{result.provider, LookupFailure::Refused};
    }
    return result;
}
