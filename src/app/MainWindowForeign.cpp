// The main window's RIS and CSL JSON commands: each appends a file's records or writes the whole table.
#include "app/ImportReport.h"
#include "app/MainWindow.h"
#include "exchange/CslJson.h"
#include "exchange/Ris.h"
#include "platform/Dialogs.h"
#include "platform/FileFilter.h"
#include "platform/Paths.h"
#include "store/DataModule.h"
#include "store/DatabaseFiles.h"

#include <QProgressBar>

namespace {
// One format's dialog filter, default extension, and read and write functions. importForeign and
// exportForeign differ between RIS and CSL JSON only by the value formatOf returns.
struct ForeignFormat {
    QString filter;
    QString extension;
    ImportResult (*read)(DataModule&, const QString&, const Progress&);
    QString (*write)(DataModule&, const QString&, const Progress&);
};

// Any kind other than Ris falls through to CSL JSON.
ForeignFormat formatOf(MainWindow::ForeignFormatKind kind)
{
    if (kind == MainWindow::ForeignFormatKind::Ris)
        return {QStringLiteral("RIS (*.ris)|*.ris"), QStringLiteral("ris"), ImportRis, ExportRis};
    return {QStringLiteral("CSL JSON (*.json)|*.json"), QStringLiteral("json"), ImportCslJson, ExportCslJson};
}
} // namespace

void MainWindow::importForeign(ForeignFormatKind kind)
{
    const ForeignFormat format = formatOf(kind);
    const std::optional<QString> chosen = dialogs().openFile(FileRequest{{}, format.filter, {}, {}, {}, true});
    if (!chosen || chosen->isEmpty())
        return;
    // Unlike the export, the chosen path is read as it is, with no extension added.
    const ImportResult result = format.read(*TheDataModule, *chosen, progressReport());
    progressBar_->setValue(0);
    showRecordCount();
    ShowImportResult(result);
}

void MainWindow::exportForeign(ForeignFormatKind kind)
{
    const ForeignFormat format = formatOf(kind);
    const std::optional<QString> chosen =
        dialogs().saveFile(FileRequest{{}, format.filter, format.extension, {}, {}, false});
    if (!chosen || chosen->isEmpty())
        return;
    const QString path = WithExtension(*chosen, format.extension);
    // The export is refused when the path fails the check against DatabasePath, before the writer
    // runs.
    if (const QString refusal = DatabaseFileRefusal(path, DatabasePath); !refusal.isEmpty()) {
        dialogs().message(refusal, Buttons::Ok, Beep::Exclamation);
        return;
    }
    // An empty error means success. A non-empty one is shown only after the bar and record count
    // are reset.
    const QString error = format.write(*TheDataModule, path, progressReport());
    progressBar_->setValue(0);
    showRecordCount();
    if (!error.isEmpty())
        dialogs().message(error, Buttons::Ok, Beep::Exclamation);
}
