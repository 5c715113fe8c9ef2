// One Quorvel per data folder: a second start hands its command line to the running one.
#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

namespace {

constexpr int AnswerWait = 3000; // ms
constexpr qint64 LongestCommandLine = 256 * 1024;

// Two portable installs, each with its own data folder, run side by side.
QString InstanceName(const QString& dataFolder)
{
    const QByteArray folder = QDir(dataFolder).absolutePath().toUtf8();
    const QByteArray key = QCryptographicHash::hash(folder, QCryptographicHash::Sha256).toHex().left(16);
    return QStringLiteral("Quorvel-") + qEnvironmentVariable("USER", QStringLiteral("user")) + u'-'
           + QString::fromLatin1(key);
}

QStringList WithAbsoluteFiles(const QStringList& arguments)
{
    QStringList absolute;
    for (const QString& argument : arguments)
        absolute << (QFileInfo::exists(argument) ? QFileInfo(argument).absoluteFilePath() : argument);
    return absolute;
}

} // namespace

SingleInstance::SingleInstance(const QString& dataFolder)
    : name_(InstanceName(dataFolder))
    , lock_(std::make_unique<QLockFile>(QDir::tempPath() + u'/' + name_ + QStringLiteral(".lock")))
{
    // A lock left by a crashed instance is taken over, since its process no longer exists.
    if (!lock_->tryLock(0))
        return;
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption); // only this user's starts may hand over
    QLocalServer::removeServer(name_); // the socket of a crashed instance; the lock says none runs
    if (!server_->listen(name_))
        qWarning("Quorvel: later starts cannot reach this one: %s", qPrintable(server_->errorString()));
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::receive);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::handOver(const QStringList& arguments) const
{
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (!socket.waitForConnected(AnswerWait))
        return false;
    QByteArray message;
    QDataStream stream(&message, QIODevice::WriteOnly);
    stream << WithAbsoluteFiles(arguments);
    socket.write(message);
    if (!socket.waitForBytesWritten(AnswerWait))
        return false;
    // The first instance answers with one byte once it has the whole command line.
    return socket.waitForReadyRead(AnswerWait) && socket.read(1) == "1";
}

void SingleInstance::receive()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->bytesAvailable() > LongestCommandLine) {
                socket->abort();
                return;
            }
            QDataStream stream(socket->peek(socket->bytesAvailable()));
            QStringList arguments;
            stream >> arguments;
            if (stream.status() != QDataStream::Ok)
                return; // not all of it yet
            socket->readAll();
            socket->write("1");
            socket->flush();
            emit argumentsReceived(arguments);
        });
    }
}
