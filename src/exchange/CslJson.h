// CSL JSON, what citation processors such as pandoc's read: an array of items, read and written.
#pragma once

#include "exchange/ForeignRecords.h"

#include <QByteArray>

class DataModule;

// The items of a CSL JSON text (an array of objects, or one object); cancelled between items.
ForeignReadResult ReadCslJson(const QByteArray& json, const Progress& progress = {});
// Appends the file's items to the table, all or none (see TakeInForeignRecords).
ImportResult ImportCslJson(DataModule& module, const QString& path, const Progress& progress = {});

// The CSL item type of an entry type ("article" -> "article-journal") and back.
QString CslType(const QString& entryType);
QString EntryTypeOfCslType(const QString& cslType);

// The table's visible records as a CSL JSON array, values rendered as text.
QByteArray CslJsonText(const Table& table, const QStringList& bibFieldNames, const Progress& progress = {});
// Writes CslJsonText through a temporary file; the reason of a failure, empty when written.
QString ExportCslJson(DataModule& module, const QString& path, const Progress& progress = {});
