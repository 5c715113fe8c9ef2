// quorvel-cli add-doi and add-arxiv: new records from DOIs or arXiv ids.
#pragma once

#include "lookup/Identifiers.h"

#include <QStringList>
#include <QTextStream>

class DataModule;

// The identifiers of the arguments, each cleaned; the reason when one of them is not of the kind.
QString ParseIdentifiers(IdentifierKind kind, const QStringList& texts, QList<Identifier>* identifiers);

// Fetches a record for every identifier and appends them all, or none when one of them could not be had; prints
// the new keys, one a line. Returns the failures to report, one a line; empty when the records were added.
QString AddRecordsByIdentifier(DataModule& module, const QList<Identifier>& identifiers, QTextStream& out);
