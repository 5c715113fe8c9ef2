// The database file: the table's own serialised form inside one zlib stream, and the moments it is read and written.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <stdexcept>

class IniFile;
class Table;
class DataModule;

struct DatabaseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The inner layer: magic, version, field definitions, then the records in the table's order, each as its
// filled fields (field number and value); numbers as 7-bit groups, strings as UTF-8 with their length.
QByteArray SerializeTable(const Table& table);
// The same handed to sink in pieces of about a megabyte.
void SerializeTable(const Table& table, const std::function<void(QByteArrayView)>& sink);
// The file's content: the inner layer compressed as it is serialised.
QByteArray PackTable(const Table& table);
// Told how far a load has come, in percent; called on the loading thread.
using LoadProgress = std::function<void(int percent)>;

// Replaces the table's structure and records; throws DatabaseError and leaves the table alone when the data is no
// table.
void DeserializeTable(Table& table, const QByteArray& data);

// Posts a pending edit and writes the table to the path (through a temporary file beside it). Throws DatabaseError.
// Returns ProtectUnreadableDatabase's notice.
QString SaveDatabase(Table& table, const QString& path);
// Replaces the table by the file's content. Throws DatabaseError on any failure, leaving the table alone.
void LoadDatabase(Table& table, const QString& path, const LoadProgress& progress = {});

struct StartupLoad {
    bool loaded = false;
    QString problem; // what the user is to read at once: the file and why it was not loaded; empty when there is none
};

// Loads DatabasePath into Main at start-up; a file that cannot be loaded gives an empty table with the standard
// fields and the problem naming the file and the reason (a missing default file, the first run, gives none).
// Then defines the primary index and rebuilds the BibTeX names.
StartupLoad LoadDatabaseAtStartup(DataModule& module);

// Where the exit may save the table without replacing a file this run did not load: the run's file (loaded or
// saved in this run) when there is one; otherwise the database path, or the default path when no file exists at
// the database path, as long as no file is there or it is the file found unreadable at start-up (moved aside
// first). Empty when neither may be written.
QString ExitSaveTarget(const QString& runFile, const QString& databasePath, const QString& defaultPath);

// A file that existed but could not be read at start-up is moved aside before anything is saved over it. Returns
// the notice that tells the user where it went, empty when nothing was moved.
QString ProtectUnreadableDatabase(const QString& path);

// Brings the optional-field keys of sections OptFelder and ListView in line with the loaded table's optional fields.
void ReconcileOptionalFieldSettings(IniFile& settings, const QStringList& bibFieldNames);
