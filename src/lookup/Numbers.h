// Catalogue numbers (EAN, ISBN, ISSN) as typed: cleaning, check digits, and prices given in hundredths.
#pragma once

#include <QString>

// The number without any "-" or space.
QString CleanNumber(const QString& typed);

// A cleaned EAN-13: 13 digits whose last one is the check digit of the twelve before it.
bool IsValidEan(const QString& cleaned);
// A cleaned ISBN: ten characters (nine digits and a check digit or X) or a 13-digit EAN starting with 978 or 979.
bool IsValidIsbn(const QString& cleaned);
// A cleaned ISSN: seven digits and a check digit or X.
bool IsValidIssn(const QString& cleaned);

// The 13 digits of a valid ISBN (the EAN of an ISBN-10 starts with 978 and has a check digit of its own).
QString IsbnAsEan(const QString& cleanedIsbn);

// An amount in hundredths written with a point before its last two digits: 1995 gives 19.95, 95 gives 0.95,
// 5 gives 0.05. Text that is not a whole number of hundredths comes back as it is.
QString AmountText(const QString& hundredths);
