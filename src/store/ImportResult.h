// What an import did, for the window or the command line to show: the one shape every importer returns.
#pragma once

#include "store/DuplicateKeys.h"

#include <QList>
#include <QString>
#include <QStringList>

struct ImportResult {
    enum class Status { Imported, Empty, Unreadable, Refused, NoRecords, Cancelled };
    Status status = Status::Unreadable;
    int records = 0;               // records taken in
    QString message;               // the refusal or the reason, ready to show; empty when imported or cancelled
    int line = 0;                  // the line of the file the message is about; 0 for the file as a whole
    QString summary;               // what the user reads after an import: the counts and what did not arrive as written
    QList<RenamedKey> renamedKeys; // keys the table already had or that were missing, and what they became
    QStringList keys;              // the keys of the records taken in, in order
    bool imported() const { return status == Status::Imported; }
    // The note on an empty file is shown even where the language's catalogue has no text for it.
    bool hasMessage() const { return status == Status::Empty || !message.isEmpty(); }
};
