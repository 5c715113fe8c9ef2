// The program's own temporaries: their names and their clean-up.
#include "platform/OwnTemporaries.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <signal.h>
#include <unistd.h>

namespace {
const QString Tag = QStringLiteral(".quorvel-tmp-");

bool processAlive(qint64 pid)
{
    // Signal 0 only tests whether the process exists; EPERM means it exists under another user. A
    // pid of 0 or less never counts as alive.
    return pid > 0 && (kill(pid_t(pid), 0) == 0 || errno == EPERM);
}
} // namespace

QString OwnTemporaryTemplate(const QString& folder, const QString& base)
{
    // For example, folder /d, base notes.ini and pid 4242 give
    // /d/.notes.ini.quorvel-tmp-4242-XXXXXX; the six X are to be replaced, and the pattern in
    // RemoveStaleTemporaries expects six letters or digits there.
    return QDir(folder).filePath(QLatin1Char('.') + base + Tag + QString::number(getpid()) + QStringLiteral("-XXXXXX"));
}

void RemoveStaleTemporaries(const QString& folder, const QString& base)
{
    // The glob below also matches other names; only exact ones with a pid are touched.
    const QRegularExpression own(QStringLiteral("^\\.%1%2(\\d+)-[A-Za-z0-9]{6}$")
                                     .arg(QRegularExpression::escape(base), QRegularExpression::escape(Tag)));
    const QDateTime hourAgo = QDateTime::currentDateTime().addSecs(-3600);
    const QFileInfoList entries =
        QDir(folder).entryInfoList({QLatin1Char('.') + base + Tag + QLatin1Char('*')},
                                   QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QRegularExpressionMatch match = own.match(entry.fileName());
        // Symbolic links are skipped, so a recursive removal never reaches what a link points to.
        if (!match.hasMatch() || entry.isSymLink())
            continue;
        // An entry is kept only while its process is alive and it was changed within the hour;
        // after an hour it is removed even if the pid now belongs to another process.
        if (processAlive(match.captured(1).toLongLong()) && entry.lastModified() > hourAgo)
            continue;
        if (entry.isDir())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
}
