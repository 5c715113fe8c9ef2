// Fetching one address from a catalogue over HTTP, waiting with the event loop running so windows stay responsive.
#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>
#include <functional>
#include <optional>

class CatalogueClient : public QObject {
    Q_OBJECT
public:
    // Proxy from the system's settings; user agent "Quorvel/<version>".
    explicit CatalogueClient(QObject* parent = nullptr);

    // The answer's bytes; nothing when the request fails, gives an error status, is not complete within the
    // time-out, or grows beyond maxBytes (then it is cut off at once).
    std::optional<QByteArray> fetch(const QUrl& url, qsizetype maxBytes);

    void setTimeout(int milliseconds) { timeout_ = milliseconds; }
    // How a pause between two attempts is spent; by default the event loop runs for that long.
    void setPause(std::function<void(int milliseconds)> pause) { pause_ = std::move(pause); }
    void pause(int milliseconds) { pause_(milliseconds); }
    bool busy() const { return busy_; }

    static QByteArray UserAgent();

signals:
    // Data arrived for the request under way.
    void progress();

private:
    QNetworkAccessManager network_;
    int timeout_ = 10000;
    std::function<void(int)> pause_;
    bool busy_ = false;
};
