// Catalogue numbers: cleaning, check digits and amounts.
#include "lookup/Numbers.h"

namespace {
// Empty text counts as not all digits, so every validator built on this rejects an empty number.
bool AllDigits(QStringView text)
{
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return !text.isEmpty();
}

int DigitValue(QChar c)
{
    // X in either case is worth 10, and any other character is worth its code minus '0'; callers
    // check the characters before they rely on the value.
    return c.toUpper() == u'X' ? 10 : c.unicode() - u'0';
}

// The EAN check digit of twelve digits: weights 1 and 3 alternating.
int EanCheckDigit(QStringView twelve)
{
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += DigitValue(twelve[i]) * (i % 2 ? 3 : 1);
    // E.g. 978030640615 sums to 93, giving (10 - 3) % 10 = 7; the outer modulo turns a sum ending
    // in 0 into check digit 0 rather than 10.
    return (10 - sum % 10) % 10;
}

// Digits weighted from length down to 1 sum to a multiple of 11, the last may stand for 10 as X.
bool ModElevenValid(const QString& cleaned, int length)
{
    // Only the last character may be X; every character before it must be a digit.
    if (cleaned.size() != length || !AllDigits(QStringView(cleaned).first(length - 1)))
        return false;
    const QChar check = cleaned.back();
    if (!check.isDigit() && check.toUpper() != u'X')
        return false;
    int sum = 0;
    // E.g. the ISBN-10 0306406152: 0·10 + 3·9 + 0·8 + 6·7 + 4·6 + 0·5 + 6·4 + 1·3 + 5·2 + 2·1 =
    // 132 = 12·11, so it is valid.
    for (int i = 0; i < length; ++i)
        sum += DigitValue(cleaned[i]) * (length - i);
    return sum % 11 == 0;
}
} // namespace

QString CleanNumber(const QString& typed)
{
    QString cleaned = typed;
    // Only hyphens and spaces are removed; any other stray character stays and makes the
    // validators fail.
    cleaned.remove(u'-').remove(u' ');
    return cleaned;
}

bool IsValidEan(const QString& cleaned)
{
    return cleaned.size() == 13 && AllDigits(cleaned) && EanCheckDigit(cleaned) == DigitValue(cleaned[12]);
}

bool IsValidIsbn(const QString& cleaned)
{
    if (cleaned.size() == 13)
        return (cleaned.startsWith(u"978") || cleaned.startsWith(u"979")) && IsValidEan(cleaned);
    return ModElevenValid(cleaned, 10);
}

bool IsValidIssn(const QString& cleaned)
{
    return ModElevenValid(cleaned, 8);
}

QString IsbnAsEan(const QString& cleanedIsbn)
{
    if (cleanedIsbn.size() == 13)
        return cleanedIsbn;
    // Assumes a valid ISBN-10: its own check digit is dropped and a new one computed, e.g.
    // 0306406152 becomes 978030640615 followed by 7.
    const QString twelve = QStringLiteral("978") + cleanedIsbn.first(9);
    return twelve + QString::number(EanCheckDigit(twelve));
}

QString AmountText(const QString& hundredths)
{
    const QString trimmed = hundredths.trimmed();
    if (!AllDigits(trimmed))
        return trimmed;
    QString digits = trimmed;
    // E.g. "0095" loses one zero to "095" and becomes "0.95"; "5" is padded to "005" and gives
    // "0.05". Empty text is not all digits, so it comes back empty.
    while (digits.size() > 3 && digits.front() == u'0')
        digits.remove(0, 1);
    digits = digits.rightJustified(3, u'0');
    return digits.insert(digits.size() - 2, u'.');
}
