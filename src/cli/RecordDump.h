// One record as a line of JSON: the table's field names as keys, only the filled fields, in field order.
#pragma once

#include "store/Table.h"

#include <QString>

QString RecordJson(const Table& table, Bookmark record);
