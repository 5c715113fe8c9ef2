// The name a database is saved under.
#pragma once

#include <QString>

// The name as typed, with ".qvd" appended when its file part has no extension.
QString WithDatabaseExtension(const QString& fileName);
