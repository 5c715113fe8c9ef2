// The three looks of the program: "Quorvel Silver", "Office 2007 Blue" and "Dark & Green".
#pragma once

#include <QStringList>

enum class Theme { Silver = 0, Blue = 1, Dark = 2 };

// The style box's entries in the order of the setting Style.
QStringList ThemeNames();
// Applies a theme to the whole application (Fusion style, palette and style sheet).
void ApplyTheme(Theme theme);
// Applies the theme stored as a Style value; a value without a theme keeps the dark design style.
// Returns the style box index: the value, or -1 when it names no theme.
int ApplyStyleSetting(int style);
