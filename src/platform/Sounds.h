// Playing the program's short wave sounds, when the user has them switched on.
#pragma once

#include <QString>

// Plays the wave resource of that name (START, CLICK, OPEN, KLOPF, CLOSE) unless the setting PlaySounds is off.
void PlaySoundResource(const QString& name);
