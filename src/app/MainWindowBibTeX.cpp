// The main window's BibTeX commands: the import, the export of every record and the export of chosen records.
#include "app/ImportReport.h"
#include "app/MainWindow.h"
#include "bibtex/BibExport.h"
#include "bibtex/BibImport.h"
#include "bibtex/PreambleWindow.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/ProcessValues.h"
#include "platform/Settings.h"
#include "store/Catalog.h"
#include "store/DataModule.h"
#include "store/DatabaseFiles.h"

#include <QLabel>
#include <QProgressBar>

// Both callbacks capture the widget pointers by value, so the returned Progress can be handed to
// the import or export and called from there. They use repaint rather than update because update
// only schedules painting for when the event loop next runs.
Progress MainWindow::progressReport()
{
    return Progress{[status = recordCount_](const QString& text) {
                        status->setText(text);
                        status->repaint();
                    },
                    [bar = progressBar_](int position, int maximum) {
                        // QProgressBar shows a busy indicator when minimum and maximum are both 0.
                        // Clamping to 1 means a report of (0, 0) gives a bar of range 0..1 at
                        // position 0 instead.
                        bar->setMaximum(std::max(maximum, 1));
                        bar->setValue(position);
                        bar->repaint();
                    }};
}

void MainWindow::ImportBib()
{
    // With the import marker set, the command-line file is imported without a dialog. Clearing the
    // marker makes every later import ask for a file.
    QString path = CommandLineFile;
    if (ImportMarker) {
        ImportMarker = false;
    } else {
        // The open dialog proposes bibFileName, the name the last export chose. Cancelling returns
        // before anything is read.
        const std::optional<QString> chosen =
            dialogs().openFile(FileRequest{{}, CatalogText(2), {}, bibFileName, {}, true});
        if (!chosen)
            return;
        path = *chosen;
    }
    // The records kept are whatever keepUnknownFieldsWhenAsked returns: the first import's, or the
    // second read's when it imported anything.
    const BibImportResult result =
        keepUnknownFieldsWhenAsked(::ImportBib(*TheDataModule, path, DataFolder, progressReport()), path);
    // Kept with the new records until the database is saved; the export and the editors use them meanwhile.
    if (!KeepImportedStrings(result, DataFolder))
        dialogs().message(CatalogText(78) + QLatin1Char('\n') + DataFolder + QStringLiteral("strings.qvs"), Buttons::Ok,
                          Beep::Warning);
    // The preamble is passed on only when the file had one and a preamble window exists.
    if (result.read.preamble && ThePreambleWindow)
        ThePreambleWindow->setText(*result.read.preamble);
    // Resets the bar and replaces the progress text in status panel 0 with the record count.
    progressBar_->setValue(0);
    showRecordCount();
}

// The summary of an import that passed fields over asks whether to keep them: the file is then read again into new
// optional fields. A second import that cannot be made leaves the first one's records as they are.
BibImportResult MainWindow::keepUnknownFieldsWhenAsked(const BibImportResult& result, const QString& path)
{
    // When nothing was imported or no field was passed over, there is nothing to ask, so only the
    // summary is shown.
    if (!result.imported() || result.read.ignoredFields.isEmpty()) {
        ShowImportResult(result);
        return result;
    }
    // The question is appended to the summary, so the user sees the summary in this dialog. A No
    // returns the first result without showing it again.
    if (dialogs().message(result.summary + QStringLiteral("\n\n") + CatalogText(892), Buttons::YesNo, Beep::Question)
        != Answer::Yes)
        return result;
    const BibImportResult again =
        ImportBibAgainKeepingUnknownFields(*TheDataModule, result, path, DataFolder, &SettingsFile(), progressReport());
    ShowImportResult(again);
    // If the second read imported nothing, its summary has been shown but the first import's
    // result is returned.
    return again.imported() ? again : result;
}

void MainWindow::exportAllToBibTeX()
{
    // An empty table exports nothing and opens no dialog.
    if (TheDataModule->table.isEmpty())
        return;
    // Bookmarks are collected in table position order, 0 to recordCount() - 1.
    QList<Bookmark> all;
    for (int position = 0; position < TheDataModule->table.recordCount(); ++position)
        all << TheDataModule->table.bookmarkAt(position);
    ExportBib(all);
}

void MainWindow::ExportBib(const QList<Bookmark>& records)
{
    const std::optional<QString> chosen =
        dialogs().saveFile(FileRequest{{}, CatalogText(8), QStringLiteral("bib"), {}, {}, false});
    if (!chosen)
        return;
    // Stores the name as the user typed it, before WithBibExtension adds the extension.
    bibFileName = *chosen; // the next import proposes it
    const QString path = WithBibExtension(*chosen);
    // A non-empty refusal from the check against DatabasePath stops the export before any file is
    // written.
    if (const QString refusal = DatabaseFileRefusal(path, DatabasePath); !refusal.isEmpty()) {
        dialogs().message(refusal, Buttons::Ok, Beep::Exclamation);
        return;
    }
    const BibExportResult result =
        ::ExportBib(*TheDataModule, path, ThePreambleWindow ? ThePreambleWindow->text() : QString(), DataFolder,
                    records, progressReport());
    // The bar and the record count are restored before any message, whether the write succeeded or
    // failed.
    progressBar_->setValue(0);
    showRecordCount();
    if (!result.written) {
        dialogs().message(QStringLiteral("%1: the file cannot be written: %2").arg(path, result.error), Buttons::Ok,
                          Beep::Exclamation);
        return;
    }
    // These warnings come after a successful write, and the file stays written either way.
    if (!result.unbalanced.isEmpty())
        dialogs().message(UnbalancedValuesMessage(result.unbalanced, 20), Buttons::Ok, Beep::Exclamation);
    if (result.withoutCommand > 0)
        dialogs().message(WithoutCommandMessage(result.withoutCommand), Buttons::Ok, Beep::Exclamation);
    // After all warnings, asks whether to open the written file. A failure to open is reported
    // with its error text.
    if (dialogs().message(CatalogText(10), Buttons::YesNo, Beep::Question) == Answer::Yes) {
        const QString error = shell().openDocument(path);
        if (!error.isEmpty())
            dialogs().message(error, Buttons::Ok, Beep::Exclamation);
    }
}
