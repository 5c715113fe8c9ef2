// Playing the program's short wave sounds, when the user has them switched on.
#include "platform/Sounds.h"

#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/Settings.h"

void PlaySoundResource(const QString& name)
{
    // Read at every sound, so that the toggle takes effect at once.
    if (SettingsFile().readBool(QStringLiteral("Default"), QStringLiteral("PlaySounds"), true))
        sound().play(name);
}
