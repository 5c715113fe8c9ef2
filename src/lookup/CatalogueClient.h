// Fetching one address from a catalogue over HTTP without waiting: the answer is handed on when it has arrived.
#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>
#include <functional>

// Why a catalogue's request brought no record: the transport's reasons, then the reader's.
enum class LookupFailure {
    None,
    TimedOut,    // no complete answer within the time-out
    Unreachable, // the connection failed
    HttpError,   // an error status
    TooLarge,    // the answer grew beyond its limit and was cut off
    Refused,     // unreadable or unsafe
    NotKnown,    // an answer without a record
    Cancelled    // the user ended the lookup
};

struct Fetched {
    QByteArray bytes;
    LookupFailure failure = LookupFailure::None;
    int detail = 0; // the seconds waited for a time-out, the status of an HTTP error

    bool ok() const { return failure == LookupFailure::None; }
};

class CatalogueClient : public QObject {
    Q_OBJECT
public:
    // Proxy from the system's settings; user agent "Quorvel/<version>".
    explicit CatalogueClient(QObject* parent = nullptr);

    // Starts the request and returns at once; done is called once, from the event loop, with the answer's bytes or
    // why there are none: the request fails, gives an error status, is not complete within the time-out, grows
    // beyond maxBytes (then it is cut off at once) or is cancelled. Nothing is called once the receiver is gone.
    // accept replaces the Accept header of a request that wants one format only.
    void fetch(const QUrl& url, qsizetype maxBytes, QObject* receiver, std::function<void(const Fetched&)> done,
               const QByteArray& accept = {});
    // Calls then after the pause, or at once on a cancel.
    void pause(int milliseconds, QObject* receiver, std::function<void()> then);

    void setTimeout(int milliseconds) { timeout_ = milliseconds; }
    int timeout() const { return timeout_; }
    // Replaces the waiting of a pause: the function is told its length and the lookup goes on without waiting.
    void setPause(std::function<void(int milliseconds)> pause) { pause_ = std::move(pause); }
    bool busy() const { return running_ > 0; }

    // Ends the requests and the pause under way at once; every later request fails as cancelled until clearCancel().
    void cancel();
    void clearCancel() { cancelled_ = false; }
    bool cancelled() const { return cancelled_; }
    // Tells the listeners which catalogue is asked now (attempt counts from 1).
    void announce(const QString& provider, int attempt) { emit asking(provider, attempt); }

    static QByteArray UserAgent();

signals:
    // Data arrived for a request under way.
    void progress();
    void asking(const QString& provider, int attempt);
    void cancelRequested();

private:
    QNetworkAccessManager network_;
    int timeout_ = 10000;
    std::function<void(int)> pause_;
    int running_ = 0;
    bool cancelled_ = false;
};
