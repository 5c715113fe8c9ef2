// The 45 standard fields of a reference: names, types, sizes and BibTeX names, in field-number order.
#pragma once

#include <QString>
#include <QStringList>
#include <array>

enum class FieldType { Text, Date };

struct StandardField {
    const char* name;
    FieldType type;
    int size; // characters; 0 for dates
    const char* bibName;
};

constexpr int StandardFieldCount = 45;
constexpr int FirstOptionalField = 45;
constexpr int FieldTitleBase = 901; // catalogue number of field n's title is FieldTitleBase + n

extern const std::array<StandardField, StandardFieldCount> StandardFields;

// Field numbers that code addresses by position.
namespace Field {
enum : int {
    Kuerzel = 0,
    Autor = 1,
    Titel = 2,
    Jahr = 3,
    Buchtitel = 4,
    Typ = 5,
    Zeitschrift = 6,
    Seiten = 7,
    Volumen = 8,
    Nummer = 9,
    Abstrakt = 10,
    Anmerkung = 11,
    Monat = 12,
    Kreuzreferenz = 13,
    Ablagecode = 14,
    URL = 15,
    Verlag = 16,
    Ort = 17,
    Herausgeber = 18,
    Auflage = 19,
    ArtVeroeff = 20,
    Sprache = 21,
    Serie = 22,
    Hochschule = 23,
    Organisation = 24,
    Kapitel = 25,
    Art = 26,
    Notiz = 27,
    Institution = 28,
    Kurztitel = 29,
    Kurzautor = 30,
    Geschlecht = 31,
    Titelzusatz = 32,
    Wiezitiert = 33,
    ISBN = 34,
    ISSN = 35,
    EAN = 36,
    Textausgabe = 37,
    SAusgabe = 38,
    Buchtitelzusatz = 39,
    Preis = 40,
    Erworben = 41,
    Erwerbsdatum = 42,
    Schlagworte = 43,
    Datum = 44
};
}

// The values the language field offers, in order: the editor's language box, and what a catalogue's
// language is matched against.
QStringList LanguageEntries();
