// Lock files held by flock on an open handle.
#include "platform/LockFile.h"

#include <QFile>
#include <QThread>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
bool sameFile(int handle, const QString& path)
{
    struct stat opened {};
    struct stat named {};
    // False also when the path no longer names any file.
    return ::fstat(handle, &opened) == 0 && ::stat(QFile::encodeName(path).constData(), &named) == 0
           && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

constexpr int RetryMilliseconds = 20;
} // namespace

int LockFileHandle(const QString& lockPath, int waitMilliseconds)
{
    for (int waited = 0;;) {
        // Created when missing, with mode 0644.
        const int handle = ::open(QFile::encodeName(lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (handle < 0)
            return -1;
        // Never blocks: with a 50 ms wait the lock is tried at 0, 20, 40 and 60 ms, and then -2 is
        // returned; with a wait of 0 it is tried once.
        if (::flock(handle, LOCK_EX | LOCK_NB) != 0) {
            ::close(handle);
            if (waited >= waitMilliseconds)
                return -2;
            QThread::msleep(RetryMilliseconds);
            waited += RetryMilliseconds;
            continue;
        }
        // A lock on a file that was removed or replaced after the open is dropped and tried again,
        // without counting toward the wait.
        if (sameFile(handle, lockPath))
            return handle;
        ::close(handle);
    }
}

void ReleaseLockFile(const QString& lockPath, int handle)
{
    // The error codes -1 and -2 are ignored, so a failed LockFileHandle can be passed straight in.
    if (handle < 0)
        return;
    QFile::remove(lockPath);
    ::close(handle);
}
