// The texts of a lookup's failures.
#include "lookup/LookupReport.h"

#include "store/Catalog.h"

namespace {
// Timeouts and HTTP errors add their detail to the text. None and NotKnown, like any reason
// without a text of its own, fall through to text 865.
QString FailureLine(const QString& who, const CatalogueFailure& failure)
{
    switch (failure.reason) {
    case LookupFailure::TimedOut:
        return CatalogText(860).arg(who).arg(failure.detail);
    case LookupFailure::Unreachable:
        return CatalogText(861).arg(who);
    case LookupFailure::HttpError:
        return CatalogText(862).arg(who).arg(failure.detail);
    case LookupFailure::TooLarge:
        return CatalogText(863).arg(who);
    case LookupFailure::Refused:
        return CatalogText(864).arg(who);
    case LookupFailure::Cancelled:
        return CatalogText(868).arg(who);
    case LookupFailure::None:
    case LookupFailure::NotKnown:
        break;
    }
    return CatalogText(865).arg(who);
}
} // namespace

QStringList FailureLines(const LookupResult& result)
{
    QStringList lines;
    for (const CatalogueFailure& failure : result.failures)
        lines << FailureLine(failure.provider, failure);
    // The cover's failure is named by text 866 wrapped around the provider.
    if (result.coverFailure)
        lines << FailureLine(CatalogText(866).arg(result.provider), *result.coverFailure);
    return lines;
}

// NotKnown gets text 879 with only the identifier. Any other reason gets the same line as a
// catalogue, with the identifier as its name.
QStringList IdentifierFailureLines(const QList<CatalogueFailure>& failures)
{
    QStringList lines;
    for (const CatalogueFailure& failure : failures)
        lines << (failure.reason == LookupFailure::NotKnown ? CatalogText(879).arg(failure.provider)
                                                            : FailureLine(failure.provider, failure));
    return lines;
}
