// Looking a number up in the catalogues in turn, writing the first record found and fetching its cover.
#pragma once

#include "lookup/CatalogueClient.h"
#include "lookup/Covers.h"
#include "lookup/LookupAnswer.h"
#include "lookup/LookupSettings.h"

#include <QObject>
#include <optional>

struct CatalogueFailure {
    QString provider;
    LookupFailure reason = LookupFailure::NotKnown;
    int detail = 0; // the seconds waited, or the HTTP status
};

struct LookupResult {
    LookupAnswer answer;              // the record found; otherwise the last answer read
    QString provider;                 // the catalogue that had the record
    QList<int> changed;               // fields whose values the record's were replaced by
    std::optional<CoverSaving> cover; // when the record named a cover picture
    QString coverNumber; // the EAN the cover is saved under: the number looked up, never one from the answer
    QList<CatalogueFailure> failures;             // the catalogues asked in vain, in order (the shop's last attempt)
    std::optional<CatalogueFailure> coverFailure; // the cover named could not be had or was refused
    bool cancelled = false;                       // the user ended the lookup: the record is as it was

    bool found() const { return answer.found(); }
};

// Asks the catalogues for the cleaned number one after the other until one has a record. The shop is asked up to
// five times, in the countries of CountryOrder, with a pause of a second between two attempts; every other
// catalogue once; the client announces each request. A cancel through the client ends it with the record as it
// was. The record is written into the table's current record and posted; a cover picture it names
// (http or https only) is saved in the data folder under the EAN of the number looked up (an ISBN's EAN; for an
// ISSN the record's EAN from before the answer). Nothing waits: each step goes on when its answer arrives, and
// finished tells the result. The client and the table must outlive the lookup.
class CatalogueLookup : public QObject {
    Q_OBJECT
public:
    CatalogueLookup(CatalogueClient& client, const LookupEndpoints& endpoints, Table& table, QObject* parent = nullptr);

    // Starts the lookup and returns at once; finished follows once.
    void start(NumberKind kind, const QString& number, int languageOffset, const QString& dataFolder);

signals:
    void finished(const LookupResult& result);

private:
    void askNextCatalogue();
    void askShop(int attempt);
    void ask(const QString& provider, const QString& country, const std::function<void()>& otherwise);
    void fetchCover();
    void writeRecord(const std::optional<QByteArray>& picture);
    void end();

    CatalogueClient& client_;
    LookupEndpoints endpoints_;
    Table& table_;
    NumberKind kind_ = NumberKind::Isbn;
    QString number_;
    QStringList providers_; // still to be asked
    QStringList countries_; // the shop's
    QString dataFolder_;
    LookupResult result_;
};
