// Rules of the record editor that need no window: caption, record counter, gender codes, fixed entry lists.
#pragma once

#include "store/Table.h"

#include <QString>
#include <QStringList>

// Text 538, ": " and the record's Autor, else its Herausgeber, else its Zeitschrift.
QString EditorCaption(const Table& table);
// The current record number, "/" and the record count.
QString RecordCounterText(const Table& table);

// The gender selector's captions and the codes stored in Geschlecht, entry by entry.
QStringList GenderCaptions();
QStringList GenderCodes();
// The entry whose code equals the value; -1 when none does.
int GenderEntry(const QString& code);
// The code of an entry; empty for -1.
QString GenderCode(int entry);

// The language box's entries, in order.
QStringList LanguageEntries();
// The values the status selector stores in Erworben, with their caption texts 635 to 638.
QStringList StatusValues();
constexpr int FirstStatusCaption = 635;
