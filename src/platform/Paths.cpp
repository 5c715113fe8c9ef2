// Settings and data locations.
#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString DataFolder;
QString DatabasePath;

static QString withSeparator(const QString& folder)
{
    // Adds '/' only when it is missing, so callers can append file names directly.
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

QString CommonDocumentsFolder()
{
    // A non-empty QUORVEL_HOME wins. cleanPath drops a trailing separator, and withSeparator then
    // puts one back.
    const QString home = qEnvironmentVariable("QUORVEL_HOME");
    if (!home.isEmpty())
        return withSeparator(QDir::cleanPath(home));
    return withSeparator(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

QString QuorvelFolder()
{
    return CommonDocumentsFolder() + QStringLiteral("Quorvel/");
}

QString SettingsFilePath()
{
    return QuorvelFolder() + QStringLiteral("quorvel.ini");
}

// absolutePath resolves a relative path against the current directory before the separator is
// added.
QString FolderOf(const QString& path)
{
    return withSeparator(QFileInfo(path).absolutePath());
}
