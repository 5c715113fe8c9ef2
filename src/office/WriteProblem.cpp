// A trial write beside a file that the office could not write.
#include "office/WriteProblem.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

QString reason(int error)
{
    QString text = QString::fromLocal8Bit(std::strerror(error));
    if (!text.isEmpty())
        text[0] = text[0].toLower();
    return text;
}

} // namespace

QString WriteProblem(const QString& path)
{
    const QFileInfo file(path);
    if (file.exists() && ::access(QFile::encodeName(file.absoluteFilePath()).constData(), W_OK) != 0)
        return reason(errno);
    QByteArray probe = QFile::encodeName(file.absolutePath()) + "/.~quorvel-XXXXXX";
    const int fd = ::mkostemp(probe.data(), O_CLOEXEC);
    if (fd < 0)
        return reason(errno);
    // Room for a small document, which the office writes in one go.
    const int error = ::posix_fallocate(fd, 0, 64 * 1024);
    ::close(fd);
    ::unlink(probe.constData());
    return error == 0 ? QString() : reason(error);
}
