// Renaming the citation key of the current record: a new record takes every value, the old one goes.
#pragma once

#include "store/DataModule.h"

// Asks for the new key until it is the current one (also on cancel) or no record has it yet;
// returnPoint receives the old record's place while the record is moved over. True when renamed.
bool RenameCurrentKey(DataModule& module, Bookmark& returnPoint);
