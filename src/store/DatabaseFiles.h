// The files that make up a database: the database file, its side files beside it, and how a name is matched to them.
#pragma once

#include <QString>
#include <QStringList>

// The path a name leads to once symbolic links are followed: the file itself when it exists, otherwise its
// resolved folder and the name (or, for a link to a file not yet made, the link's target resolved the same way).
QString ResolvedFilePath(const QString& path);
// True when both names lead to one file: the same file on disk (also through a hard link), or, for a file not yet
// made, the same resolved path.
bool IsSameFile(const QString& a, const QString& b);

// The side files a database's commands read and write, in the database's folder: strings.qvs and quorvel.pre.
QStringList DatabaseSideFiles(const QString& databasePath);

// Why a command may not write (or read as its input) the file: it is the database or one of its side files.
// Empty when the file is another one.
QString DatabaseFileRefusal(const QString& file, const QString& databasePath);

// The marker of a replacement of the database and its side files that is under way (see FileSetReplacement).
QString DatabaseCommitMarker(const QString& databasePath);

// Keeps other Quorvel processes away from the side files of a database's folder, and from replacing a database
// there together with them, while it lives; on taking it, a replacement that a killed process left half done is
// finished. Locks of one folder nested in one process share the first one.
class SideFilesLock {
public:
    // databasePath: the database or any other file of its folder.
    explicit SideFilesLock(const QString& databasePath);
    ~SideFilesLock();
    SideFilesLock(const SideFilesLock&) = delete;
    SideFilesLock& operator=(const SideFilesLock&) = delete;
    // False when another process kept the lock for longer than a command takes; then error() says so.
    bool held() const { return error_.isEmpty(); }
    QString error() const { return error_; }

private:
    QString lockPath_;
    QString error_;
};
