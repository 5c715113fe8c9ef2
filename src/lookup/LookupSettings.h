// Where the lookups ask: the catalogues in order and their addresses, from section "Lookup" of the settings file.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

class IniFile;

enum class NumberKind { Ean, Isbn, Issn };

// The catalogues a lookup may ask, by their names in the setting "Providers".
namespace Provider {
inline const QString OpenLibrary = QStringLiteral("OpenLibrary");
inline const QString NationalLibrary = QStringLiteral("NationalLibrary");
inline const QString Shop = QStringLiteral("Shop");                 // the item service by EAN and country
inline const QString IsbnDatabase = QStringLiteral("IsbnDatabase"); // the books database with its access key
} // namespace Provider

struct LookupEndpoints {
    QStringList providers;
    QString openLibrary;
    QString nationalLibrary;
    QString shop;         // empty: not configured, never asked
    QString isbnDatabase; // empty: not configured, never asked
    QString accessKey;
    QString issnCatalogue; // the catalogue search opened in the browser; the digits are appended
    QString doiResolver;   // answers a DOI appended to it with CSL JSON
    QString arxiv;         // the arXiv API's query address

    // Reads the section, writing nothing; a missing key has its default.
    static LookupEndpoints Read(const IniFile& settings);

    // The catalogues asked for a number of that kind, in order; a number is an ISBN, an EAN or an ISSN, cleaned.
    QStringList providersFor(NumberKind kind, const QString& number) const;
    // The request to a catalogue; the shop's needs the country.
    QUrl request(const QString& provider, const QString& number, const QString& country = {}) const;
    QString issnSearchAddress(const QString& issn) const;
    // The resolver's address of the DOI, its characters percent-encoded but the slashes.
    QUrl doiRequest(const QString& doi) const;
    QUrl arxivRequest(const QString& id) const;
};

// The five countries the shop is asked in turn: the interface language's first, then on in the order de, com,
// fr, es, de.
QStringList CountryOrder(int languageOffset);
