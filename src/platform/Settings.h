// The process-wide settings file quorvel.ini, opened on first use.
#pragma once

class IniFile;

// The settings file in the Quorvel folder.
IniFile& SettingsFile();
// Opens the settings file again from its current location (after QUORVEL_HOME changed, in tests).
void ReopenSettingsFile();
