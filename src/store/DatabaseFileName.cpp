// The names a database is saved under.
#include "store/DatabaseFileName.h"

#include "platform/Paths.h"

#include <QFileInfo>

QString WithDatabaseExtension(const QString& fileName)
{
    // QFileInfo's suffix is the text after the last dot of the file part, so "notes" becomes
    // "notes.qvd" while "notes.bak" stays as typed.
    return QFileInfo(fileName).suffix().isEmpty() ? fileName + QStringLiteral(".qvd") : fileName;
}

QString DefaultDatabaseFileName()
{
    return QStringLiteral("quorvel.qvd");
}

QString DefaultDatabasePath()
{
    return QuorvelFolder() + DefaultDatabaseFileName();
}
