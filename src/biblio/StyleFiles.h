// Where the style files lie, and the shipped default style made from its readable description.
#pragma once

#include "biblio/BibStyle.h"

// The user's last style: "settings.dat" in the data folder.
QString SettingsStylePath();
// "defaults.dat" of the data folder, else that of the Quorvel folder; when neither exists the shipped style is
// put into the Quorvel folder, as an installation would. Empty when there is none and it cannot be put there.
QString DefaultStylePath();
// The style a bibliography window starts with: "settings.dat" when it exists, else the default style.
QString StyleToLoad();

// Lines of: field name, "before", "after", then any of bold italic underline smallcaps; '#' starts a comment.
// The lines' order is the order in the entry. Every standard field gets its entry with its name.
std::optional<BibStyle> StyleFromDescription(const QString& description, QString* error = nullptr);
// The style described in resources/styles/defaults.txt.
BibStyle ShippedDefaultStyle();
