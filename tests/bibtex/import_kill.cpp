// Test helper: imports a .bib file into a database as quorvel-cli does and kills itself with SIGKILL after the
// given step of writing the database and its side files, as a power cut or the OOM killer would.
#include "bibtex/BibImport.h"
#include "platform/ScriptedDialogs.h"
#include "store/DataModule.h"
#include "store/DatabaseFile.h"
#include "store/DatabaseFiles.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>
#include <csignal>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList args = application.arguments();
    if (args.size() != 4) {
        QTextStream(stderr) << "usage: import_kill DB.qvd FILE.bib STEP" << Qt::endl;
        return 2;
    }
    const QString database = QFileInfo(args[1]).absoluteFilePath();
    const int killedAfter = args[3].toInt();
    ScriptedServices quiet;
    DataModule module;
    const SideFilesLock sideFiles(database);
    DataModule::createSchema(module.table);
    LoadDatabase(module.table, database);
    DataModule::definePrimaryIndex(module.table);
    module.refreshBibFieldNames();
    const BibImportResult result = ImportBib(module, args[2], QFileInfo(database).absolutePath() + QLatin1Char('/'));
    const QString error = SaveImportWithSideFiles(module.table, result, database, [killedAfter](int step) {
        if (step == killedAfter)
            std::raise(SIGKILL);
    });
    QTextStream(stderr) << error << Qt::endl;
    return error.isEmpty() ? 0 : 2;
}
