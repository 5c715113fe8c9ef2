// A headless LibreOffice of the test's own, with its own profile and port, ended by its process group at the end.
#pragma once

#include "office/Office.h"
#include "office/OfficeThread.h"
#include "platform/IniFile.h"
#include "platform/Settings.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <csignal>
#include <unistd.h>

class TestOffice {
public:
    TestOffice()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        port_ = probe.serverPort();
        probe.close();
        process_.setProgram(QStringLiteral("/usr/lib/libreoffice/program/soffice"));
        process_.setArguments(
            {QStringLiteral("--headless"), QStringLiteral("--invisible"), QStringLiteral("--norestore"),
             QStringLiteral("--nologo"), QStringLiteral("--nodefault"),
             QStringLiteral("--accept=socket,host=127.0.0.1,port=%1;urp;").arg(port_),
             QStringLiteral("-env:UserInstallation=%1").arg(QUrl::fromLocalFile(profile_.path()).toString())});
        process_.setStandardOutputFile(profile_.filePath(QStringLiteral("office.log")));
        process_.setStandardErrorFile(profile_.filePath(QStringLiteral("office.log")));
        // Its own process group, so that the office it forks ends with it.
        process_.setChildProcessModifier([] { ::setsid(); });
        process_.start();
        QElapsedTimer waited;
        waited.start();
        while (!listening() && waited.elapsed() < 60000 && process_.state() != QProcess::NotRunning)
            QThread::msleep(100);
    }

    ~TestOffice()
    {
        if (process_.processId() > 0)
            ::kill(-pid_t(process_.processId()), SIGKILL);
        process_.waitForFinished(5000);
    }

    bool listening() const
    {
        QTcpSocket socket;
        socket.connectToHost(QStringLiteral("127.0.0.1"), port_);
        return socket.waitForConnected(200);
    }

    int port() const { return port_; }

    // The settings of the current settings file name this office; no other office is ever started.
    void writeSettings() const
    {
        IniFile& settings = SettingsFile();
        settings.writeString(QStringLiteral("Office"), QStringLiteral("Host"), QStringLiteral("127.0.0.1"));
        settings.writeInteger(QStringLiteral("Office"), QStringLiteral("Port"), port_);
        settings.writeString(QStringLiteral("Office"), QStringLiteral("Program"),
                             QStringLiteral("/nonexistent/soffice"));
    }

private:
    QTemporaryDir profile_;
    QProcess process_;
    int port_ = 0;
};
