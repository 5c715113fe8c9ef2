// The BibTeX import around the reader: the file's text, the reader, the abbreviations and the summary.
#include "bibtex/BibImport.h"

#include "bibtex/BibImportSummary.h"
#include "bibtex/DatabaseWithSideFiles.h"
#include "bibtex/Strings.h"
#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "store/Catalog.h"
#include "store/DataModule.h"
#include "store/DatabaseFiles.h"
#include "store/OptionalFields.h"

#include <QFileInfo>
#include <algorithm>
#include <utility>
#include <vector>

namespace {
// Takes out the records added after the one with the bookmark last.
void removeRecordsAfter(DataModule& module, Bookmark last)
{
    // Confirmation stays off only while the import's own records are removed, and is switched back
    // on right after.
    module.suspendDeleteConfirmation(true);
    // Records whose bookmark is greater than last count as the import's, as lastBefore is taken
    // just before the reader appends.
    module.table.removeWhere([last](const Table&, Bookmark record) { return record > last; });
    module.suspendDeleteConfirmation(false);
}
} // namespace

BibImportResult ImportBib(DataModule& module, const QString& path, const QString& dataFolder, const Progress& progress,
                          qsizetype maxValueBytes)
{
    BibImportResult result;
    bool readable = false;
    const BibText text = ReadBibText(path, &readable);
    if (!readable)
        return result;
    // A readable file without bytes is reported as empty, before the table's controls or filter
    // are touched.
    if (text.bytes.isEmpty()) {
        result.status = ImportResult::Status::Empty;
        result.message = CatalogText(75);
        return result;
    }
    if (progress.status)
        progress.status(CatalogText(3));

    Table& table = module.table;
    // Controls stay disabled over the read and any removal; every path past this point reaches
    // enableControls below before it returns.
    table.disableControls();
    // Keys are compared with every record, the ones a filter hides too.
    const bool filtered = table.isFiltered();
    if (filtered)
        table.setFiltered(false);
    const std::vector<Bookmark> before = table.allInOrder();
    // The highest bookmark, not the last in order: with bookmarks 3, 7 and 5 it is 7; an empty
    // table gives 0.
    result.lastBefore = before.empty() ? 0 : *std::max_element(before.begin(), before.end());
    BibReadResult read = BibReader(table, module.bibFieldNames, progress, maxValueBytes).read(text);
    read.strayByteLines = text.strayByteLines;
    // A refused or cancelled read leaves no records behind; they go while the filter is still off,
    // so hidden ones go too.
    const bool takenBack = !read.refusal.isEmpty() || read.cancelled;
    if (takenBack)
        removeRecordsAfter(module, result.lastBefore);
    if (filtered)
        table.setFiltered(true);
    table.enableControls();
    if (progress.progress)
        progress.progress(0, 0);
    // The refusal names the file before the reader's reason and keeps the line of the item that
    // was refused.
    if (!read.refusal.isEmpty()) {
        result.status = ImportResult::Status::Refused;
        result.message = QStringLiteral("%1: %2").arg(path, read.refusal);
        result.line = read.refusalLine;
        return result;
    }
    if (read.cancelled) {
        result.status = ImportResult::Status::Cancelled;
        return result;
    }
    result.status = ImportResult::Status::Imported;
    result.records = read.entries;
    result.renamedKeys = read.renamedKeys;
    // The summary is built from read before read is moved into the result.
    result.summary = ImportSummary(read);
    result.read = std::move(read);
    return result;
}

BibImportResult ImportBibKeepingUnknownFields(DataModule& module, const QString& path, const QString& dataFolder,
                                              IniFile* settings, const Progress& progress)
{
    // The first reading finds the names; the second reads the file into the new fields.
    const BibImportResult first = ImportBib(module, path, dataFolder, progress);
    // A failed import, or one that passed no field over, is returned as it stands.
    if (!first.imported() || first.read.ignoredFields.isEmpty())
        return first;
    // When the fields do not fit, the first import's records go here, and the call below then only
    // returns the refusal.
    if (!PlanNewFields(module.table, first.read.ignoredFields.keys()).fits())
        removeRecordsAfter(module, first.lastBefore); // nothing is imported
    return ImportBibAgainKeepingUnknownFields(module, first, path, dataFolder, settings, progress);
}

BibImportResult ImportBibAgainKeepingUnknownFields(DataModule& module, const BibImportResult& first,
                                                   const QString& path, const QString& dataFolder, IniFile* settings,
                                                   const Progress& progress)
{
    Table& table = module.table;
    // Planned from the lower-cased names that the first reading passed over.
    const NewFieldsPlan planned = PlanNewFields(table, first.read.ignoredFields.keys());
    // Refused before anything changes, so the first import's records are still in the table.
    if (!planned.fits()) {
        BibImportResult refused;
        refused.status = ImportResult::Status::Refused;
        refused.message = QStringLiteral("%1: %2").arg(path, NewFieldsRefusal(planned));
        return refused;
    }
    // Taken out before the rebuild, which gives the records new bookmarks.
    removeRecordsAfter(module, first.lastBefore);
    // The count of optional fields before the rebuild, which the settings writer gets together
    // with the new plan.
    const int previous = table.fieldCount() - StandardFieldCount;
    RestructureOptionalFields(module, planned.plan);
    if (settings)
        WriteOptionalFieldSettings(*settings, planned.plan, previous);
    // The file is read afresh into the rebuilt table, and its lastBefore is taken again.
    return ImportBib(module, path, dataFolder, progress);
}

QString SaveImportWithSideFiles(Table& table, const BibImportResult& result, const QString& databasePath,
                                const std::function<void(int)>& afterStep)
{
    SideFileChanges changes;
    changes.preamble = result.read.preamble;
    // strings.qvs is merged only when the file had @string items; it lies in the folder of the
    // resolved database path.
    if (result.read.abbreviations) {
        const QString strings =
            FolderOf(QFileInfo(ResolvedFilePath(databasePath)).absoluteFilePath()) + QStringLiteral("strings.qvs");
        changes.abbreviations = MergedStringsFile(strings, *result.read.abbreviations);
        // An unreadable abbreviations file stops the save before SaveDatabaseWithSideFiles is
        // called.
        if (!changes.abbreviations)
            return QStringLiteral("%1: cannot read the abbreviations file").arg(strings);
    }
    return SaveDatabaseWithSideFiles(table, changes, databasePath, afterStep);
}

bool KeepImportedStrings(const BibImportResult& result, const QString& dataFolder)
{
    if (!result.read.abbreviations)
        return true;
    // While nothing is kept yet, strings.qvs of the data folder is read and merged; when it cannot
    // be read the kept set stays empty, so the next call reads the file again.
    if (!UnsavedAbbreviations) {
        UnsavedAbbreviations =
            MergedStringsFile(dataFolder + QStringLiteral("strings.qvs"), *result.read.abbreviations);
        return UnsavedAbbreviations.has_value();
    }
    // Later imports merge into the kept set without reading the file again.
    MergeAbbreviations(*UnsavedAbbreviations, *result.read.abbreviations);
    return true;
}
