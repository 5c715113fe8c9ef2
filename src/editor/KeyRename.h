// Renaming the citation key of the current record: a new record takes every value, the old one goes.
#pragma once

#include "store/DataModule.h"

#include <optional>

// The current record's key, after a pending edit is posted; none when there is no record to rename.
std::optional<QString> KeyToRename(Table& table);
// Gives the current record the key wanted; returnPoint receives the old record's place while the record is moved
// over. Returns why not: message 37 when another record holds the key; empty when renamed or when wanted is the
// current key, which leaves everything as it was.
QString RenameCurrentKey(DataModule& module, const QString& wanted, Bookmark& returnPoint);
