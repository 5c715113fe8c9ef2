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

