// Where help and contact lead: the help pages shipped with the program, or the web addresses set in the settings file.
#include "platform/Help.h"

#include "platform/IniFile.h"
#include "platform/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

const QString HelpPage = QStringLiteral("index.html");

QString DefaultSetting(const char* key)
{
    return SettingsFile().readString(QStringLiteral("Default"), QLatin1String(key), QString()).trimmed();
}

QString LanguageFolder(int languageOffset)
{
    switch (languageOffset) {
    case 0:
        return QStringLiteral("de");
    case 2000:
        return QStringLiteral("fr");
    case 3000:
        return QStringLiteral("es");
    default:
        return QStringLiteral("en");
    }
}

} // namespace

QString HelpFolder()
{
    return HelpFolderFor(QCoreApplication::applicationDirPath());
}

QString HelpFolderFor(const QString& programFolder)
{
    // Installed in the share folder beside the program's; in the build tree the sources' copy serves. An installed
    // program never reads the sources of the machine it was built on.
    QStringList candidates = {programFolder + QStringLiteral("/" QUORVEL_INSTALLED_HELP)};
    const QString buildTree = QDir::cleanPath(QString::fromUtf8(QUORVEL_BUILD_TREE));
    const QString program = QDir::cleanPath(programFolder);
    if (program == buildTree || program.startsWith(buildTree + u'/'))
        candidates << QString::fromUtf8(QUORVEL_SOURCE_HELP);
    for (const QString& folder : candidates)
        if (QFileInfo::exists(folder + QStringLiteral("/en/") + HelpPage))
            return QDir::cleanPath(folder);
    return {};
}

QString HelpPageAddress(int languageOffset)
{
    QString host = DefaultSetting("HelpHost");
    if (!host.isEmpty()) {
        while (host.endsWith(u'/'))
            host.chop(1);
        return host + (languageOffset == 0 ? QStringLiteral("/de/hilfe.html") : QStringLiteral("/en/help.html"));
    }
    const QString folder = HelpFolder();
    const QString page = folder + u'/' + LanguageFolder(languageOffset) + u'/' + HelpPage;
    return QFileInfo::exists(page) ? page : folder + QStringLiteral("/en/") + HelpPage;
}

QString HomePageAddress()
{
    return DefaultSetting("HomePage");
}

QString SupportEMail()
{
    return DefaultSetting("EMail");
}
