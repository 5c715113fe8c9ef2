// The office calls run on a thread of their own, so that a busy or hung office never freezes the windows.
#pragma once

#include <QString>
#include <functional>

// What an office job throws for a failure of its own (no office, a document that cannot be loaded or saved).
struct OfficeFailure {
    QString text;
};

// Runs job on a new thread and waits for it while the windows keep painting (user input waits until it ends).
// Returns the text of the failure the job threw (OfficeFailure or a UNO exception), empty when it ran through.
QString RunInOffice(const std::function<void()>& job);

// From inside a job: runs fn soon on the thread that waits in RunInOffice (status and progress of the windows).
void PostToWaitingThread(std::function<void()> fn);
