// The list window's exports: the table as shown to CSV, an Excel workbook, a Word document and a web page, each
// opened when written; the selection to BibTeX.
#include "listview/ListWindow.h"

#include "biblio/TexText.h"
#include "biblio/WordProcessorLink.h"
#include "dbctrls/DbGrid.h"
#include "dbctrls/GridModel.h"
#include "exchange/ListExport.h"
#include "listview/ListFilter.h"
#include "platform/Dialogs.h"
#include "platform/FileFilter.h"
#include "platform/Paths.h"
#include "store/Catalog.h"
#include "store/DataModule.h"
#include "store/DatabaseFiles.h"

// Builds the export's view of the grid: one field number and one title for each grid column, in
// column order. The display function goes along only while the list filter renders TeX markup, so
// the export shows the same text as the grid; otherwise it passes nullptr.
ShownTable ListWindow::shownTable() const
{
    const GridModel* model = grid->gridModel();
    QList<int> fields;
    QStringList titles;
    for (int column = 0; column < model->columnCount(); ++column) {
        fields << model->fieldOf(column);
        titles << model->columns()[column].title;
    }
    return ShownTableOf(TheDataModule->table, fields, titles,
                        ListFilter().rendersMarkup() ? std::function(DisplayTextByLine) : nullptr);
}

void ListWindow::exportShown(const QString& filter, const QString& extension, ShownWriter write)
{
    // The save dialog offers the given filter and default extension. A cancelled dialog and an
    // empty name both end the export without a message.
    const std::optional<QString> chosen = dialogs().saveFile(FileRequest{{}, filter, extension, {}, {}, false});
    if (!chosen || chosen->isEmpty())
        return;
    // The name gets the extension when it lacks it. For example, "list" chosen in the CSV export
    // becomes "list.csv".
    const QString path = WithExtension(*chosen, extension);
    // When DatabaseFileRefusal returns a text for the target path, that text is shown and nothing
    // is written.
    if (const QString refusal = DatabaseFileRefusal(path, DatabasePath); !refusal.isEmpty()) {
        dialogs().message(refusal, Buttons::Ok, Beep::Exclamation);
        return;
    }
    // Each writer returns an empty text on success and the error text on failure.
    const QString error = write(TheDataModule->table, shownTable(), path);
    if (!error.isEmpty()) {
        // The catalog's text leads, and the writer's own error follows on a new line.
        dialogs().message(CatalogText(18) + u'\n' + error, Buttons::Ok, Beep::Warning);
        return;
    }
    shell().openDocument(path); // its failure text is not shown: the file is written
}

void ListWindow::exportCsv()
{
    exportShown(QStringLiteral("CSV (*.csv)|*.csv|*.*|*.*"), QStringLiteral("csv"), WriteShownCsv);
}

void ListWindow::exportExcel()
{
    exportShown(QStringLiteral("Excel (*.xlsx)|*.xlsx|*.*|*.*"), QStringLiteral("xlsx"),
                [](const Table& table, const ShownTable& shown, const QString& path) {
                    QStringList cutCells;
                    const QString error = WriteShownWorkbook(table, shown, path, &cutCells);
                    if (error.isEmpty() && !cutCells.isEmpty())
                        dialogs().message(
                            CatalogText(875).arg(WorkbookCellLimit).arg(cutCells.join(QStringLiteral(", "))),
                            Buttons::Ok, Beep::Information);
                    return error;
                });
}

void ListWindow::exportWordTable()
{
    // "doc" is only the default extension; a name ending in ".docx" keeps it.
    exportShown(QStringLiteral("Word (*.doc)|*.doc|Word 2007 (*.docx)|*.docx|*.*|*.*"), QStringLiteral("doc"),
                [](const Table& table, const ShownTable& shown, const QString& path) {
                    // The rows as shown go to the word processor link, which writes the file and
                    // returns the error text.
                    return WordProcessorLink()->TableToWord(ShownRows(table, shown), path);
                });
}

void ListWindow::exportHtml()
{
    exportShown(QStringLiteral("Web Page (*.htm)|*.htm|*.*|*.*"), QStringLiteral("htm"), WriteShownHtml);
}

void ListWindow::exportSelectionToBibTeX()
{
    const GridModel* model = grid->gridModel();
    // With no record selected, nothing is handed over and the catalog's warning is shown instead.
    if (model->selectedCount() == 0) {
        dialogs().message(CatalogText(40), Buttons::Ok, Beep::Warning);
        return;
    }
    // Handed over by identity: positions would change with the order, and 16-bit numbers end at 65,535 rows.
    emit exportSelection(model->selectedRecords());
    // After the hand-over, the table moves to its first record.
    TheDataModule->table.first();
}
