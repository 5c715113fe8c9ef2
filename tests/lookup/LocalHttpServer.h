// A small HTTP server on 127.0.0.1 for tests: answers each GET with what the test's function gives for its path.
#pragma once

#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <functional>

// What the test's function returns for one request: the status and body to send, how long to wait
// before sending them, or no answer at all.
struct HttpReply {
    int status = 200;
    QByteArray body;
    int delayMs = 0;
    bool silent = false; // keeps the connection open without answering
};

class LocalHttpServer {
public:
    // answer gets the request's path and query.
    explicit LocalHttpServer(std::function<HttpReply(const QString&)> answer)
        : answer_(std::move(answer))
    {
        // Listens on the loopback address at a port the system picks; base() and fixture() read
        // that port back.
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            // One newConnection signal can stand for several waiting sockets, so all of them are
            // taken.
            while (QTcpSocket* socket = server_.nextPendingConnection())
                serve(socket);
        });
    }

    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }
    // A recorded answer from tests/data/lookup with the server's port put in for "PORT".
    QByteArray fixture(const QString& name) const
    {
        QFile file(QStringLiteral(QUORVEL_TEST_DATA "/lookup/") + name);
        file.open(QIODevice::ReadOnly);
        // Every "PORT" becomes this server's port, so that addresses inside a recorded answer,
        // such as cover links, lead back to this server.
        return file.readAll().replace("PORT", QByteArray::number(server_.serverPort()));
    }

    // Filled in the order requests arrive: the request target, and each User-Agent and Accept
    // header value seen.
    QStringList requests;
    QList<QByteArray> userAgents;
    QList<QByteArray> accepts;

private:
    void serve(QTcpSocket* socket)
    {
        // A socket deletes itself once the connection closes, whichever side closes it.
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            // Bytes are gathered per socket until the blank line that ends the headers; a request
            // body is never read.
            QByteArray& head = heads_[socket];
            head += socket->readAll();
            if (!head.contains("\r\n\r\n"))
                return;
            const QList<QByteArray> lines = head.split('\n');
            // The second word of the request line, e.g. "GET /api/books?bibkeys=ISBN:1 HTTP/1.1"
            // gives "/api/books?bibkeys=ISBN:1".
            const QString target = QString::fromLatin1(lines.first().split(' ').value(1));
            // Header names are compared in lower case; mid(11) and mid(7) skip "user-agent:" and
            // "accept:".
            for (const QByteArray& line : lines)
                if (line.toLower().startsWith("user-agent:"))
                    userAgents << line.mid(11).trimmed();
                else if (line.toLower().startsWith("accept:"))
                    accepts << line.mid(7).trimmed();
            // The head is dropped before answering, so further bytes on the socket would start a
            // new head.
            heads_.remove(socket);
            requests << target;
            // requests already holds this target when answer_ runs, so an answer function that
            // reads requests.size() sees this request counted.
            const HttpReply reply = answer_(target);
            // A silent reply writes nothing and leaves the connection open, which lets the
            // client's time-out run out.
            if (reply.silent)
                return;
            // The timer has the socket as context, so the write is dropped if the socket is
            // deleted before the delay ends.
            QTimer::singleShot(reply.delayMs, socket, [socket, reply] {
                // Content-Length states the body's size and Connection: close announces the
                // disconnect that follows.
                socket->write("HTTP/1.1 " + QByteArray::number(reply.status) + " X\r\nContent-Length: "
                              + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n" + reply.body);
                socket->disconnectFromHost();
            });
        });
    }

    std::function<HttpReply(const QString&)> answer_;
    QTcpServer server_;
    QHash<QTcpSocket*, QByteArray> heads_;
};
