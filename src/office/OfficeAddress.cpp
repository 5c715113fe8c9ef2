// Reading the office's address from the settings file.
#include "office/OfficeAddress.h"

#include "platform/IniFile.h"
#include "platform/Settings.h"

#include <QFileInfo>
#include <QStandardPaths>

QString OfficeAddress::connection() const
{
    return QStringLiteral("socket,host=%1,port=%2").arg(host).arg(port);
}

QString OfficeAddress::programPath() const
{
    // A configured program that is not executable gives empty, and soffice from the PATH and the
    // fixed folder are then not tried.
    if (!program.isEmpty())
        return QFileInfo(program).isExecutable() ? program : QString();
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (!onPath.isEmpty())
        return onPath;
    const QString installed = QStringLiteral("/usr/lib/libreoffice/program/soffice");
    return QFileInfo(installed).isExecutable() ? installed : QString();
}

OfficeAddress ReadOfficeAddress()
{
    const IniFile& settings = SettingsFile();
    const QString section = QStringLiteral("Office");
    OfficeAddress address;
    address.host = settings.readString(section, QStringLiteral("Host"), address.host);
    address.port = settings.readInteger(section, QStringLiteral("Port"), address.port);
    address.program = settings.readString(section, QStringLiteral("Program"));
    return address;
}
