// Whole-file replacement through a temporary file and a rename, with every write and the flush checked first.
#include "platform/FileReplace.h"

#include "platform/OwnTemporaries.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The number of coming commits to fail, shared by all threads.
std::atomic<int> failuresToInject{0};

bool takeInjectedFailure()
{
    int left = failuresToInject.load();
    // The loop takes one from the count only while it is above zero, reloading left whenever
    // another thread changed it, so the count never drops below zero.
    while (left > 0 && !failuresToInject.compare_exchange_weak(left, left - 1)) {
    }
    return left > 0;
}
} // namespace

FileReplacement::FileReplacement(const QString& path)
    : target_(path)
{}

bool FileReplacement::open()
{
    const QFileInfo given(target_);
    // An existing path is resolved to its canonical form, so a link's target is replaced and not
    // the link itself. A dangling link's target is created.
    if (given.exists())
        target_ = given.canonicalFilePath();
    else if (given.isSymLink())
        target_ = given.symLinkTarget();
    const QFileInfo target(target_);
    if (target.isDir())
        return fail(QStringLiteral("Is a directory"));
    // The temporary sits in the target's folder, so the final rename stays within one file system.
    RemoveStaleTemporaries(target.absolutePath(), target.fileName());
    file_.setFileTemplate(OwnTemporaryTemplate(target.absolutePath(), target.fileName()));
    // errno is cleared so that noteFailure records only an error set by this step.
    errno = 0;
    if (!noteFailure(file_.open()))
        return fail(QString());
    // The new file has the old one's permissions, or a new file's (the temporary's own are private to the owner).
    struct stat old {};
    mode_t mode = 0;
    if (::stat(QFile::encodeName(target_).constData(), &old) == 0) {
        // The mask 07777 keeps the set-id and sticky bits along with the permissions.
        mode = old.st_mode & 07777;
    } else {
        // umask can only be read by setting it, so it is restored at once. A mask of 022 gives
        // 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    errno = 0;
    return noteFailure(::fchmod(file_.handle(), mode) == 0) || fail(QString());
}

bool FileReplacement::fail(const QString& reason)
{
    // The first reason given is kept; later failures do not overwrite it.
    if (!reason.isEmpty() && systemReason_.isEmpty())
        systemReason_ = reason;
    failed_ = true;
    return false;
}

bool FileReplacement::noteFailure(bool succeeded)
{
    if (!succeeded && errno != 0 && systemReason_.isEmpty())
        systemReason_ = QString::fromLocal8Bit(std::strerror(errno));
    return succeeded;
}

bool FileReplacement::write(const QByteArray& bytes)
{
    // Once anything has failed, every further write fails too, so a caller may check only the last
    // step.
    if (failed_ || !file_.isOpen())
        return fail(QString());
    errno = 0;
    return noteFailure(file_.write(bytes) == bytes.size()) || fail(QString());
}

bool FileReplacement::commit()
{
    // An injected failure closes the temporary and reports a full disk before any real step is
    // taken.
    if (takeInjectedFailure()) {
        injected_ = QStringLiteral("No space left on device");
        file_.close();
        return fail(QString());
    }
    if (failed_ || !file_.isOpen())
        return fail(QString());
    errno = 0;
    // Data is flushed and synced to disk before the rename, so the target's name never points to a
    // partly written file.
    if (!noteFailure(file_.flush() && ::fsync(file_.handle()) == 0))
        return fail(QString());
    file_.close();
    errno = 0;
    if (!noteFailure(
            std::rename(QFile::encodeName(file_.fileName()).constData(), QFile::encodeName(target_).constData()) == 0))
        return fail(QString());
    // After the rename, the temporary's name is the target's file, which must not be deleted as a
    // temporary.
    file_.setAutoRemove(false);
    return true;
}

QString FileReplacement::errorString() const
{
    // An injected reason comes first, then the first system reason, then the file's own error
    // text.
    if (!injected_.isEmpty())
        return injected_;
    return systemReason_.isEmpty() ? file_.errorString() : systemReason_;
}

bool ReplaceFileContents(const QString& path, const QByteArray& bytes, QString* error)
{
    FileReplacement file(path);
    // Each step runs only after the one before it has succeeded.
    const bool written = file.open() && file.write(bytes) && file.commit();
    if (!written && error)
        *error = file.errorString();
    return written;
}

bool ReplaceFileWithCopy(const QString& path, const QString& scratch, QString* error)
{
    QFile written(scratch);
    // The whole scratch file is read into memory and written through a new replacement.
    if (written.open(QIODevice::ReadOnly))
        return ReplaceFileContents(path, written.readAll(), error);
    if (error)
        *error = written.errorString();
    return false;
}

void FailNextFileReplacements(int count)
{
    // Replaces any count still pending; zero stops the injection.
    failuresToInject = count;
}
