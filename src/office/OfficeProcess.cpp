// Starting a headless office in a process group of its own, with a watchdog that outlives a killed program.
#include "office/OfficeProcess.h"

#include "office/OfficeThread.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Between fork and exec only async-signal-safe calls: the watchdog reads the lock files' names into a fixed buffer.
[[noreturn]] void watch(int guard, pid_t office)
{
    static char names[1 << 16];
    static char overflow[4096];
    size_t size = 0;
    for (;;) {
        const bool room = size < sizeof names - 1;
        const ssize_t got =
            ::read(guard, room ? names + size : overflow, room ? sizeof names - 1 - size : sizeof overflow);
        if (got > 0 && room)
            size += size_t(got);
        else if (got == 0 || (got < 0 && errno != EINTR))
            break;
    }
    if (::kill(-office, SIGKILL) == 0) {
        // Each name ends with a zero byte; an incomplete last one is left alone.
        for (size_t start = 0, end = 0; end < size; ++end)
            if (names[end] == '\0') {
                ::unlink(names + start);
                start = end + 1;
            }
    }
    ::_exit(0);
}

// The inodes of the sockets that listen on the TCP port, from the kernel's tables.
QSet<QByteArray> listeningSockets(int port)
{
    QSet<QByteArray> inodes;
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile file(QString::fromLatin1(table));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        file.readLine(); // the heading
        while (!file.atEnd()) {
            const QList<QByteArray> fields = file.readLine().simplified().split(' ');
            constexpr QByteArrayView Listen = "0A";
            if (fields.size() < 10 || fields[3] != Listen)
                continue;
            bool ok = false;
            if (fields[1].mid(fields[1].lastIndexOf(':') + 1).toInt(&ok, 16) == port && ok)
                inodes.insert(fields[9]);
        }
    }
    return inodes;
}

pid_t processGroupOf(const QString& pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // After the command's name in parentheses: state, parent, process group.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 2 ? pid_t(fields[2].toInt()) : -1;
}

bool holdsSocket(const QString& pid, const QSet<QByteArray>& inodes)
{
    const QString folder = QStringLiteral("/proc/%1/fd").arg(pid);
    for (const QString& fd : QDir(folder).entryList(QDir::Files | QDir::System)) {
        char target[64];
        const ssize_t size = ::readlink(QFile::encodeName(folder + u'/' + fd).constData(), target, sizeof target);
        const QByteArray link(target, size > 0 ? size : 0);
        if (link.startsWith("socket:[") && inodes.contains(link.mid(8, link.size() - 9)))
            return true;
    }
    return false;
}

} // namespace

OfficeProcess::OfficeProcess(const QString& program, const QStringList& arguments)
{
    std::vector<QByteArray> words{QFile::encodeName(program)};
    for (const QString& argument : arguments)
        words.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    int pipe[2];
    const int nullDevice = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (nullDevice < 0 || ::pipe2(pipe, O_CLOEXEC) != 0) {
        if (nullDevice >= 0)
            ::close(nullDevice);
        throw OfficeFailure{
            QStringLiteral("%1 could not be started: %2").arg(program, QString::fromLocal8Bit(strerror(errno)))};
    }
    pid_ = ::fork();
    if (pid_ == 0) {
        ::setsid();
        // An office that inherited our output would hold a caller's pipe open long after we ended.
        ::dup2(nullDevice, 0);
        ::dup2(nullDevice, 1);
        ::dup2(nullDevice, 2);
        const pid_t office = ::getpid();
        if (::fork() == 0) {
            ::setpgid(0, 0); // out of the office's group, which it kills
            ::dup2(pipe[0], 3);
            ::close_range(4, ~0U, 0);
            watch(3, office);
        }
        // Ignored signals and the blocked ones would stay so in the office.
        ::signal(SIGPIPE, SIG_DFL);
        sigset_t none;
        ::sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::close_range(3, ~0U, 0);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    const int forkError = errno;
    ::close(nullDevice);
    ::close(pipe[0]);
    if (pid_ < 0) {
        ::close(pipe[1]);
        throw OfficeFailure{
            QStringLiteral("%1 could not be started: %2").arg(program, QString::fromLocal8Bit(strerror(forkError)))};
    }
    guard_ = pipe[1];
}

OfficeProcess::~OfficeProcess()
{
    ::close(guard_);
    // Collects the started process (ended, or killed by the watchdog now) so that no zombie stays.
    QElapsedTimer waited;
    waited.start();
    while (!collected_ && ::waitpid(pid_, nullptr, WNOHANG) == 0 && waited.elapsed() < 2000)
        QThread::msleep(10);
}

bool OfficeProcess::serves(int port) const
{
    const QSet<QByteArray> sockets = listeningSockets(port);
    if (sockets.isEmpty())
        return false;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs))
        if (pid.front().isDigit() && processGroupOf(pid) == pid_ && holdsSocket(pid, sockets))
            return true;
    return false;
}

void OfficeProcess::guardLockFile(const QString& lockFile)
{
    if (lockFiles_.contains(lockFile))
        return;
    lockFiles_ << lockFile;
    const QByteArray name = QFile::encodeName(lockFile) + '\0';
    if (::write(guard_, name.constData(), size_t(name.size())) != name.size())
        lockFiles_.removeLast(); // the watchdog has gone: nothing would remove it
}

bool OfficeProcess::groupAlive()
{
    if (!collected_)
        collected_ = ::waitpid(pid_, nullptr, WNOHANG) == pid_;
    // The group may live on in the processes the started one forked.
    return ::kill(-pid_, 0) == 0;
}

bool OfficeProcess::waitForEnd(int milliseconds)
{
    QElapsedTimer waited;
    waited.start();
    while (groupAlive()) {
        if (waited.elapsed() >= milliseconds) {
            ::kill(-pid_, SIGKILL);
            for (const QString& lockFile : lockFiles_)
                QFile::remove(lockFile);
            return false;
        }
        QThread::msleep(20);
    }
    return true;
}
