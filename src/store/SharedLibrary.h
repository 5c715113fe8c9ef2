// A library on a PostgreSQL server: our schema there, the copy of a table into it, its load and the write of changes.
#pragma once

#include "store/PgConnection.h"
#include "store/Table.h"

#include <QList>
#include <QString>
#include <utility>
#include <vector>

// The version of our schema that this program writes and reads.
constexpr int SharedLibrarySchemaVersion = 1;

// True for a postgresql:// (or postgres://) address, which commands take where they take a database file.
bool IsSharedLibraryAddress(const QString& text);

// What a library holds beside its records: the abbreviations (name, value) in their order and the preamble.
struct SharedSideData {
    QList<std::pair<QString, QString>> abbreviations;
    QString preamble;
    bool operator==(const SharedSideData&) const = default;
};

class SharedLibrary {
public:
    // Connects; throws SharedLibraryError naming the server's reason (a refused login, no server there).
    explicit SharedLibrary(const QString& address);

    // Creates our schema in the server's database and copies the table's fields and records and the side data
    // into it, as one transaction. Throws SharedLibraryError, leaving the database as it was, when it already
    // holds a library or any statement fails.
    void share(const Table& table, const SharedSideData& side);

    // Replaces the table's fields and records by the library's, read in one query, and returns its side data.
    // Remembers each record's version for save(). Throws SharedLibraryError and leaves the table alone on failure.
    SharedSideData load(Table& table);

    // Writes what changed in the table since load() (records added, changed and deleted; changed records get the
    // next version) and the side data, as one transaction. A record another client changed or deleted since the
    // load is a conflict: nothing is written and SharedLibraryError says so. One save per load: the next save
    // needs a load before it.
    void save(const Table& table, const SharedSideData& side);

private:
    struct LoadedRecord {
        qint64 id;
        int version;
        QByteArray digest; // of its filled fields, to tell a changed record
    };

    void createSchema(const QList<FieldDef>& fields);
    void insertRecords(const Table& table, const std::vector<Bookmark>& records);
    void writeSideData(const SharedSideData& side);

    PgConnection connection_;
    QList<FieldDef> fields_;
    std::vector<LoadedRecord> loaded_; // by bookmark - 1
    bool loadedForSave_ = false;
};
