// The process-wide settings file quorvel.ini, opened on first use.
#pragma once

#include <QString>
#include <functional>

class IniFile;

// The settings file in the Quorvel folder.
IniFile& SettingsFile();
// Opens the settings file again from its current location (after QUORVEL_HOME changed, in tests).
void ReopenSettingsFile();
// Who tells the user that the settings file cannot be written: the window's message box, the command line's error
// output. Told once per file opened; without one, nobody is told.
void SetSettingsWriteFailureHandler(std::function<void(const QString& message)> handler);
