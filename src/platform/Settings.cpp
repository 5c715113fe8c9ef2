// The process-wide settings file.
#include "platform/Settings.h"

#include "platform/IniFile.h"
#include "platform/Paths.h"

#include <memory>

static std::unique_ptr<IniFile>& settingsInstance()
{
    static std::unique_ptr<IniFile> instance;
    return instance;
}

IniFile& SettingsFile()
{
    if (!settingsInstance())
        ReopenSettingsFile();
    return *settingsInstance();
}

void ReopenSettingsFile() { settingsInstance() = std::make_unique<IniFile>(SettingsFilePath()); }
