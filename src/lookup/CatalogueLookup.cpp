// Looking a number up in the catalogues in turn.
#include "lookup/CatalogueLookup.h"

#include "lookup/CatalogueProviders.h"
#include "lookup/Numbers.h"
#include "lookup/SafeXml.h"

namespace {
// The EAN that names the book looked up: a catalogue's answer may name another one.
QString LookedUpEan(const Table& table, NumberKind kind, const QString& number)
{
    if (kind == NumberKind::Ean)
        return number;
    if (kind == NumberKind::Isbn)
        return IsbnAsEan(number);
    // For an ISSN, the cover's EAN is the record's own EAN, read before ApplyAnswer overwrites the
    // record. An invalid one gives an empty number, and SaveCover then returns BadNumber.
    const QString recorded = CleanNumber(table.text(Field::EAN));
    return IsValidEan(recorded) ? recorded : QString();
}

// The catalogue's answer read by its reader, or why there is none.
std::pair<LookupAnswer, CatalogueFailure> Read(const QString& provider, const Fetched& fetched)
{
    if (!fetched.ok())
        return {{}, {provider, fetched.failure, fetched.detail}};
    // A failure is paired even with a found answer; ask keeps it only when no record was found. An
    // Unreadable outcome counts as Refused, any other as NotKnown.
    const LookupAnswer answer = FindProvider(provider)->read(fetched.bytes);
    const bool unreadable = answer.outcome == LookupAnswer::Outcome::Unreadable;
    return {answer, {provider, unreadable ? LookupFailure::Refused : LookupFailure::NotKnown}};
}
} // namespace

CatalogueLookup::CatalogueLookup(CatalogueClient& client, const LookupEndpoints& endpoints, Table& table,
                                 QObject* parent)
    : QObject(parent)
    , client_(client)
    , endpoints_(endpoints)
    , table_(table)
{}

void CatalogueLookup::start(NumberKind kind, const QString& number, int languageOffset, const QString& dataFolder)
{
    // Every start resets the state and clears a cancel left from an earlier lookup. The first step
    // is queued, so finished never arrives before start returns.
    kind_ = kind;
    number_ = number;
    dataFolder_ = dataFolder;
    countries_ = CountryOrder(languageOffset);
    providers_ = endpoints_.providersFor(kind, number);
    result_ = {};
    client_.clearCancel();
    QMetaObject::invokeMethod(this, &CatalogueLookup::askNextCatalogue, Qt::QueuedConnection);
}

void CatalogueLookup::askNextCatalogue()
{
    if (client_.cancelled())
        return end();
    if (providers_.isEmpty())
        return end();
    const QString provider = providers_.takeFirst();
    // The shop alone is asked once per country, through askShop.
    if (provider == Provider::Shop)
        return askShop(0);
    client_.announce(provider, 1);
    ask(provider, {}, [this] { askNextCatalogue(); });
}

void CatalogueLookup::askShop(int attempt)
{
    if (client_.cancelled())
        return end();
    client_.announce(Provider::Shop, attempt + 1);
    // attempt indexes countries_, so attempt 0 asks the first country in CountryOrder.
    ask(Provider::Shop, countries_[attempt], [this, attempt] {
        // After the last country, or on a cancel, the lookup moves on to the next catalogue.
        // askNextCatalogue then ends it if cancelled.
        if (attempt + 1 >= countries_.size() || client_.cancelled())
            return askNextCatalogue();
        // The failure just recorded is removed whenever another attempt follows. With five
        // countries, the first four failures are dropped and only the fifth is kept.
        result_.failures.removeLast(); // only the shop's last attempt is told
        // The pause ends at once on a cancel; askShop then sees the cancel and ends the lookup.
        client_.pause(1000, this, [this, attempt] { askShop(attempt + 1); });
    });
}

// Reads the catalogue's answer; a record goes on to the cover, anything else to otherwise.
void CatalogueLookup::ask(const QString& provider, const QString& country, const std::function<void()>& otherwise)
{
    client_.fetch(endpoints_.request(provider, number_, country), MaxAnswerBytes, this,
                  [this, provider, otherwise](const Fetched& fetched) {
                      const auto [answer, failure] = Read(provider, fetched);
                      // The answer is stored even when it has no record, so result_.answer holds
                      // the last answer read.
                      result_.answer = answer;
                      if (!result_.found()) {
                          result_.failures << failure;
                          return otherwise();
                      }
                      result_.provider = provider;
                      // The cover number comes from the number looked up, never from the answer.
                      result_.coverNumber = LookedUpEan(table_, kind_, number_);
                      fetchCover();
                  });
}

// The picture of the cover the answer names is fetched before the record changes, so that a cancel leaves it as it
// was.
void CatalogueLookup::fetchCover()
{
    const QString address = result_.answer.coverUrl;
    // With no cover named, cover stays unset, as start reset it, and the record is written at
    // once.
    if (address.isEmpty())
        return writeRecord(std::nullopt);
    const QUrl url(address);
    // Addresses that are not http or https are refused without being fetched, and the record is
    // still written.
    if (url.scheme() != u"http" && url.scheme() != u"https") {
        result_.cover = CoverSaving::Failed;
        result_.coverFailure = CatalogueFailure{result_.provider, LookupFailure::Refused};
        return writeRecord(std::nullopt);
    }
    client_.fetch(url, MaxCoverBytes, this, [this](const Fetched& picture) {
        if (picture.ok())
            return writeRecord(picture.bytes);
        result_.cover = CoverSaving::Failed;
        // A 404 or 410 marks the cover as Failed but records no coverFailure, because the
        // catalogue simply has no picture.
        const bool none = picture.failure == LookupFailure::HttpError
                          && (picture.detail == 404 || picture.detail == 410); // the catalogue has no picture
        if (!none)
            result_.coverFailure = CatalogueFailure{result_.provider, picture.failure, picture.detail};
        writeRecord(std::nullopt);
    });
}

void CatalogueLookup::writeRecord(const std::optional<QByteArray>& picture)
{
    // A cancel during the cover fetch ends here, before the table is touched.
    if (client_.cancelled())
        return end();
    result_.changed = ApplyAnswer(table_, result_.answer, result_.coverNumber);
    if (picture) {
        result_.cover = SaveCover(*picture, dataFolder_, result_.coverNumber);
        // A picture that does not decode is reported as Refused; BadNumber and NotWritten show
        // only in cover.
        if (result_.cover == CoverSaving::NotAPicture)
            result_.coverFailure = CatalogueFailure{result_.provider, LookupFailure::Refused};
    }
    end();
}

void CatalogueLookup::end()
{
    // On a cancel the whole result is replaced, so no answer, failures or cover from before the
    // cancel reach the listener.
    if (client_.cancelled()) {
        result_ = {};
        result_.cancelled = true;
    }
    emit finished(result_);
}
