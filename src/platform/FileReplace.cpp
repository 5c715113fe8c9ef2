// Whole-file replacement through QSaveFile, with every write and the flush checked before the commit.
#include "platform/FileReplace.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace {
std::atomic<int> failuresToInject{0};

bool takeInjectedFailure()
{
    int left = failuresToInject.load();
    while (left > 0 && !failuresToInject.compare_exchange_weak(left, left - 1)) {
    }
    return left > 0;
}
} // namespace

FileReplacement::FileReplacement(const QString& path)
    : file_(path)
{
}

bool FileReplacement::open() { return file_.open(QIODevice::WriteOnly); }

bool FileReplacement::noteFailure(bool succeeded)
{
    if (!succeeded && errno != 0 && systemReason_.isEmpty())
        systemReason_ = QString::fromLocal8Bit(std::strerror(errno));
    return succeeded;
}

bool FileReplacement::write(const QByteArray& bytes)
{
    errno = 0;
    return noteFailure(file_.write(bytes) == bytes.size());
}

bool FileReplacement::commit()
{
    if (takeInjectedFailure()) {
        injected_ = QStringLiteral("No space left on device");
        file_.cancelWriting();
        return false;
    }
    // commit() does not check the flush of what QSaveFile still buffers: a full disk would leave a short file.
    errno = 0;
    return noteFailure(file_.flush() && file_.commit());
}

QString FileReplacement::errorString() const
{
    if (!injected_.isEmpty())
        return injected_;
    return systemReason_.isEmpty() ? file_.errorString() : systemReason_;
}

bool ReplaceFileContents(const QString& path, const QByteArray& bytes, QString* error)
{
    FileReplacement file(path);
    const bool written = file.open() && file.write(bytes) && file.commit();
    if (!written && error)
        *error = file.errorString();
    return written;
}

bool ReplaceFileWithCopy(const QString& path, const QString& scratch, QString* error)
{
    QFile written(scratch);
    if (written.open(QIODevice::ReadOnly))
        return ReplaceFileContents(path, written.readAll(), error);
    if (error)
        *error = written.errorString();
    return false;
}

void FailNextFileReplacements(int count) { failuresToInject = count; }
