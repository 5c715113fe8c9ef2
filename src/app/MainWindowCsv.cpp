// The main window's CSV commands: the export of the whole table and the import that replaces it.
#include "app/ImportReport.h"
#include "app/MainWindow.h"
#include "exchange/TableCsv.h"
#include "platform/Dialogs.h"
#include "platform/FileFilter.h"
#include "platform/Paths.h"
#include "store/Catalog.h"
#include "store/DataModule.h"
#include "store/DatabaseFiles.h"

#include <QProgressBar>

void MainWindow::exportCsv()
{
    const std::optional<QString> chosen =
        dialogs().saveFile(FileRequest{{}, CatalogText(86), QStringLiteral("csv"), {}, {}, false});
    // Cancelling or an empty name ends the command without touching the status panels.
    if (!chosen || chosen->isEmpty())
        return;
    // The csv extension is added before the path is checked against DatabasePath.
    const QString path = WithExtension(*chosen, QStringLiteral("csv"));
    if (const QString refusal = DatabaseFileRefusal(path, DatabasePath); !refusal.isEmpty()) {
        dialogs().message(refusal, Buttons::Ok, Beep::Exclamation);
        return;
    }
    const QString error = ExportTableCsv(*TheDataModule, path, progressReport());
    progressBar_->setValue(0);
    showRecordCount();
    if (!error.isEmpty())
        dialogs().message(error, Buttons::Ok, Beep::Exclamation);
}

void MainWindow::importCsv()
{
    const QString question = CatalogText(87) + u'\n' + CatalogText(88) + u'\n' + CatalogText(89);
    // The default answer is No, since the import replaces the table's records.
    if (dialogs().message(question, Buttons::YesNoDefaultNo, Beep::Question) != Answer::Yes)
        return;
    const std::optional<QString> chosen = dialogs().openFile(FileRequest{{}, CatalogText(86), {}, {}, {}, true});
    if (!chosen || chosen->isEmpty())
        return;
    const QString file = WithExtension(*chosen, QStringLiteral("csv"));
    CsvImportResult result = ImportTableCsv(*TheDataModule, file, progressReport());
    // A file without records changes nothing on the first call. Only when the user then agrees is
    // it read again with EmptyTheTable. ShowImportResult reports whichever result came last.
    if (result.status == ImportResult::Status::NoRecords
        && dialogs().message(EmptyTheTableQuestion(file), Buttons::YesNoDefaultNo, Beep::Question) == Answer::Yes)
        result = ImportTableCsv(*TheDataModule, file, progressReport(), WhenNoRecords::EmptyTheTable);
    // Runs after either call, so the bar and count are reset before the report.
    progressBar_->setValue(0);
    showRecordCount();
    ShowImportResult(result);
}
