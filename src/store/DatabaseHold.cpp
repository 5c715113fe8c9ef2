// The database file a process works on: its lock and what it was when last read or written.
#include "store/DatabaseHold.h"

#include "platform/LockFile.h"
#include "store/DatabaseFiles.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {
// A link to the database shares the real file's lock.
QString canonical(const QString& path)
{
    return ResolvedFilePath(path);
}

void nameHolder(int handle)
{
    // Who holds it, for the message of the process that is refused.
    QFile file;
    if (file.open(handle, QIODevice::WriteOnly, QFileDevice::DontCloseHandle) && file.resize(0))
        file.write(QStringLiteral("%1 (process %2)\n")
                       .arg(QFileInfo(QCoreApplication::applicationFilePath()).fileName())
                       .arg(QCoreApplication::applicationPid())
                       .toUtf8());
}
} // namespace

DatabaseHold::~DatabaseHold()
{
    release();
}

QString DatabaseHold::lockPath(const QString& databasePath)
{
    return canonical(databasePath) + QStringLiteral(".lock");
}

QString DatabaseHold::holder(const QString& databasePath)
{
    QFile file(lockPath(databasePath));
    const QString who = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
    return who.isEmpty() ? QStringLiteral("another process") : who;
}

bool DatabaseHold::lock(const QString& databasePath)
{
    const QString path = canonical(databasePath);
    if (lockHandle_ >= 0 && path == path_)
        return true;
    release();
    const int handle = LockFileHandle(lockPath(path));
    if (handle >= 0)
        nameHolder(handle);
    lockHandle_ = std::max(handle, -1);
    path_ = path;
    return handle != -2;
}

void DatabaseHold::take(const QString& databasePath)
{
    lock(databasePath);
    identity_ = identityOf(path_);
}

bool DatabaseHold::changedSince(const QString& databasePath) const
{
    if (path_.isEmpty() || canonical(databasePath) != path_)
        return false;
    const Identity now = identityOf(path_);
    return now.size >= 0 && now != identity_; // a file that is gone holds nothing a save could lose
}

void DatabaseHold::release()
{
    ReleaseLockFile(lockPath(path_), lockHandle_);
    lockHandle_ = -1;
    path_.clear();
    identity_ = {};
}

DatabaseHold::Identity DatabaseHold::identityOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha1);
    if (!hash.addData(&file))
        return {};
    return Identity{file.size(), hash.result()};
}
