// The main window's command that adds records by DOI or arXiv id.
#include "app/ImportReport.h"
#include "app/MainWindow.h"
#include "editor/NewFromIdentifier.h"
#include "store/DataModule.h"

#include <QStatusBar>

// The commands are disabled while the answers are awaited.
void MainWindow::addFromIdentifiers()
{
    centralWidget()->setEnabled(false);
    const ImportResult added = AddRecordsFromTypedIdentifiers(
        *TheDataModule, [this](const QString& asking) { statusBar()->showMessage(asking); });
    centralWidget()->setEnabled(true);
    statusBar()->clearMessage();
    if (!added.imported())
        return;
    TheDataModule->table.locate(Field::Kuerzel, added.keys.constFirst());
    showRecordCount();
    ShowImportResult(added);
}
