// quorvel-cli's standard output and error: raw to files and pipes, control characters shown as \uXXXX on a terminal.
#pragma once

#include <QFile>
#include <QIODevice>
#include <QStringDecoder>
#include <cstdio>

class ConsoleOutput : public QIODevice {
public:
    explicit ConsoleOutput(FILE* stream);

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    QFile file_;
    bool terminal_;
    QStringDecoder decoder_{QStringDecoder::Utf8};
};
