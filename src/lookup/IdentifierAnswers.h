// Reading the answers for a DOI (the resolver's CSL JSON) and for an arXiv id (the API's Atom feed) into a record.
#pragma once

#include "exchange/ForeignRecords.h"
#include "lookup/LookupAnswer.h"

#include <QByteArray>

// A record read from an answer, without a key: the key is made when it is taken into the table.
struct IdentifiedAnswer {
    LookupAnswer::Outcome outcome = LookupAnswer::Outcome::Unreadable;
    ForeignRecord record;

    bool found() const { return outcome == LookupAnswer::Outcome::Found; }
};

// One CSL JSON item, as the resolver answers for Crossref, DataCite and the other agencies. The DOI asked for is
// kept when the item names none; JATS markup of the abstract becomes rich text; control characters are dropped.
IdentifiedAnswer ReadDoiAnswer(const QByteArray& answer, const QString& doi);
// The feed's first entry: authors, title, year and month published, abstract, the abstract page's address, arXiv's
// DOI for the id, and "arXiv:<id> [<primary category>]" as the note. An error entry or none is not found.
IdentifiedAnswer ReadArxivAnswer(const QByteArray& answer, const QString& id);

// JATS (or HTML) markup of an abstract as the markup the rich text is made from: paragraphs, italics, bold.
QString JatsToMarkup(const QString& jats);
