// An office this program starts headless: a process group of its own, which a watchdog kills when this program ends.
#pragma once

#include <QString>
#include <QStringList>
#include <sys/types.h>

class OfficeProcess {
public:
    // Starts the program with its output to the null device; throws OfficeFailure when it cannot be started.
    OfficeProcess(const QString& program, const QStringList& arguments);
    // Lets the watchdog go: it kills what is left of the office's group and removes the guarded lock files then.
    ~OfficeProcess();
    OfficeProcess(const OfficeProcess&) = delete;
    OfficeProcess& operator=(const OfficeProcess&) = delete;

    // Whether a process of the office's group listens on the TCP port. Not so when the office handed its
    // arguments to an office that ran already (the same user profile) and ended.
    bool serves(int port) const;
    // The lock file beside a document the office opened: removed when the office has to be killed.
    void guardLockFile(const QString& lockFile);
    // Waits up to the time for every process of the group to end; kills them after it. True when they ended.
    bool waitForEnd(int milliseconds);

private:
    bool groupAlive();
    pid_t pid_ = -1;         // also the process group's id
    bool collected_ = false; // the started process has ended and been waited for
    int guard_ = -1;         // the write end of the watchdog's pipe: its end of file means this program has ended
    QStringList lockFiles_;
};
