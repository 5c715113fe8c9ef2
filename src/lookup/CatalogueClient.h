// Fetching one address from a catalogue over HTTP, waiting with the event loop running so windows stay responsive.
#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>
#include <functional>

// Why a request brought no answer.
enum class FetchFailure { None, TimedOut, Unreachable, HttpError, TooLarge, Cancelled };

struct Fetched {
    QByteArray bytes;
    FetchFailure failure = FetchFailure::None;
    int httpStatus = 0; // of an error answer
};

class CatalogueClient : public QObject {
    Q_OBJECT
public:
    // Proxy from the system's settings; user agent "Quorvel/<version>".
    explicit CatalogueClient(QObject* parent = nullptr);

    // The answer's bytes, or why there are none: the request fails, gives an error status, is not complete within
    // the time-out, or grows beyond maxBytes (then it is cut off at once).
    Fetched fetch(const QUrl& url, qsizetype maxBytes);

    void setTimeout(int milliseconds) { timeout_ = milliseconds; }
    int timeout() const { return timeout_; }
    // How a pause between two attempts is spent; by default the event loop runs for that long or until a cancel.
    void setPause(std::function<void(int milliseconds)> pause) { pause_ = std::move(pause); }
    void pause(int milliseconds);
    bool busy() const { return busy_; }

    // Ends the request under way at once; every later request fails as cancelled until clearCancel().
    void cancel();
    void clearCancel() { cancelled_ = false; }
    bool cancelled() const { return cancelled_; }
    // Tells the listeners which catalogue is asked now (attempt counts from 1).
    void announce(const QString& provider, int attempt) { emit asking(provider, attempt); }

    static QByteArray UserAgent();

signals:
    // Data arrived for the request under way.
    void progress();
    void asking(const QString& provider, int attempt);
    void cancelRequested();

private:
    QNetworkAccessManager network_;
    int timeout_ = 10000;
    std::function<void(int)> pause_;
    bool busy_ = false;
    bool cancelled_ = false;
};
