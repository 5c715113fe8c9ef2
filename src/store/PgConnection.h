// One connection to a PostgreSQL server: statements with their values as parameters, binary COPY, transactions.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <stdexcept>

struct pg_conn;
struct pg_result;

struct SharedLibraryError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A statement's answer; empty values stand for SQL NULL.
class PgResult {
public:
    explicit PgResult(pg_result* result);
    int rows() const;
    bool isNull(int row, int column) const;
    QString text(int row, int column) const;
    // How many rows an INSERT, UPDATE or DELETE touched.
    int affectedRows() const;

private:
    std::shared_ptr<pg_result> result_;
};

class PgConnection {
public:
    // Connects to a postgresql:// address; the password comes from libpq (PGPASSWORD, ~/.pgpass), never from us.
    // Throws SharedLibraryError with the server's reason.
    explicit PgConnection(const QString& address);
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    // Runs one statement; each value in params is sent apart from the SQL text (a null QString as SQL NULL).
    PgResult exec(const char* sql, const QStringList& params = {});
    // Sends rowCount rows of text values (a null QString as NULL), each asked of rowAt as it is sent, to
    // "COPY table (columns) FROM STDIN (FORMAT binary)".
    void copyIn(const QByteArray& copySql, qsizetype rowCount, const std::function<QStringList(qsizetype)>& rowAt);

private:
    pg_conn* connection_ = nullptr;
};

// Runs BEGIN at once and ROLLBACK when left without commit().
class PgTransaction {
public:
    PgTransaction(PgConnection& connection, const char* begin = "BEGIN");
    ~PgTransaction();
    void commit();

private:
    PgConnection& connection_;
    bool open_ = true;
};

// The address with any password in it (before the host or as a parameter) taken out, for messages.
QString ShownAddress(const QString& address);
