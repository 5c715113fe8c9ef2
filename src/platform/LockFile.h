// Advisory locks on lock files that end with the process that holds them, however it ends.
#pragma once

#include <QString>

// Opens the lock file (made when missing) and locks it exclusively, waiting up to waitMilliseconds for another
// process to let go. Returns the open handle that holds the lock; -1 when no lock file can be made there (a missing
// or read-only folder), -2 when another process still holds it. A lock taken on a file that its holder removed
// meanwhile is no lock: then the new file is tried.
int LockFileHandle(const QString& lockPath, int waitMilliseconds = 0);
// Removes the lock file while it is still locked, then lets it go: a process that opened it meanwhile finds its
// lock on a removed file and tries again.
void ReleaseLockFile(const QString& lockPath, int handle);
