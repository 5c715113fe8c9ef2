// The BibTeX abbreviations (@string items) kept in strings.qvs, the lookup by name and the picked abbreviation.
#pragma once

#include <QList>
#include <QString>
#include <optional>

struct Abbreviation {
    QString name;
    QString value;
    bool operator==(const Abbreviation&) const = default;
};

// The text the abbreviations editor leaves when the user picks a row; its caller reads and clears it.
extern QString PickedAbbreviation;

// DataFolder + "strings.qvs".
QString StringsFilePath();

// The rows strings.qvs is to hold, when an import of this run changed them: they are saved with the database, whose
// new records they belong to, and reset when those records are dropped.
extern std::optional<QList<Abbreviation>> UnsavedAbbreviations;
// The abbreviations in use: the unsaved rows when there are, otherwise those of strings.qvs in dataFolder (*ok as
// ReadStringsFile).
QList<Abbreviation> CurrentAbbreviations(const QString& dataFolder, bool* ok = nullptr);

// One row of the file: the name before the first "=", the value after it; a line without "=" gives an empty row.
Abbreviation SplitAbbreviationLine(const QString& line);
// One row per line, in file order; empty (and *ok false) when the file cannot be read.
QList<Abbreviation> ReadStringsFile(const QString& path, bool* ok = nullptr);
// The file's bytes: one name=value line per row, in list order.
QByteArray StringsFileBytes(const QList<Abbreviation>& items);
// Replaces the file by one name=value line per row, in list order; false when it cannot be written.
bool WriteStringsFile(const QString& path, const QList<Abbreviation>& items);

// Each added row replaces the row of the same name (compared as the export compares names, with case) or, when
// there is none, is appended; the rows keep their order.
void MergeAbbreviations(QList<Abbreviation>& rows, const QList<Abbreviation>& added);
// The file's rows (none when it does not exist yet) with the added rows merged in; nothing when it exists but
// cannot be read, so that it is never replaced by the new rows alone.
std::optional<QList<Abbreviation>> MergedStringsFile(const QString& path, const QList<Abbreviation>& added);
// Merges the rows into the file (which may not exist yet); false when it cannot be written.
bool MergeStringsFile(const QString& path, const QList<Abbreviation>& added);

// Sorts the rows by their whole line "name=value", ignoring case.
void SortAbbreviations(QList<Abbreviation>& items);

// The position of the first row whose name equals the name, ignoring case; -1 when there is none.
qsizetype IndexOfAbbreviation(const QList<Abbreviation>& items, const QString& name);
// The value of that row; empty when there is none.
QString LookupAbbreviation(const QList<Abbreviation>& items, const QString& name);
