// The process-wide settings file.
#include "platform/Settings.h"

#include "platform/IniFile.h"
#include "platform/Paths.h"

#include <memory>
#include <utility>

static std::unique_ptr<IniFile>& settingsInstance()
{
    static std::unique_ptr<IniFile> instance;
    return instance;
}

static std::function<void(const QString&)>& writeFailureHandler()
{
    static std::function<void(const QString&)> handler;
    return handler;
}

void SetSettingsWriteFailureHandler(std::function<void(const QString&)> handler)
{
    writeFailureHandler() = std::move(handler);
}

IniFile& SettingsFile()
{
    if (!settingsInstance())
        ReopenSettingsFile();
    return *settingsInstance();
}

void ReopenSettingsFile()
{
    settingsInstance() = std::make_unique<IniFile>(SettingsFilePath());
    // Every change rewrites the file: the user hears of the first failure, not of each setting after it.
    settingsInstance()->onWriteFailure([told = false](const QString& fileName) mutable {
        if (std::exchange(told, true) || !writeFailureHandler())
            return;
        writeFailureHandler()(
            QStringLiteral("The settings file %1 cannot be written: changed settings are not kept.").arg(fileName));
    });
}
