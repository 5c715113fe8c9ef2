// quorvel-cli cite-into and bibliography-into: citations and bibliographies written into a document by a headless
// office.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class Table;

// Appends each key's citation, marked with its bookmark, as a paragraph of its own at the end of the document (a new
// one when the file does not exist) and saves it; an error text, empty when done.
QString CiteInto(Table& table, const QString& document, const QStringList& keys);

struct BibliographyIntoOptions {
    QString document;
    QString database;
    QString style; // empty: settings.dat of the data folder, else the default style
    bool firstNames = false;
};

// "DOC DB [--style FILE.dat] [--first-names]"; nothing when the arguments are not that.
std::optional<BibliographyIntoOptions> ParseBibliographyIntoOptions(const QStringList& args);
// Appends the bibliography of the records the document cites after the style file and saves the document: as Word
// writes it for .docx and .doc, as Writer does for .odt. An error text, empty when done.
QString BibliographyInto(const Table& table, const QString& stylePath, const BibliographyIntoOptions& options);
