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

// True when a record other than the one being edited holds the key (exact comparison); a new record
// being inserted is compared with every stored record.
bool KeyHeldByAnother(const Table& table, const QString& key);
// The catalogue message that warns about the key of the record about to be posted: 39 when the key is
// empty, 37 when another record has it; 0 when it is fine or was not typed (a stored key left alone).
int KeyWarning(const Table& table);

// True for a new record the user left as the editor made it: nothing typed, the type the first entry type.
// Closing the editor drops such a record instead of storing a blank keyless one.
bool IsUntouchedNewRecord(const Table& table);

// A caption written for a narrow two-line box ("Anno- tation") joined again into its word ("Annotation").
QString UnbrokenCaption(const QString& caption);

// The values the status selector stores in Erworben, with their caption texts 635 to 638.
QStringList StatusValues();
constexpr int FirstStatusCaption = 635;
