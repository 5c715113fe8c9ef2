// Saying in the interface language why a lookup found nothing or took no cover.
#pragma once

#include "lookup/CatalogueLookup.h"

#include <QStringList>

// One line a catalogue asked without a record ("Shop: timed out after 10 s."), then the cover's when it was not
// taken.
QStringList FailureLines(const LookupResult& result);
// One line per identifier without a record ("10.1000/xyz: not found.").
QStringList IdentifierFailureLines(const QList<CatalogueFailure>& failures);
