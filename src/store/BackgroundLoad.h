// Loading a database on a thread of its own while the calling thread goes on with its events.
#pragma once

#include "store/DatabaseFile.h"

// Loads the file as LoadDatabase does, on a worker thread, while the caller's thread keeps handling its events
// (paints and timers; input waits until the load is over) and hears progress as the load advances. The table is
// replaced on the caller's thread once the file is read whole; a failure throws DatabaseError and leaves it alone.
void LoadDatabaseInBackground(Table& table, const QString& path, const LoadProgress& progress);
