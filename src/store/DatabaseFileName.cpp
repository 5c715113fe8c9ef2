// The name a database is saved under.
#include "store/DatabaseFileName.h"

#include <QFileInfo>

QString WithDatabaseExtension(const QString& fileName)
{
    return QFileInfo(fileName).suffix().isEmpty() ? fileName + QStringLiteral(".qvd") : fileName;
}
