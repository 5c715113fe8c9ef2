// The database's own files and the check that keeps an export from writing over them.
#include "store/DatabaseFiles.h"

#include "platform/FileSetReplace.h"
#include "platform/LockFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <sys/stat.h>

namespace {
// Longer than any import takes; a holder that keeps it longer is hung.
constexpr int SideFilesWaitMilliseconds = 60000;

struct HeldLock {
    int handle = -1;
    int users = 0;
};
// The side-file locks this process holds, by lock file; never destroyed, as a lock held by a static may outlive it.
QHash<QString, HeldLock>& heldLocks()
{
    static auto* locks = new QHash<QString, HeldLock>;
    return *locks;
}

QString databaseFolder(const QString& databasePath)
{
    return QFileInfo(ResolvedFilePath(databasePath)).absolutePath() + QLatin1Char('/');
}

// Deep enough for any chain of links a user makes; a loop ends here.
constexpr int MaxLinkHops = 40;

QString resolved(const QString& path, int hops)
{
    const QFileInfo info(path);
    const QString existing = info.canonicalFilePath();
    if (!existing.isEmpty())
        return existing;
    if (info.isSymLink() && hops < MaxLinkHops)
        return resolved(info.symLinkTarget(), hops + 1);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return QDir::cleanPath((folder.isEmpty() ? info.absolutePath() : folder) + QLatin1Char('/') + info.fileName());
}
} // namespace

QString ResolvedFilePath(const QString& path)
{
    return resolved(path, 0);
}

bool IsSameFile(const QString& a, const QString& b)
{
    struct stat first {};
    struct stat second {};
    if (::stat(QFile::encodeName(a).constData(), &first) == 0 && ::stat(QFile::encodeName(b).constData(), &second) == 0)
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    return ResolvedFilePath(a) == ResolvedFilePath(b);
}

QStringList DatabaseSideFiles(const QString& databasePath)
{
    const QString folder = databaseFolder(databasePath);
    return {folder + QStringLiteral("strings.qvs"), folder + QStringLiteral("quorvel.pre")};
}

QString DatabaseFileRefusal(const QString& file, const QString& databasePath)
{
    if (IsSameFile(file, databasePath))
        return QStringLiteral("%1 is the database itself; choose another file.").arg(file);
    for (const QString& side : DatabaseSideFiles(databasePath))
        if (IsSameFile(file, side))
            return QStringLiteral("%1 is the database's file %2; choose another file.")
                .arg(file, QFileInfo(side).fileName());
    return {};
}

QString DatabaseCommitMarker(const QString& databasePath)
{
    return databaseFolder(databasePath) + QStringLiteral("quorvel.commit");
}

SideFilesLock::SideFilesLock(const QString& databasePath)
    : lockPath_(databaseFolder(databasePath) + QStringLiteral("quorvel.sidefiles.lock"))
{
    HeldLock& entry = heldLocks()[lockPath_];
    if (entry.users == 0) {
        entry.handle = LockFileHandle(lockPath_, SideFilesWaitMilliseconds);
        if (entry.handle == -2) {
            heldLocks().remove(lockPath_);
            error_ = QStringLiteral("%1: another Quorvel process keeps the side files locked").arg(lockPath_);
            return;
        }
        // Where no lock can be made (a read-only folder) nothing can be written either: the files are read as they are.
        if (entry.handle >= 0)
            CompleteFileSetReplacement(DatabaseCommitMarker(databasePath));
    }
    ++entry.users;
}

SideFilesLock::~SideFilesLock()
{
    if (!held())
        return;
    HeldLock& entry = heldLocks()[lockPath_];
    if (--entry.users == 0) {
        ReleaseLockFile(lockPath_, entry.handle);
        heldLocks().remove(lockPath_);
    }
}
