// Running a built program from a test: to its end with its output, or killed with SIGKILL part-way through.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>
#include <csignal>
#include <functional>

struct ProgramRun {
    int exitCode;
    QString out;
    QString err;
};

// The program with QUORVEL_HOME set to home, so that it never reads or writes the user's own settings.
inline void PrepareProgram(QProcess& process, const QString& home, const std::function<void()>& inChild = {})
{
    if (inChild)
        process.setChildProcessModifier(inChild);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUORVEL_HOME"), home);
    process.setProcessEnvironment(environment);
}

// Runs the program to its end (at most a minute); inChild runs in the child before the program starts.
inline ProgramRun RunProgram(const QString& program, const QStringList& args, const QString& home,
                             const std::function<void()>& inChild = {})
{
    QProcess process;
    PrepareProgram(process, home, inChild);
    process.start(program, args);
    process.waitForFinished(60000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// Starts the program and kills it with SIGKILL after the given time, as a power cut or the OOM killer would;
// false when it did not start.
inline bool RunKilledAfter(const QString& program, const QStringList& args, const QString& home, qint64 milliseconds)
{
    QProcess process;
    PrepareProgram(process, home);
    process.start(program, args);
    if (!process.waitForStarted())
        return false;
    QThread::msleep(quint64(milliseconds));
    ::kill(pid_t(process.processId()), SIGKILL);
    process.waitForFinished();
    return true;
}
