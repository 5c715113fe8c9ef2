// One connection to a PostgreSQL server, through libpq.
#include "store/PgConnection.h"

#include <QUrl>
#include <QUrlQuery>
#include <QtEndian>
#include <libpq-fe.h>
#include <vector>

namespace {
// The server's reason on one line.
std::string reason(const char* message)
{
    // simplified() collapses line breaks and runs of whitespace into single spaces, giving a
    // one-line message.
    return QString::fromUtf8(message).simplified().toStdString();
}

void appendInt16(QByteArray& out, qint16 value)
{
    // Binary COPY expects integers in network (big-endian) byte order.
    const qint16 big = qToBigEndian(value);
    out.append(reinterpret_cast<const char*>(&big), sizeof big);
}

void appendInt32(QByteArray& out, qint32 value)
{
    const qint32 big = qToBigEndian(value);
    out.append(reinterpret_cast<const char*>(&big), sizeof big);
}

// Sent in pieces of about a megabyte, as the server reads them.
constexpr qsizetype CopyPieceBytes = 1 << 20;
} // namespace

// The shared_ptr carries PQclear as its deleter, so the result is freed once the last copy of the
// PgResult is gone.
PgResult::PgResult(pg_result* result)
    : result_(result, PQclear)
{}

int PgResult::rows() const
{
    return PQntuples(result_.get());
}

bool PgResult::isNull(int row, int column) const
{
    return PQgetisnull(result_.get(), row, column);
}

QString PgResult::text(int row, int column) const
{
    // The length is passed explicitly, so exactly the value's bytes are decoded as UTF-8.
    return QString::fromUtf8(PQgetvalue(result_.get(), row, column), PQgetlength(result_.get(), row, column));
}

int PgResult::affectedRows() const
{
    // PQcmdTuples gives an empty string for commands that report no row count, which toInt turns
    // into 0.
    return QByteArray(PQcmdTuples(result_.get())).toInt();
}

PgConnection::PgConnection(const QString& address)
{
    const QByteArray uri = address.toUtf8();
    // The timeout and the name come before the address, which may set them otherwise; the encoding after it, as
    // every text is read and sent as UTF-8.
    const char* keywords[] = {"connect_timeout", "application_name", "dbname", "client_encoding", nullptr};
    // expand_dbname = 1 makes libpq parse the dbname value as a full connection URI. Later
    // keywords override earlier ones, which is why the order of the keywords matters.
    const char* values[] = {"10", "Quorvel", uri.constData(), "UTF8", nullptr};
    connection_ = PQconnectdbParams(keywords, values, 1);
    if (!connection_)
        throw SharedLibraryError("out of memory");
    // The failed connection is freed here because a destructor does not run after a constructor
    // throws.
    if (PQstatus(connection_) != CONNECTION_OK) {
        const std::string why = reason(PQerrorMessage(connection_));
        PQfinish(connection_);
        connection_ = nullptr;
        throw SharedLibraryError(why);
    }
    // The server's notices (a table that was not there to drop) are not the user's concern.
    PQsetNoticeProcessor(
        connection_, [](void*, const char*) {}, nullptr);
}

PgConnection::~PgConnection()
{
    if (connection_)
        PQfinish(connection_);
}

PgResult PgConnection::exec(const char* sql, const QStringList& params)
{
    // Reserved up front so the vector does not reallocate while pointers to its elements are
    // collected.
    std::vector<QByteArray> bytes;
    bytes.reserve(params.size());
    std::vector<const char*> pointers;
    for (const QString& param : params) {
        bytes.push_back(param.toUtf8());
        // A null QString becomes a null pointer, which libpq sends as SQL NULL. An empty but
        // non-null string is sent as an empty text.
        pointers.push_back(param.isNull() ? nullptr : bytes.back().constData());
    }
    // With no parameter types given, the server infers each one. The last argument asks for
    // results in text format.
    PGresult* raw = PQexecParams(connection_, sql, int(pointers.size()), nullptr, pointers.data(), nullptr, nullptr, 0);
    // The result is wrapped before its status is checked, so it is still freed when the check
    // throws.
    PgResult result(raw);
    const ExecStatusType status = PQresultStatus(raw);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw SharedLibraryError(reason(raw ? PQresultErrorMessage(raw) : PQerrorMessage(connection_)));
    return result;
}

void PgConnection::copyIn(const QByteArray& copySql, qsizetype rowCount,
                          const std::function<QStringList(qsizetype)>& rowAt)
{
    PGresult* raw = PQexec(connection_, copySql.constData());
    const PgResult start(raw);
    if (PQresultStatus(raw) != PGRES_COPY_IN)
        throw SharedLibraryError(reason(raw ? PQresultErrorMessage(raw) : PQerrorMessage(connection_)));
    // The 11-byte binary COPY signature, followed by the 32-bit flags field and the
    // header-extension length. Both are zero.
    QByteArray data("PGCOPY\n\377\r\n\0", 11);
    appendInt32(data, 0); // flags
    appendInt32(data, 0); // header extension
    const auto send = [&] {
        // PQputCopyData returns 1 when the data was queued. The buffer is then cleared so the next
        // piece starts empty.
        if (PQputCopyData(connection_, data.constData(), int(data.size())) != 1)
            throw SharedLibraryError(reason(PQerrorMessage(connection_)));
        data.clear();
    };
    for (qsizetype index = 0; index < rowCount; ++index) {
        const QStringList row = rowAt(index);
        // Each row begins with a 16-bit field count, and each value follows as a 32-bit byte
        // length plus the bytes themselves. A length of -1 marks NULL.
        appendInt16(data, qint16(row.size()));
        for (const QString& value : row) {
            if (value.isNull()) {
                appendInt32(data, -1);
                continue;
            }
            const QByteArray text = value.toUtf8();
            appendInt32(data, qint32(text.size()));
            data.append(text);
        }
        // Sending whenever the buffer reaches 1 MiB keeps memory bounded. One row may push the
        // buffer past that size before it is sent.
        if (data.size() >= CopyPieceBytes)
            send();
    }
    // A field count of -1 is the trailer that ends the binary data.
    appendInt16(data, -1);
    send();
    if (PQputCopyEnd(connection_, nullptr) != 1)
        throw SharedLibraryError(reason(PQerrorMessage(connection_)));
    PGresult* end = PQgetResult(connection_);
    const PgResult finished(end);
    if (PQresultStatus(end) != PGRES_COMMAND_OK)
        throw SharedLibraryError(reason(PQresultErrorMessage(end)));
    // The remaining results are drained so the connection is ready for the next statement.
    while (PGresult* rest = PQgetResult(connection_))
        PQclear(rest);
}

PgTransaction::PgTransaction(PgConnection& connection, const char* begin)
    : connection_(connection)
{
    connection_.exec(begin);
}

PgTransaction::~PgTransaction()
{
    // Destructors must not throw, so a failed ROLLBACK is swallowed.
    if (open_) {
        try {
            connection_.exec("ROLLBACK");
        } catch (const SharedLibraryError&) {
            // A connection that is gone has dropped the transaction itself.
        }
    }
}

void PgTransaction::commit()
{
    connection_.exec("COMMIT");
    // open_ is cleared only after COMMIT succeeds. If COMMIT throws, the destructor still attempts
    // a ROLLBACK.
    open_ = false;
}

QString ShownAddress(const QString& address)
{
    QUrl url(address);
    QUrlQuery query(url);
    query.removeAllQueryItems(QStringLiteral("password"));
    url.setQuery(query);
    return url.toString(QUrl::RemovePassword);
}
