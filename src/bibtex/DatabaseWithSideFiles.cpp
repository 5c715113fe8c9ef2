// The database and its side files replaced as one set.
#include "bibtex/DatabaseWithSideFiles.h"

#include "bibtex/Preamble.h"
#include "platform/FileSetReplace.h"
#include "platform/Paths.h"
#include "store/DatabaseFile.h"
#include "store/DatabaseFiles.h"
#include "store/Table.h"

#include <QFile>
#include <QFileInfo>

QString SaveDatabaseWithSideFiles(Table& table, const SideFileChanges& changes, const QString& databasePath,
                                  const std::function<void(int)>& afterStep)
{
    // The table's check runs first, before any path is resolved or any file is gathered into the
    // set below.
    table.checkBrowseMode();
    // A link is followed: the real file is replaced and its side files lie beside it.
    const QString database = ResolvedFilePath(databasePath);
    // The folder comes from the resolved path, so the side files are gathered beside the real
    // database file rather than beside a link to it.
    const QString folder = FolderOf(QFileInfo(database).absoluteFilePath());
    FileSetReplacement files(DatabaseCommitMarker(database));
    files.add(database, PackTable(table));
    if (changes.abbreviations)
        files.add(folder + QStringLiteral("strings.qvs"), StringsFileBytes(*changes.abbreviations));
    if (changes.preamble) {
        QFile previous(PreambleFilePath(folder));
        // The current preamble file's bytes are added as the backup in the same set. When no
        // preamble file exists, no backup is added and any earlier backup is left alone.
        if (previous.exists()) {
            // An unreadable previous preamble ends the save with its reason, before commit is ever
            // reached.
            if (!previous.open(QIODevice::ReadOnly))
                return QStringLiteral("%1: cannot read the preamble file: %2")
                    .arg(previous.fileName(), previous.errorString());
            files.add(PreambleBackupPath(folder), previous.readAll());
        }
        files.add(PreambleFilePath(folder), PreambleFileBytes(*changes.preamble));
    }
    QString error;
    // Commit fills error when it fails; an empty result tells the caller the whole set was saved.
    return files.commit(&error, afterStep) ? QString() : error;
}
