// LyX's end of a server pipe for tests: a FIFO made in a test's folder and a reader of the line written into it.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// A new FIFO at the path (anything there before is removed); empty when it cannot be made.
inline QString MakeFifo(const QString& path)
{
    QFile::remove(path);
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0 ? path : QString();
}

// LyX's side of the pipe: opened before the writer comes, read on a thread of its own up to the line end.
class PipeReader {
public:
    explicit PipeReader(const QString& path)
        : fd_(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK))
    {
        if (fd_ >= 0)
            thread_ = std::thread([this] { read(); });
    }
    ~PipeReader()
    {
        if (thread_.joinable())
            thread_.join();
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool isOpen() const { return fd_ >= 0; }
    QByteArray line()
    {
        if (thread_.joinable())
            thread_.join();
        return received_;
    }

private:
    void read()
    {
        for (int waits = 0; waits < 50 && !received_.endsWith('\n'); ++waits) {
            pollfd wait{fd_, POLLIN, 0};
            if (::poll(&wait, 1, 100) <= 0)
                continue;
            char buffer[512];
            const ssize_t got = ::read(fd_, buffer, sizeof buffer);
            if (got > 0)
                received_.append(buffer, got);
        }
    }

    int fd_;
    std::thread thread_;
    QByteArray received_;
};
