// The addresses of the help pages, the home page and the support e-mail, configurable in the settings file.
#include "platform/Help.h"

#include "platform/IniFile.h"
#include "platform/Settings.h"

static QString DefaultSetting(const char* key, const char* defaultValue)
{
    return SettingsFile().readString(QStringLiteral("Default"), QLatin1String(key), QLatin1String(defaultValue));
}

QString HelpPageAddress(int languageOffset)
{
    QString host = DefaultSetting("HelpHost", "https://www.quorvel.example");
    while (host.endsWith(u'/'))
        host.chop(1);
    return host + (languageOffset == 0 ? QStringLiteral("/de/hilfe.html") : QStringLiteral("/en/help.html"));
}

QString HomePageAddress() { return DefaultSetting("HomePage", "https://www.quorvel.example"); }

QString SupportEMail() { return DefaultSetting("EMail", "support@quorvel.example"); }
