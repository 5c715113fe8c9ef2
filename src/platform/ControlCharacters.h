// Characters that steer a terminal or the direction of text instead of showing: kept out of stored values and
// never written raw to a terminal.
#pragma once

#include <QString>

// C0 controls but tab and line feed, DEL, C1 controls, and the bidirectional embeddings, overrides and isolates.
bool IsControlCharacter(char32_t c);

// The text without those characters.
QString WithoutControlCharacters(const QString& text);
// The text with each of those characters written as \uXXXX.
QString WithControlCharactersShown(const QString& text);
