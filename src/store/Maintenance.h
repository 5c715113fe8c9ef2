// The database maintenance commands: delete all records, remove the marked duplicates, total of the prices.
#pragma once

#include <QString>

class DataModule;

// Deletes every record of Main without asking per record; the caller asks once beforehand.
void DeleteAllRecords(DataModule& module);
// Deletes the records whose key contains "DUPLIKAT" (case-sensitive) and ends on the first record;
// returns how many were deleted.
int RemoveDuplicates(DataModule& module);
struct PriceSum {
    QString text;          // two decimals, right-aligned to at least 6 characters
    QString invalidPrices; // the message naming the records whose price is no number; empty when there are none
};

// The sum of every valid price. Empty prices are skipped; the records with an invalid price are left out.
PriceSum PriceSumText(DataModule& module);
// Reads a price: blanks, an optional sign, digits, optionally "." and digits, optionally "E"/"e" with an
// optional sign and digits, and nothing after; false when the text is no number.
bool ParsePrice(const QString& text, double* value);
