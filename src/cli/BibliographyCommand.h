// quorvel-cli bibliography: the HTML or RTF bibliography of every record, after a style file.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class Table;

struct BibliographyOptions {
    bool rtf = false;
    QString style; // empty: settings.dat of the data folder, else the default style
    bool firstNames = false;
    QString database;
    QString output;
};

// "--format html|rtf [--style FILE.dat] [--first-names] DB OUT"; nothing when the arguments are not that.
std::optional<BibliographyOptions> ParseBibliographyOptions(const QStringList& args);
// The style file the options name, or the one the bibliography window would start with; empty when there is none.
QString BibliographyStylePath(const BibliographyOptions& options);
// Writes the bibliography of the table's records in their order; an error text, empty when done.
QString WriteBibliography(const Table& table, const QString& stylePath, const BibliographyOptions& options);
