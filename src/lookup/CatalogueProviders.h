// The catalogues a lookup may ask: for each, its address in the settings, the numbers it takes, its request and the
// reader of its answers.
#pragma once

#include "lookup/LookupAnswer.h"
#include "lookup/LookupSettings.h"

#include <QByteArray>
#include <QList>
#include <QUrlQuery>

struct CatalogueProvider {
    QString name;                      // as in the setting "Providers"
    QString LookupEndpoints::*address; // empty: not configured, never asked
    // Whether the catalogue is asked for a number of that kind; book: an ISBN, or an EAN of a book.
    bool (*takes)(NumberKind kind, bool book);
    QUrlQuery (*query)(const LookupEndpoints& endpoints, const QString& number, const QString& country);
    LookupAnswer (*read)(const QByteArray& answer);
};

// Every catalogue, in the default order of the setting "Providers".
const QList<CatalogueProvider>& CatalogueProviders();
// The catalogue of that name, or null.
const CatalogueProvider* FindProvider(QStringView name);
