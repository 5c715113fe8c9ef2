// The writers' output file.
#include "biblio/WriterFile.h"

namespace {
// This is 1 MiB: bytes collect in pending_ and go to the file once the buffer reaches this size,
// or at finish.
constexpr qsizetype FlushSize = 1 << 20;
}

QString WriterFile::open(const QString& path)
{
    // Every open replaces any earlier replacement file and clears both the buffer and the failure
    // flag.
    file_ = std::make_unique<FileReplacement>(path);
    pending_.clear();
    failed_ = false;
    if (file_->open())
        return {};
    const QString error = QStringLiteral("%1: the file cannot be created: %2").arg(path, file_->errorString());
    // After a failed open there is no file, so isOpen is false and finish reports that no file is
    // open.
    file_.reset();
    return error;
}

void WriterFile::write(const QByteArray& bytes)
{
    pending_ += bytes;
    if (pending_.size() >= FlushSize)
        flush();
}

void WriterFile::flush()
{
    // After the first failed write, later buffers are dropped unwritten; finish reports the
    // failure.
    if (file_ && !failed_ && !file_->write(pending_))
        failed_ = true;
    pending_.clear();
}

QString WriterFile::finish()
{
    if (!file_)
        return QStringLiteral("no file is open for writing");
    flush();
    QString error;
    // Because of the short-circuit, commit runs only when every write succeeded, so a failed file
    // never replaces the target.
    if (failed_ || !file_->commit())
        error = QStringLiteral("%1: the file cannot be written: %2").arg(file_->fileName(), file_->errorString());
    file_.reset();
    return error;
}
