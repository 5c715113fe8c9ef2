// Fetching catalogue answers with QNetworkAccessManager.
#include "lookup/CatalogueClient.h"

#include <QEventLoop>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

CatalogueClient::CatalogueClient(QObject* parent) : QObject(parent)
{
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    pause_ = [this](int milliseconds) {
        QEventLoop loop;
        QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
        connect(this, &CatalogueClient::cancelRequested, &loop, &QEventLoop::quit);
        loop.exec();
    };
}

void CatalogueClient::pause(int milliseconds)
{
    if (!cancelled_)
        pause_(milliseconds);
}

void CatalogueClient::cancel()
{
    cancelled_ = true;
    emit cancelRequested();
}

QByteArray CatalogueClient::UserAgent() { return QByteArrayLiteral("Quorvel/" QUORVEL_VERSION); }

Fetched CatalogueClient::fetch(const QUrl& url, qsizetype maxBytes)
{
    if (cancelled_)
        return {{}, FetchFailure::Cancelled};
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, UserAgent());
    request.setRawHeader("Accept", "application/json, application/xml, text/xml, image/*, */*");
    busy_ = true;
    QNetworkReply* reply = network_.get(request);
    bool tooLarge = false;
    bool timedOut = false;
    QEventLoop loop;
    connect(reply, &QNetworkReply::downloadProgress, this, [&](qint64 received, qint64) {
        if (received > maxBytes) {
            tooLarge = true;
            reply->abort();
        }
        emit progress();
    });
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    connect(this, &CatalogueClient::cancelRequested, reply, &QNetworkReply::abort);
    // Data trickling in keeps a transfer alive; the whole request still ends after the time-out.
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, reply, [&] {
        timedOut = true;
        reply->abort();
    });
    deadline.start(timeout_);
    if (!reply->isFinished())
        loop.exec();
    busy_ = false;
    Fetched fetched;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (cancelled_)
        fetched.failure = FetchFailure::Cancelled;
    else if (tooLarge)
        fetched.failure = FetchFailure::TooLarge;
    else if (timedOut)
        fetched.failure = FetchFailure::TimedOut;
    else if (status >= 400)
        fetched = {{}, FetchFailure::HttpError, status};
    else if (reply->error() != QNetworkReply::NoError)
        fetched.failure = FetchFailure::Unreachable;
    else if (fetched.bytes = reply->readAll(); fetched.bytes.size() > maxBytes)
        fetched = {{}, FetchFailure::TooLarge};
    reply->deleteLater();
    return fetched;
}
