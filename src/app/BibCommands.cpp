// The main window's BibTeX commands: the import, the export of every record and the export of chosen records.
#include "app/unit_main.h"
#include "bibtex/BibExport.h"
#include "bibtex/BibImport.h"
#include "bibtex/Unit_preambel.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/ProcessValues.h"
#include "store/Catalog.h"
#include "store/DatabaseFiles.h"
#include "store/Unit3.h"

#include <QLabel>
#include <QProgressBar>

BibProgress TForm1::StatusAndProgress()
{
    // The callbacks hold copies of the label and bar pointers; repaint rather than update draws
    // them at once, while the import or export is still running inside this call.
    return BibProgress{[status = recordCount_](const QString& text) {
                           status->setText(text);
                           status->repaint();
                       },
                       [bar = progressBar_](int position, int maximum) {
                           // A maximum of 0 would make minimum and maximum equal, which
                           // QProgressBar shows as a busy indicator; at least 1 keeps it a filling
                           // bar.
                           bar->setMaximum(std::max(maximum, 1));
                           bar->setValue(position);
                           bar->repaint();
                       }};
}

void TForm1::ImportBib()
{
    QString path = CommandLineFile;
    // A pending import marker means the file came from the command line: it is used once and the
    // marker cleared, so later imports ask with the open dialog.
    if (ImportMarker) {
        ImportMarker = false;
    } else {
        const std::optional<QString> chosen = dialogs().openFile(FileRequest{{}, CatalogText(2), {}, BibFileName, {}, true});
        if (!chosen)
            return;
        path = *chosen;
    }
    const BibImportResult result = ::ImportBib(*DataModule1, path, DataFolder, StatusAndProgress());
    // Kept with the new records until the database is saved; the export and the editors use them meanwhile.
    if (!KeepImportedStrings(result, DataFolder))
        dialogs().message(CatalogText(78) + QLatin1Char('\n') + DataFolder + QStringLiteral("strings.qvs"), Buttons::Ok, Beep::Warning);
    // The preamble window takes the preamble only when the file had one and the window exists.
    if (result.read.preamble && Form_preambel)
        Form_preambel->setText(*result.read.preamble);
    // The bar is cleared and the new record count shown once the import has returned.
    progressBar_->setValue(0);
    ShowRecordCount();
}

void TForm1::ExportBibButtonClick()
{
    if (DataModule1->Main.isEmpty())
        return;
    QList<Bookmark> all;
    // One bookmark per position, 0 to recordCount - 1, so every record is exported.
    for (int position = 0; position < DataModule1->Main.recordCount(); ++position)
        all << DataModule1->Main.bookmarkAt(position);
    ExportBib(all);
}

void TForm1::ExportBib(const QList<Bookmark>& records)
{
    const std::optional<QString> chosen = dialogs().saveFile(FileRequest{{}, CatalogText(8), QStringLiteral("bib"), {}, {}, false});
    if (!chosen)
        return;
    // BibFileName keeps the name as chosen, before the extension is added.
    BibFileName = *chosen; // the next import proposes it
    const QString path = WithBibExtension(*chosen);
    // The target is checked against the database path, and a non-empty refusal text stops the
    // export before anything is written.
    if (const QString refusal = DatabaseFileRefusal(path, DatabasePath); !refusal.isEmpty()) {
        dialogs().message(refusal, Buttons::Ok, Beep::Exclamation);
        return;
    }
    const BibExportResult result = ::ExportBib(*DataModule1, path, Form_preambel ? Form_preambel->text() : QString(),
                                               DataFolder, records, StatusAndProgress());
    // The bar and count are reset before any message, so they are cleared even when the file could
    // not be written.
    progressBar_->setValue(0);
    ShowRecordCount();
    if (!result.written) {
        dialogs().message(QStringLiteral("%1: the file cannot be written: %2").arg(path, result.error), Buttons::Ok, Beep::Exclamation);
        return;
    }
    if (!result.unbalanced.isEmpty())
        dialogs().message(UnbalancedValuesMessage(result.unbalanced, 20), Buttons::Ok, Beep::Exclamation);
    if (result.withoutCommand > 0)
        dialogs().message(WithoutCommandMessage(result.withoutCommand), Buttons::Ok, Beep::Exclamation);
    // Asked only after the file was written; it is opened through the shell and its error text
    // shown if that fails.
    if (dialogs().message(CatalogText(10), Buttons::YesNo, Beep::Question) == Answer::Yes) {
        const QString error = shell().openDocument(path);
        if (!error.isEmpty())
            dialogs().message(error, Buttons::Ok, Beep::Exclamation);
    }
}
