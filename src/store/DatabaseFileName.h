// The names a database is saved under.
#pragma once

#include <QString>

// The name as typed, with ".qvd" appended when its file part has no extension.
QString WithDatabaseExtension(const QString& fileName);
// "quorvel.qvd": the database's file name when the settings name none.
QString DefaultDatabaseFileName();
// The Quorvel folder followed by the default file name: the database of a first run.
QString DefaultDatabasePath();
