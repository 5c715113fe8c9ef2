// One Quorvel per data folder: a second start hands its command line to the running one.
#pragma once

#include <QObject>
#include <QStringList>
#include <memory>

class QLocalServer;
class QLockFile;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // Takes the lock of the data folder; the first instance then listens for the command lines of later starts.
    explicit SingleInstance(const QString& dataFolder);
    ~SingleInstance() override;
    bool isFirst() const { return server_ != nullptr; }
    // In a later start: gives the arguments to the first instance; false when it does not answer.
    bool handOver(const QStringList& arguments) const;

signals:
    // In the first instance: a later start's arguments, files as absolute paths.
    void argumentsReceived(const QStringList& arguments);

private:
    void receive();

    QString name_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
};
