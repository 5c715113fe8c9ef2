// A library on a PostgreSQL server. Column names are our own (f0, f1, ...); every value travels as a parameter or
// in a binary COPY, never inside the SQL text.
#include "store/SharedLibrary.h"

#include <QHash>

namespace {
// Only the type name is recorded in quorvel.fields. The record columns themselves are all created
// as text.
const char* typeName(FieldType type)
{
    return type == FieldType::Date ? "date" : "text";
}

QString column(int field)
{
    // Field 3 gives "f3".
    return QStringLiteral("f%1").arg(field);
}

QString columnList(int fieldCount)
{
    // With 3 fields this gives "f0,f1,f2", which is the column order used by COPY and SELECT.
    QStringList columns;
    for (int field = 0; field < fieldCount; ++field)
        columns << column(field);
    return columns.join(u',');
}

// The record's values, one per field, an empty one as NULL.
QStringList recordValues(const Table& table, Bookmark record)
{
    // Unfilled fields stay null QStrings, which exec and copyIn send as SQL NULL.
    QStringList values(table.fieldCount(), QString());
    table.visitFilled(record, [&](int field, QStringView value) { values[field] = value.toString(); });
    return values;
}

// Two independent 64-bit hashes of the filled fields: enough to tell a changed record, and quick over 100,000.
QByteArray digestOf(const Table& table, Bookmark record)
{
    // Two differently seeded hashes are run side by side. Each step mixes in the field number and
    // the value's hash, seeded with the running hash, so both values and field positions count
    // toward the digest.
    size_t hashes[2] = {0x9e3779b97f4a7c15u, 0xc2b2ae3d27d4eb4fu};
    table.visitFilled(record, [&](int field, QStringView value) {
        for (size_t& hash : hashes)
            hash = qHashMulti(hash, field, qHash(value, hash));
    });
    // The digest is the raw bytes of the two size_t hashes.
    return QByteArray(reinterpret_cast<const char*>(hashes), sizeof hashes);
}

// Side data has no NULL: an empty text is one.
QString notNull(const QString& text)
{
    // The side tables' columns are NOT NULL, so a null text is stored as an empty one.
    return text.isNull() ? QStringLiteral("") : text;
}

QByteArray sql(const QString& text)
{
    // The libpq calls take UTF-8 bytes. Callers use constData() only within the same expression,
    // while the temporary is still alive.
    return text.toUtf8();
}
} // namespace

bool IsSharedLibraryAddress(const QString& text)
{
    // Both URI prefixes that libpq accepts are recognised.
    return text.startsWith(QLatin1String("postgresql://")) || text.startsWith(QLatin1String("postgres://"));
}

SharedLibrary::SharedLibrary(const QString& address)
    : connection_(address)
{}

void SharedLibrary::createSchema(const QList<FieldDef>& fields)
{
    // to_regclass returns NULL when the table does not exist, so a non-null value means a library
    // is already present.
    if (!connection_.exec("SELECT to_regclass('quorvel.schema_version')").isNull(0, 0))
        throw SharedLibraryError("the database already holds a Quorvel library");
    connection_.exec("CREATE SCHEMA quorvel");
    connection_.exec("CREATE TABLE quorvel.schema_version (version integer NOT NULL)");
    connection_.exec("INSERT INTO quorvel.schema_version VALUES ($1)", {QString::number(SharedLibrarySchemaVersion)});
    connection_.exec("CREATE TABLE quorvel.fields (position integer PRIMARY KEY, name text NOT NULL, "
                     "type text NOT NULL, size integer NOT NULL)");
    for (int field = 0; field < fields.size(); ++field)
        connection_.exec("INSERT INTO quorvel.fields VALUES ($1, $2, $3, $4)",
                         {QString::number(field), fields[field].name, QLatin1String(typeName(fields[field].type)),
                          QString::number(fields[field].size)});
    // id numbers the rows, and version starts at 1. save uses the version to detect changes made
    // by other clients.
    QString records = QStringLiteral("CREATE TABLE quorvel.records (id bigserial PRIMARY KEY, "
                                     "version integer NOT NULL DEFAULT 1");
    for (int field = 0; field < fields.size(); ++field)
        records += QStringLiteral(", %1 text").arg(column(field));
    // The closing parenthesis is added only after one text column per field has been appended.
    connection_.exec(sql(records + u')').constData());
    connection_.exec("CREATE TABLE quorvel.abbreviations (position integer PRIMARY KEY, name text NOT NULL, "
                     "value text NOT NULL)");
    connection_.exec("CREATE TABLE quorvel.preamble (text text NOT NULL)");
}

