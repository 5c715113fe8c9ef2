// Several files replaced as one change through temporaries, a marker and renames that a reader can finish.
#include "platform/FileSetReplace.h"

#include "platform/FileReplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {
// Writes the bytes to the target's temporary and syncs it to the disk, so the contents are there
// before the marker can name them. It returns false when the open, a short write, the flush or the
// fsync fails, and *error then names the target, not the temporary.
bool writeDurably(const QString& target, const QByteArray& bytes, QString* error)
{
    QFile file(FileSetReplacement::temporaryPath(target));
    // Made with the target's permissions, as a save keeps them.
    const QFile::Permissions permissions = QFile::permissions(target);
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size()
                         && file.flush() && ::fsync(file.handle()) == 0;
    if (!written && error)
        *error = QStringLiteral("%1: %2").arg(target, file.errorString());
    file.close();
    // Runs even after a failed write; a target that has no permissions to read, as when it is
    // missing, leaves the temporary with the ones it was created with.
    if (permissions)
        file.setPermissions(permissions);
    return written;
}

// The caller builds its message from errno after a failure, so nothing may run between this call
// and that message.
bool renameOver(const QString& from, const QString& to)
{
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Syncing the folder makes new and renamed entries in it last on the disk; a folder that cannot be
// opened is passed over without an error.
void syncFolder(const QString& folder)
{
    const int handle = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle >= 0) {
        ::fsync(handle);
        ::close(handle);
    }
}

// Each non-empty line of the marker is a path relative to the marker's folder; when the marker
// cannot be opened, *ok is false and the list is empty.
QStringList markedTargets(const QString& markerPath, bool* ok)
{
    QFile marker(markerPath);
    *ok = marker.open(QIODevice::ReadOnly);
    const QDir folder = QFileInfo(markerPath).absoluteDir();
    QStringList targets;
    for (const QString& line : QString::fromUtf8(marker.readAll()).split(u'\n', Qt::SkipEmptyParts))
        targets << folder.absoluteFilePath(line);
    return targets;
}
// Temporaries without a marker belong to a replacement that was cut short before it counted.
void removeLeftoverTemporaries(const QString& markerPath)
{
    // Only the marker's folder is searched, hidden files included, so a target in another folder
    // keeps a stray temporary there.
    const QDir folder = QFileInfo(markerPath).absoluteDir();
    for (const QString& name : folder.entryList({QStringLiteral("*.quorvel-new")}, QDir::Files | QDir::Hidden))
        QFile::remove(folder.absoluteFilePath(name));
}
} // namespace

FileSetReplacement::FileSetReplacement(const QString& markerPath)
    : marker_(markerPath)
{}

void FileSetReplacement::add(const QString& path, const QByteArray& bytes)
{
    files_.append({path, bytes});
}

QString FileSetReplacement::temporaryPath(const QString& path)
{
    return path + QStringLiteral(".quorvel-new");
}

bool FileSetReplacement::commit(QString* error, const std::function<void(int)>& afterStep)
{
    int step = 0;
    // Passes the current number and then counts on: with two files the steps are 0 for the
    // temporaries, 1 for the marker, 2 and 3 for the renames, and 4 for the marker removed.
    const auto stepDone = [&] {
        if (afterStep)
            afterStep(step);
        ++step;
    };
    // Names in the marker are relative to this folder; CompleteFileSetReplacement resolves them
    // against the same folder.
    const QDir folder = QFileInfo(marker_).absoluteDir();
    // A rename over a folder fails: found before anything is written, not half-way through the renames.
    for (const auto& file : files_) {
        if (QFileInfo(file.first).isDir()) {
            if (error)
                *error = QStringLiteral("%1: is a folder, not a file").arg(file.first);
            return false;
        }
    }
    QString names;
    for (const auto& [path, bytes] : files_) {
        // On a failure the temporaries of all files are removed, including ones not yet written,
        // and every target is left as it was.
        if (!writeDurably(path, bytes, error)) {
            for (const auto& written : files_)
                QFile::remove(temporaryPath(written.first));
            return false;
        }
        // For example, a marker in /d and a target /d/a.ini give the line "a.ini".
        names += folder.relativeFilePath(QFileInfo(path).absoluteFilePath()) + u'\n';
    }
    stepDone();
    QString markerError;
    // The marker appears whole or not at all, and from then on the new set counts: a failure here
    // still leaves every target unchanged.
    if (!ReplaceFileContents(marker_, names.toUtf8(), &markerError)) {
        for (const auto& written : files_)
            QFile::remove(temporaryPath(written.first));
        if (error)
            *error = QStringLiteral("%1: %2").arg(marker_, markerError);
        return false;
    }
    // The marker's entry must be on the disk before any target is overwritten, or a crash could
    // leave renamed targets with no marker to finish them.
    syncFolder(folder.absolutePath());
    stepDone();
    for (const auto& file : files_) {
        if (!renameOver(temporaryPath(file.first), file.first)) {
            if (error)
                *error = QStringLiteral("%1: %2").arg(file.first, QString::fromLocal8Bit(std::strerror(errno)));
            return false; // the marker stays: the next reader finishes the set
        }
        stepDone();
    }
    // The renames are synced before the marker that names them goes.
    syncFolder(folder.absolutePath());
    // A failed removal is not reported; a marker left behind is handled by
    // CompleteFileSetReplacement, which finds no temporaries, renames nothing and removes it.
    QFile::remove(marker_);
    stepDone();
    return true;
}

bool CompleteFileSetReplacement(const QString& markerPath, QString* error)
{
    // Without a marker, any temporaries come from a run stopped before the marker was placed; they
    // are dropped and the old set stands.
    if (!QFileInfo::exists(markerPath)) {
        removeLeftoverTemporaries(markerPath);
        return true;
    }
    bool read = false;
    const QStringList targets = markedTargets(markerPath, &read);
    if (!read) {
        if (error)
            *error = QStringLiteral("%1: cannot be read").arg(markerPath);
        return false;
    }
    for (const QString& target : targets) {
        const QString temporary = FileSetReplacement::temporaryPath(target);
        // A temporary that is already gone was renamed before the interruption and is skipped, so
        // a second completion also succeeds.
        if (QFileInfo::exists(temporary) && !renameOver(temporary, target)) {
            if (error)
                *error = QStringLiteral("%1: %2").arg(target, QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
    }
    // The folder is synced so the renames are on the disk before the marker goes.
    syncFolder(QFileInfo(markerPath).absolutePath());
    QFile::remove(markerPath);
    removeLeftoverTemporaries(markerPath);
    return true;
}
