// Fetching catalogue answers with QNetworkAccessManager.
#include "lookup/CatalogueClient.h"

#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <memory>

namespace {
// Calls the function once after its time, or at once when it is fired early; later calls do nothing.
class OneShot : public QObject {
public:
    // The OneShot is parented to the receiver, so if the receiver is destroyed first, the action
    // goes with it and never runs.
    OneShot(QObject* parent, int milliseconds, std::function<void()> action)
        : QObject(parent)
        , action_(std::move(action))
    {
        timer_.setSingleShot(true);
        connect(&timer_, &QTimer::timeout, this, &OneShot::fire);
        timer_.start(milliseconds);
    }
    void fire()
    {
        // The first fire empties action_, so a second fire returns here. That happens when the
        // timer fires after a cancel, or a cancel arrives after the timeout.
        if (!action_)
            return;
        timer_.stop();
        // The action is moved out of the member before it runs, and deletion is only scheduled.
        // deleteLater takes effect back in the event loop, after action() has returned.
        const std::function<void()> action = std::exchange(action_, nullptr);
        deleteLater();
        action();
    }

private:
    QTimer timer_;
    std::function<void()> action_;
};

// The order of checks decides which reason wins. A cancel, an oversize cut-off or a time-out each
// abort the reply and so also leave a network error; that is why they are tested before the
// generic Unreachable. A status of 400 or above, for example 404, gives HttpError with detail 404.
Fetched Outcome(QNetworkReply* reply, qsizetype maxBytes, bool cancelled, bool tooLarge, bool timedOut, int waited)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (cancelled)
        return {{}, LookupFailure::Cancelled};
    if (tooLarge)
        return {{}, LookupFailure::TooLarge};
    if (timedOut)
        return {{}, LookupFailure::TimedOut, waited};
    if (status >= 400)
        return {{}, LookupFailure::HttpError, status};
    if (reply->error() != QNetworkReply::NoError)
        return {{}, LookupFailure::Unreachable};
    Fetched fetched{reply->readAll()};
    // The limit is checked again on the bytes actually read, so it holds even if no progress
    // report exceeded it.
    if (fetched.bytes.size() > maxBytes)
        return {{}, LookupFailure::TooLarge};
    return fetched;
}
} // namespace

CatalogueClient::CatalogueClient(QObject* parent)
    : QObject(parent)
{
    // This static setting applies to every network access in the process, not just this client.
    QNetworkProxyFactory::setUseSystemConfiguration(true);
}

void CatalogueClient::pause(int milliseconds, QObject* receiver, std::function<void()> then)
{
    // With a pause function set, the function is told the length and the OneShot fires at 0. The
    // lookup therefore goes on without real waiting. After a cancel the wait is also 0.
    if (pause_ && !cancelled_) {
        pause_(milliseconds);
        milliseconds = 0;
    }
    auto* wait = new OneShot(receiver, cancelled_ ? 0 : milliseconds, std::move(then));
    // A cancel while the pause runs fires the action at once.
    connect(this, &CatalogueClient::cancelRequested, wait, &OneShot::fire);
}

void CatalogueClient::cancel()
{
    cancelled_ = true;
    emit cancelRequested();
}

QByteArray CatalogueClient::UserAgent()
{
    return QByteArrayLiteral("Quorvel/" QUORVEL_VERSION);
}

void CatalogueClient::fetch(const QUrl& url, qsizetype maxBytes, QObject* receiver,
                            std::function<void(const Fetched&)> done, const QByteArray& accept)
{
    if (cancelled_) {
        // Even when already cancelled, done is called later from the event loop, never inside
        // fetch. It is tied to the receiver, so it is dropped if the receiver is gone.
        QTimer::singleShot(0, receiver, [done] { done({{}, LookupFailure::Cancelled}); });
        return;
    }
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, UserAgent());
    request.setRawHeader("Accept",
                         accept.isEmpty() ? "application/json, application/xml, text/xml, image/*, */*" : accept);
    QNetworkReply* reply = network_.get(request);
    // running_ counts replies in flight for busy(); the finished handler decrements it.
    ++running_;
    // The flags are shared through shared_ptr because the handlers outlive this call. The handlers
    // that abort set them, and the finished handler reads them to tell an abort's cause.
    auto tooLarge = std::make_shared<bool>(false);
    auto timedOut = std::make_shared<bool>(false);
    connect(reply, &QNetworkReply::downloadProgress, this, [this, reply, maxBytes, tooLarge](qint64 received, qint64) {
        if (received > maxBytes) {
            *tooLarge = true;
            reply->abort();
        }
        emit progress();
    });
    // A cancel aborts every reply in flight. Each reply's finished handler then sees cancelled_
    // set.
    connect(this, &CatalogueClient::cancelRequested, reply, &QNetworkReply::abort);
    // Data trickling in keeps a transfer alive; the whole request still ends after the time-out.
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply, [reply, timedOut] {
        *timedOut = true;
        reply->abort();
    });
    deadline->start(timeout_);
    // The timeout is rounded up to whole seconds for the message: 10000 ms gives 10, 1500 ms gives
    // 2.
    const int waited = (timeout_ + 999) / 1000;
    connect(reply, &QNetworkReply::finished, this, [=, this, receiver = QPointer<QObject>(receiver)] {
        --running_;
        deadline->stop();
        const Fetched fetched = Outcome(reply, maxBytes, cancelled_, *tooLarge, *timedOut, waited);
        // The reply is deleted only after Outcome has read its status, error and bytes.
        reply->deleteLater();
        if (receiver)
            done(fetched);
    });
}
