// Saving the database together with its side files strings.qvs and quorvel.pre as one change.
#pragma once

#include "bibtex/Strings.h"

#include <QString>
#include <functional>
#include <optional>

class Table;

// The side files that change with the database; a file left out stays as it is.
struct SideFileChanges {
    std::optional<QList<Abbreviation>> abbreviations; // the rows strings.qvs is to hold
    std::optional<QString> preamble;                  // quorvel.pre's text; the previous file becomes preambel.bak
};

// Writes the table to the database and the changed side files beside the file it resolves to, as one change,
// under the caller's SideFilesLock: empty when done, otherwise why, with every file as it was. afterStep as
// FileSetReplacement::commit.
QString SaveDatabaseWithSideFiles(Table& table, const SideFileChanges& changes, const QString& databasePath,
                                  const std::function<void(int step)>& afterStep = {});
