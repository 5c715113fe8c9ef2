// Finding, removing and showing control characters.
#include "platform/ControlCharacters.h"

bool IsControlCharacter(char32_t c)
{
    // Tab and line feed are excluded first, so they survive removal; carriage return is below 0x20
    // and counts.
    if (c == u'\t' || c == u'\n')
        return false;
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

QString WithoutControlCharacters(const QString& text)
{
    QString kept = text;
    kept.removeIf([](QChar c) { return IsControlCharacter(c.unicode()); });
    return kept;
}

QString WithControlCharactersShown(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (QChar c : text) {
        if (IsControlCharacter(c.unicode()))
            shown += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}
