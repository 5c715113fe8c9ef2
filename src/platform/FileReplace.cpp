// Whole-file replacement through QSaveFile, with every write and the flush checked before the commit.
#include "platform/FileReplace.h"

#include <QFile>

#include <atomic>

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

bool FileReplacement::write(const QByteArray& bytes) { return file_.write(bytes) == bytes.size(); }

bool FileReplacement::commit()
{
    if (takeInjectedFailure()) {
        injected_ = QStringLiteral("No space left on device");
        file_.cancelWriting();
        return false;
    }
    // commit() does not check the flush of what QSaveFile still buffers: a full disk would leave a short file.
    return file_.flush() && file_.commit();
}

QString FileReplacement::errorString() const { return injected_.isEmpty() ? file_.errorString() : injected_; }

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
