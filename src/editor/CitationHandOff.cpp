// Handing a record's citation key to TeX users: the \cite command for the clipboard and the LyX server pipe.
#include "editor/CitationHandOff.h"

#include "platform/IniFile.h"
#include "platform/Settings.h"
#include "store/Catalog.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The catalogue text returned when a key holds a line break; WriteTimeoutMs bounds each wait for
// room in a full pipe.
constexpr int LineBreakInKeyMessage = 190;
constexpr int WriteTimeoutMs = 1000;

// A reader that closes the pipe between our open and write must give EPIPE, not end the program.
class SigpipeBlocked {
public:
    // Blocks SIGPIPE for this thread only and keeps the earlier mask to restore.
    SigpipeBlocked()
    {
        sigset_t pipeSignal;
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous_);
    }
    ~SigpipeBlocked()
    {
        sigset_t pipeSignal;
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        const timespec now{0, 0};
        // A SIGPIPE raised while blocked stays pending; taking it here with a zero wait keeps it
        // from being delivered, and ending the program, once the old mask returns.
        while (sigtimedwait(&pipeSignal, nullptr, &now) == SIGPIPE) {
        }
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }

private:
    sigset_t previous_;
};

// Writes until every byte is out: a short write goes on from where it stopped, EINTR retries, and
// a full pipe (EAGAIN or nothing written) waits up to WriteTimeoutMs for room; any other error, or
// a wait that ends without room, gives false.
bool WriteAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written > 0) {
            done += written;
            continue;
        }
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0 && errno != EAGAIN)
            return false;
        pollfd wait{fd, POLLOUT, 0};
        if (::poll(&wait, 1, WriteTimeoutMs) <= 0)
            return false;
    }
    return true;
}

} // namespace

QString TeXCitation(const QString& key)
{
    return QStringLiteral("\\cite{") + key + QLatin1Char('}');
}

QByteArray LyXCitationLine(const QString& key)
{
    return QStringLiteral("LYXCMD:Quorvel:citation-insert:%1\n").arg(key).toUtf8();
}

QString LyXPipePath()
{
    const QString configured = SettingsFile().readString(QStringLiteral("Default"), QStringLiteral("LyXPipe"));
    if (configured.isEmpty())
        return QDir::homePath() + QStringLiteral("/.lyx/lyxpipe.in");
    if (configured.startsWith(QStringLiteral("~/")))
        return QDir::homePath() + configured.mid(1);
    return configured;
}

LyXDelivery WriteCitationToLyX(const QString& pipePath, const QString& key)
{
    // A line break in the key would split the single protocol line.
    if (key.contains(QLatin1Char('\n')) || key.contains(QLatin1Char('\r')))
        return LyXDelivery::LineBreakInKey;
    // Opened write-only and without blocking, a FIFO with no reader fails at once instead of
    // waiting for one.
    const int fd = ::open(QFile::encodeName(pipePath).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return LyXDelivery::NoListener; // ENXIO: nobody reads the pipe; ENOENT: no pipe
    struct stat status {};
    bool sent = false;
    // A path that opened but is no FIFO, such as a regular file, is closed unwritten and counts as
    // NoListener.
    if (::fstat(fd, &status) == 0 && S_ISFIFO(status.st_mode)) {
        SigpipeBlocked guard;
        sent = WriteAll(fd, LyXCitationLine(key));
    }
    ::close(fd);
    return sent ? LyXDelivery::Sent : LyXDelivery::NoListener;
}

QString SendCitationToLyX(const QString& key, const QString& noListenerText)
{
    switch (WriteCitationToLyX(LyXPipePath(), key)) {
    case LyXDelivery::Sent:
        return {};
    case LyXDelivery::LineBreakInKey:
        return CatalogText(LineBreakInKeyMessage);
    case LyXDelivery::NoListener:
        return noListenerText;
    }
    return noListenerText;
}
