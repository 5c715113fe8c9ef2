// Fetching records by DOI and arXiv id.
#include "lookup/IdentifierLookup.h"

#include "lookup/SafeXml.h"

IdentifierLookup::IdentifierLookup(CatalogueClient& client, const LookupEndpoints& endpoints, QObject* parent)
    : QObject(parent)
    , client_(client)
    , endpoints_(endpoints)
{}

// A new start replaces whatever was pending and collected. askNext is queued, so finished is never
// emitted from within start, not even for an empty list.
void IdentifierLookup::start(const QList<Identifier>& identifiers)
{
    pending_ = identifiers;
    result_ = {};
    client_.clearCancel();
    QMetaObject::invokeMethod(this, &IdentifierLookup::askNext, Qt::QueuedConnection);
}

void IdentifierLookup::askNext()
{
    // A cancel drops the records already collected; the result only says it was cancelled.
    if (client_.cancelled()) {
        result_ = {};
        result_.cancelled = true;
    }
    if (pending_.isEmpty() || result_.cancelled) {
        emit finished(result_);
        return;
    }
    const Identifier identifier = pending_.takeFirst();
    const bool doi = identifier.kind == IdentifierKind::Doi;
    client_.announce(identifier.id, 1);
    client_.fetch(
        doi ? endpoints_.doiRequest(identifier.id) : endpoints_.arxivRequest(identifier.id), MaxAnswerBytes, this,
        [this, identifier, doi](const Fetched& fetched) {
            // The failure starts with the fetch's own reason and detail. It is changed below for
            // an answer that could not be read (Refused) and for an identifier the service does
            // not know (NotKnown).
            CatalogueFailure failure{identifier.id, fetched.failure, fetched.detail};
            if (fetched.ok()) {
                const IdentifiedAnswer answer =
                    doi ? ReadDoiAnswer(fetched.bytes, identifier.id) : ReadArxivAnswer(fetched.bytes, identifier.id);
                if (answer.found()) {
                    result_.records << answer.record;
                    // The next request is made only from this callback, so the identifiers are
                    // asked one at a time and in order.
                    return askNext();
                }
                failure.reason = answer.outcome == LookupAnswer::Outcome::Unreadable ? LookupFailure::Refused
                                                                                     : LookupFailure::NotKnown;
            } else if (fetched.failure == LookupFailure::HttpError
                       && (fetched.detail == 404 || fetched.detail == 410)) {
                failure.reason = LookupFailure::NotKnown; // the resolver's way of saying it has no such DOI
            }
            result_.failures << failure;
            askNext();
        },
        doi ? QByteArray(CslJsonMediaType) : QByteArray());
}
