// The database file a process works on: a lock beside it that other Quorvel processes see, and what the file was when
// this process last read or wrote it, so that a change by another writer is noticed before it is saved over.
#pragma once

#include <QByteArray>
#include <QString>

class DatabaseHold {
public:
    DatabaseHold() = default;
    DatabaseHold(const DatabaseHold&) = delete;
    DatabaseHold& operator=(const DatabaseHold&) = delete;
    ~DatabaseHold();

    // Locks the database for this process; false when another running process holds it. A lock whose process is
    // gone does not count: the system drops it with the process. Where no lock file can be made, nothing is locked.
    bool lock(const QString& databasePath);
    // After this process loaded or saved the file: takes its lock when it can and remembers what the file is now.
    void take(const QString& databasePath);
    // True when the file at the path is the one taken and another writer changed it since (wrote it, or made it
    // where there was none).
    bool changedSince(const QString& databasePath) const;
    void release();

    // The lock file beside a database.
    static QString lockPath(const QString& databasePath);
    // The process that holds the database's lock, as it wrote itself into the lock file.
    static QString holder(const QString& databasePath);

private:
    struct Identity {
        qint64 size = -1;
        QByteArray hash;
        bool operator==(const Identity&) const = default;
    };
    static Identity identityOf(const QString& path);

    QString path_;
    Identity identity_;
    int lockHandle_ = -1;
};
