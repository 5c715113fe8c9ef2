// Where the program keeps its settings and data: the common documents folder, the Quorvel folder, the data folder and
// the database path.
#pragma once

#include <QString>

// The shared documents folder; the environment variable QUORVEL_HOME replaces it.
QString CommonDocumentsFolder();
// CommonDocumentsFolder() + "/Quorvel/": the folder of the settings file and the default data folder.
QString QuorvelFolder();
// QuorvelFolder() + "quorvel.ini".
QString SettingsFilePath();

// The data folder (ends with a separator) and the full path of the current database file.
extern QString DataFolder;
extern QString DatabasePath;

// The folder part of a path, ending with a separator.
QString FolderOf(const QString& path);
