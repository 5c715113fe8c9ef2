// Records read from another program's format, taken into the table as one step, and the pieces their writers share.
#pragma once

#include "platform/Progress.h"
#include "store/ImportResult.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

class DataModule;
class Table;

// One record as a reader found it: BibTeX field names (upper case) and values; a key only when the file named one.
struct ForeignRecord {
    QString key;
    QString entryType; // BibTeX's lower-case word: "article", "book" ...
    QList<std::pair<QString, QString>> fields;
    QStringList ignored; // names of what the reader had no field for
    // Values under names the reader knows no field for (a RIS tag such as "M1"), kept when the import keeps them.
    QList<std::pair<QString, QString>> unknown;
    // The value of the first field of that name; empty when there is none.
    QString value(const QString& bibName) const;
    // Adds the field unless the record has it already; a second, different value is named as ignored.
    void set(const QString& bibName, const QString& value, const QString& nameWhenIgnored);
};

// What a reader gives back: the records, or why the file cannot be read (and where).
struct ForeignReadResult {
    QList<ForeignRecord> records;
    QString problem; // empty when the file was read
    int line = 0;
    bool cancelled = false;
};

// The status line while a file of the format ("RIS") is read in or written.
QString ImportingStatus(const QString& format);
QString ExportingStatus(const QString& format);

// Reads the file's bytes as text (a byte-order mark, UTF-8 or Windows-1252), naming the lines with stray bytes.
// False, with the reason in result.message, when the file cannot be read.
bool ReadForeignFile(const QString& path, QString* text, QList<int>* strayByteLines, ImportResult& result);

// Appends every record to the table, or none: a file that cannot be read or an import that is cancelled leaves the
// table as it was. A record without a key gets one made of its first author's surname and its year, unique in the
// table; a key the table holds already becomes a "DUPLIKAT" key. Fields the table does not have are named in the
// summary, or, when keepUnknown, become optional fields first (named in lower case; a name that cannot be a
// field's stays named); when the table cannot take that many more, nothing is taken in and the result says why.
ImportResult TakeInForeignRecords(DataModule& module, const QString& path, const ForeignReadResult& read,
                                  const QList<int>& strayByteLines, bool keepUnknown = false);

// The persons of an author or editor field as text, each as its surname and first names.
struct PersonName {
    QString family;
    QString given;
};
QList<PersonName> PersonNames(const QString& authors);

// The year's four digits, past commands that only sort; the rendered text when it has none.
QString PublishedYear(const QString& year);
// The month's number (1-12, 0 when unknown) of a stored month: "jul", "July", "7".
int MonthNumber(const QString& month);
QString MonthName(int number); // "jan" ... "dec"; empty for 0

// The table's visible records in order, with their field values rendered as text (the key and URL as stored), the
// year as PublishedYear, the DUMMY field as the entry type; what the writers of other programs' formats walk through.
void VisitRecordsAsText(const Table& table, const QStringList& bibFieldNames, const Progress& progress,
                        const std::function<void(const QMap<QString, QString>& fields)>& visit);
