// Fetching the records of DOIs and arXiv ids one after the other, each from its service.
#pragma once

#include "lookup/CatalogueClient.h"
#include "lookup/CatalogueLookup.h"
#include "lookup/IdentifierAnswers.h"
#include "lookup/Identifiers.h"
#include "lookup/LookupSettings.h"

#include <QObject>

struct IdentifierLookupResult {
    QList<ForeignRecord> records;     // one per identifier, in order, for the identifiers found
    QList<CatalogueFailure> failures; // the identifiers without a record (in provider), and why
    bool cancelled = false;

    bool complete() const { return failures.isEmpty() && !cancelled; }
};

// Asks the DOI resolver for each DOI (as CSL JSON) and arXiv for each arXiv id, in order, every one even after a
// failure, so that all failures are told at once; a cancel through the client ends it. Nothing waits: finished
// tells the result once. The client must outlive the lookup.
class IdentifierLookup : public QObject {
    Q_OBJECT
public:
    IdentifierLookup(CatalogueClient& client, const LookupEndpoints& endpoints, QObject* parent = nullptr);

    void start(const QList<Identifier>& identifiers);

signals:
    void finished(const IdentifierLookupResult& result);

private:
    void askNext();

    CatalogueClient& client_;
    LookupEndpoints endpoints_;
    QList<Identifier> pending_;
    IdentifierLookupResult result_;
};

// The DOI and arXiv request's media type.
inline constexpr char CslJsonMediaType[] = "application/vnd.citationstyles.csl+json";