void SharedLibrary::insertRecords(const Table& table, const std::vector<Bookmark>& records)
{
    // An empty list skips the COPY round trip entirely.
    if (records.empty())
        return;
    // Each record's values are built only when COPY asks for that row, so the whole table is never
    // held as text at once.
    connection_.copyIn(
        sql(QStringLiteral("COPY quorvel.records (%1) FROM STDIN (FORMAT binary)").arg(columnList(table.fieldCount()))),
        qsizetype(records.size()), [&](qsizetype index) { return recordValues(table, records[size_t(index)]); });
}

void SharedLibrary::writeSideData(const SharedSideData& side)
{
    // The side data is replaced as a whole: the rows are deleted and inserted again in position
    // order.
    connection_.exec("DELETE FROM quorvel.abbreviations");
    for (int position = 0; position < side.abbreviations.size(); ++position)
        connection_.exec("INSERT INTO quorvel.abbreviations VALUES ($1, $2, $3)",
                         {QString::number(position), notNull(side.abbreviations[position].first),
                          notNull(side.abbreviations[position].second)});
    connection_.exec("DELETE FROM quorvel.preamble");
    connection_.exec("INSERT INTO quorvel.preamble VALUES ($1)", {notNull(side.preamble)});
}

void SharedLibrary::share(const Table& table, const SharedSideData& side)
{
    // Any throw before commit() rolls everything back. That includes createSchema finding an
    // existing library.
    PgTransaction transaction(connection_);
    createSchema(table.fields());
    insertRecords(table, table.allInOrder());
    writeSideData(side);
    transaction.commit();
    // The new rows' ids and versions were never read back, so a save is refused until a load has
    // been done.
    loadedForSave_ = false;
}

