// Looking a number up in the catalogues in turn, writing the first record found and fetching its cover.
#pragma once

#include "lookup/Covers.h"
#include "lookup/LookupAnswer.h"
#include "lookup/LookupSettings.h"

#include <optional>

class CatalogueClient;

// Why a catalogue had no record for the number, or why the record's cover was not taken.
enum class LookupFailure { TimedOut, Unreachable, HttpError, TooLarge, Refused, NotKnown };

struct CatalogueFailure {
    QString provider;
    LookupFailure reason = LookupFailure::NotKnown;
    int detail = 0; // the seconds waited, or the HTTP status
};

struct LookupResult {
    LookupAnswer answer; // the record found; otherwise the last answer read
    QString provider;    // the catalogue that had the record
    QList<int> changed;  // fields whose values the record's were replaced by
    std::optional<CoverSaving> cover; // when the record named a cover picture
    QString coverNumber; // the EAN the cover is saved under: the number looked up, never one from the answer
    QList<CatalogueFailure> failures; // the catalogues asked in vain, in order (the shop's last attempt)
    std::optional<CatalogueFailure> coverFailure; // the cover named could not be had or was refused
    bool cancelled = false; // the user ended the lookup: the record is as it was

    bool found() const { return answer.found(); }
};

// Asks the catalogues for the cleaned number one after the other until one has a record. The shop is asked up to
// five times, in the countries of CountryOrder, with a pause of a second between two attempts; every other
// catalogue once; the client announces each request. A cancel through the client ends it with the record as it
// was. The record is written into the table's current record and posted; a cover picture it names
// (http or https only) is saved in the data folder under the EAN of the number looked up (an ISBN's EAN; for an
// ISSN the record's EAN from before the answer).
LookupResult LookUpNumber(CatalogueClient& client, const LookupEndpoints& endpoints, Table& table, NumberKind kind,
                          const QString& number, int languageOffset, const QString& dataFolder);