SharedSideData SharedLibrary::load(Table& table)
{
    // The repeatable-read snapshot means every SELECT below sees the same state of the library.
    PgTransaction transaction(connection_, "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    if (connection_.exec("SELECT to_regclass('quorvel.schema_version')").isNull(0, 0))
        throw SharedLibraryError("the database holds no Quorvel library; share a database into it first");
    const PgResult version = connection_.exec("SELECT max(version) FROM quorvel.schema_version");
    // max(version) is the one row that createSchema inserted.
    if (version.text(0, 0).toInt() != SharedLibrarySchemaVersion)
        throw SharedLibraryError(QStringLiteral("the library has schema version %1, which this program does not read")
                                     .arg(version.text(0, 0))
                                     .toStdString());
    const PgResult fieldRows = connection_.exec("SELECT name, type, size FROM quorvel.fields ORDER BY position");
    QList<FieldDef> fields;
    for (int row = 0; row < fieldRows.rows(); ++row)
        fields.append(FieldDef{fieldRows.text(row, 0),
                               fieldRows.text(row, 1) == u"date" ? FieldType::Date : FieldType::Text,
                               fieldRows.text(row, 2).toInt()});
    const PgResult records = connection_.exec(
        sql(QStringLiteral("SELECT id, version, %1 FROM quorvel.records ORDER BY id").arg(columnList(fields.size())))
            .constData());
    Table loaded;
    loaded.setFields(fields);
    std::vector<LoadedRecord> versions;
    versions.reserve(records.rows());
    for (int row = 0; row < records.rows(); ++row) {
        std::vector<Table::Cell> cells;
        // Columns 0 and 1 are id and version, so field f is read from column f + 2. NULL columns
        // are left unfilled.
        for (int field = 0; field < fields.size(); ++field)
            if (!records.isNull(row, field + 2))
                cells.push_back(Table::Cell{field, records.text(row, field + 2)});
        loaded.loadRecord(std::move(cells));
        versions.push_back(LoadedRecord{records.text(row, 0).toLongLong(), records.text(row, 1).toInt(), {}});
        // Bookmark n is the n-th loaded record, which is why the record just added is addressed by
        // versions.size().
        versions.back().digest = digestOf(loaded, Bookmark(versions.size()));
    }
    SharedSideData side;
    const PgResult abbreviations = connection_.exec("SELECT name, value FROM quorvel.abbreviations ORDER BY position");
    for (int row = 0; row < abbreviations.rows(); ++row)
        side.abbreviations.append({abbreviations.text(row, 0), abbreviations.text(row, 1)});
    const PgResult preamble = connection_.exec("SELECT text FROM quorvel.preamble");
    if (preamble.rows() > 0)
        side.preamble = preamble.text(0, 0);
    transaction.commit();
    // The table is replaced only after every query has succeeded and the transaction has
    // committed.
    table.adoptContents(loaded);
    fields_ = fields;
    loaded_ = std::move(versions);
    loadedForSave_ = true;
    return side;
}

void SharedLibrary::save(const Table& table, const SharedSideData& side)
{
    if (!loadedForSave_)
        throw SharedLibraryError("the library must be loaded before a save");
    // The UPDATE below addresses columns by field position, so the field list has to match the
    // loaded one exactly.
    if (table.fields() != fields_)
        throw SharedLibraryError("the table's fields are not the library's; a shared library keeps its fields");
    PgTransaction transaction(connection_);
    int conflicts = 0;
    const auto written = [&](const PgResult& result) {
        // An UPDATE or DELETE that matches no row means the id/version pair is no longer current:
        // another client changed or deleted the record.
        if (result.affectedRows() == 0)
            ++conflicts;
    };
    std::vector<char> alive(loaded_.size(), 0);
    std::vector<Bookmark> added;
    const QString update = QStringLiteral("UPDATE quorvel.records SET version = version + 1, %1 WHERE id = $1 AND "
                                          "version = $2");
    QStringList assignments;
    for (int field = 0; field < table.fieldCount(); ++field)
        assignments << QStringLiteral("%1 = $%2").arg(column(field)).arg(field + 3);
    const QByteArray updateSql = sql(update.arg(assignments.join(u',')));
    for (Bookmark record : table.allInOrder()) {
        // Bookmarks up to the loaded count are the loaded records; any higher bookmark belongs to
        // a record added since the load.
        if (record > loaded_.size()) {
            added.push_back(record);
            continue;
        }
        const LoadedRecord& before = loaded_[record - 1];
        alive[record - 1] = 1;
        // Only records whose digest differs from the one taken at load time are updated.
        if (digestOf(table, record) != before.digest)
            written(connection_.exec(updateSql.constData(),
                                     QStringList{QString::number(before.id), QString::number(before.version)}
                                         + recordValues(table, record)));
    }
    // A loaded record that allInOrder no longer yields has been deleted locally.
    for (size_t index = 0; index < loaded_.size(); ++index)
        if (!alive[index])
            written(connection_.exec("DELETE FROM quorvel.records WHERE id = $1 AND version = $2",
                                     {QString::number(loaded_[index].id), QString::number(loaded_[index].version)}));
    // Throwing here leaves the transaction uncommitted, so its destructor rolls back the updates
    // and deletes already sent.
    if (conflicts > 0)
        throw SharedLibraryError(QStringLiteral("%1 of the records were changed or deleted by another client since "
                                                "they were loaded; nothing was written")
                                     .arg(conflicts)
                                     .toStdString());
    insertRecords(table, added);
    writeSideData(side);
    transaction.commit();
    // Versions in the library have now moved on from loaded_, so another load is required before
    // the next save.
    loadedForSave_ = false;
}
