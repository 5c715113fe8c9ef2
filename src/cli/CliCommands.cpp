// The commands of quorvel-cli.
#include "cli/CliCommands.h"

#include "biblio/Citation.h"
#include "bibtex/BibExport.h"
#include "bibtex/BibImport.h"
#include "bibtex/Preamble.h"
#include "cli/BibliographyCommand.h"
#include "cli/CliHelp.h"
#include "cli/ConsoleServices.h"
#include "cli/IdentifierCommand.h"
#include "cli/ListExportCommand.h"
#include "cli/LookupCommand.h"
#include "cli/OfficeCommands.h"
#include "cli/RecordDump.h"
#include "cli/SharedDatabase.h"
#include "exchange/CslJson.h"
#include "exchange/ListExport.h"
#include "exchange/Ris.h"
#include "exchange/TableCsv.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "store/Catalog.h"
#include "store/DataModule.h"
#include "store/DatabaseFile.h"
#include "store/DatabaseFiles.h"
#include "store/DatabaseHold.h"
#include "store/SharedLibrary.h"

#include <QFileInfo>
#include <optional>

namespace {
// Thrown by the steps below at the first failure; RunCli catches it, prints its text on err and
// returns 2.
struct Failure {
    QString text;
};

// Loads the database into the module; a database that does not exist yet is an empty table when allowed. A shared
// library must exist.
void loadDatabase(DataModule& module, const QString& path, bool mayBeNew)
{
    // A shared library needs no side-file lock: DataFolder becomes the program's own folder and
    // the server's load fills the table.
    if (IsSharedLibraryAddress(path)) {
        DatabasePath = path;
        DataFolder = QuorvelFolder();
        const QString error = LoadSharedDatabase(module, path);
        if (!error.isEmpty())
            throw Failure{error};
        // Both branches end with the primary index defined and the BibTeX field names refreshed,
        // which the commands that follow rely on.
        DataModule::definePrimaryIndex(module.table);
        module.refreshBibFieldNames();
        return;
    }
    // Resolved once: a link to the database leads the lock, the side files and the save to the real file.
    DatabasePath = ResolvedFilePath(path);
    // The data folder follows the resolved file, so the side files are the ones next to the real
    // database.
    DataFolder = FolderOf(DatabasePath);
    // Held to the command's end: its reads of the side files and its writes are one step for other processes.
    static std::optional<SideFilesLock> sideFiles;
    // Kept in a static so the lock outlives this function and stays held until the process ends;
    // emplace would release any earlier lock first.
    sideFiles.emplace(DatabasePath);
    if (!sideFiles->held())
        throw Failure{sideFiles->error()};
    // The schema comes before any load, so a database that does not exist yet is an empty table
    // that already has the fields.
    DataModule::createSchema(module.table);
    if (QFileInfo::exists(DatabasePath)) {
        try {
            LoadDatabase(module.table, DatabasePath);
        } catch (const DatabaseError& error) {
            // A load error is told with the path as given on the command line, not the resolved
            // one.
            throw Failure{
                QStringLiteral("%1: cannot load the database: %2").arg(path, QString::fromUtf8(error.what()))};
        }
    } else if (!mayBeNew) {
        // A missing file is an error only for the commands that read an existing database.
        throw Failure{QStringLiteral("%1: no such database").arg(path)};
    }
    DataModule::definePrimaryIndex(module.table);
    module.refreshBibFieldNames();
}

// The program saves its table at exit: a database it holds open is not written behind its back.
void holdForWriting(const QString& path)
{
    if (IsSharedLibraryAddress(path))
        return; // the server keeps writers apart, by the records' versions
    // Static, so the hold lasts until the process ends and covers the save at the command's end; a
    // failed lock names who holds the database.
    static DatabaseHold hold;
    if (!hold.lock(path))
        throw Failure{QStringLiteral("%1: the database is open in %2; close it there first")
                          .arg(path, DatabaseHold::holder(path))};
}

// A command's other file is never the database or a side file: an export would replace what it reads.
void refuseDatabaseFile(const QString& file, const QString& database)
{
    // A shared library has no local files that an export could replace, so nothing is checked.
    if (IsSharedLibraryAddress(database))
        return;
    // Any non-empty refusal text ends the command before anything is loaded or written.
    const QString refusal = DatabaseFileRefusal(file, database);
    if (!refusal.isEmpty())
        throw Failure{refusal};
}

// Saves the database that loadDatabase loaded.
void saveDatabase(DataModule& module)
{
    // Relies on loadDatabase having set DatabasePath, so it is called only after the load.
    if (IsSharedLibraryAddress(DatabasePath)) {
        const QString error = SaveSharedDatabase(module);
        if (!error.isEmpty())
            throw Failure{error};
        return;
    }
    try {
        SaveDatabase(module.table, DatabasePath);
    } catch (const DatabaseError& error) {
        throw Failure{
            QStringLiteral("%1: cannot save the database: %2").arg(DatabasePath, QString::fromUtf8(error.what()))};
    }
}

// What an import has to say, each text on one line, as the console prints every message.
void reportImport(const ImportResult& result, QTextStream& err)
{
    // Copies are changed, not the result; every line break becomes a space, so each message is one
    // line on the console.
    if (result.hasMessage())
        err << QString(result.message).replace(u'\n', u' ') << Qt::endl;
    if (!result.summary.isEmpty())
        err << QString(result.summary).replace(u'\n', u' ') << Qt::endl;
}

// keepUnknown: fields the table does not have become optional fields, so that no value of the file is left behind.
void importBib(DataModule& module, const QString& database, const QString& bibFile, bool keepUnknown, QTextStream& out,
               QTextStream& err)
{
    const QFileInfo bib(bibFile);
    // Checked first, so a file that cannot be read leaves the database neither locked nor loaded.
    if (!bib.isFile() || !bib.isReadable())
        throw Failure{QStringLiteral("%1: cannot read the file").arg(bibFile)};
    refuseDatabaseFile(bibFile, database);
    // The hold comes before the load, so no other program changes the database between this read
    // and the save.
    holdForWriting(database);
    loadDatabase(module, database, true);
    // Only the import that keeps unknown fields takes the extra argument; it is passed as null
    // here.
    const BibImportResult result = keepUnknown ? ImportBibKeepingUnknownFields(module, bibFile, DataFolder, nullptr)
                                               : ImportBib(module, bibFile, DataFolder);
    reportImport(result, err);
    // Nothing imported ends the command without saving the database.
    if (!result.imported())
        throw Failure{QStringLiteral("%1: nothing imported").arg(bibFile)};
    // A shared library keeps the import's result on the server before the save; a database file is
    // saved by SaveImportWithSideFiles together with the import's result.
    if (IsSharedLibraryAddress(database)) {
        KeepImportInSharedDatabase(result);
        saveDatabase(module);
    } else {
        const QString error = SaveImportWithSideFiles(module.table, result, DatabasePath);
        if (!error.isEmpty())
            throw Failure{QStringLiteral("%1: cannot save the database: %2").arg(DatabasePath, error)};
    }
    // The counts per field name are summed: ignored counts 3 for one name and 1 for another print
    // "4 fields ignored (2 names)".
    int ignored = 0;
    for (int count : result.read.ignoredFields)
        ignored += count;
    out << QStringLiteral("%1 entries read, %2 keys renamed, %3 fields ignored (%4 names)")
               .arg(result.read.entries)
               .arg(result.renamedKeys.size())
               .arg(ignored)
               .arg(result.read.ignoredFields.size())
        << Qt::endl;
}

void exportBib(DataModule& module, const QString& database, const QString& bibFile, QTextStream& out, QTextStream& err)
{
    // No hold: the export only reads the database. The target is checked with the .bib extension
    // added, as it will be written.
    loadDatabase(module, database, false);
    const QString target = WithBibExtension(bibFile);
    refuseDatabaseFile(target, database);
    // The preamble comes from the server for a shared library, otherwise from the preamble file in
    // the data folder.
    const QString preamble = IsSharedLibraryAddress(database) ? SharedDatabasePreamble() : ReadPreambleFile(DataFolder);
    const BibExportResult result = ExportBib(module, target, preamble, DataFolder, std::nullopt);
    if (!result.written)
        throw Failure{QStringLiteral("%1: cannot write the file: %2").arg(target, result.error)};
    // Unbalanced values and characters without a TeX command are only warnings on err; the export
    // still ends with exit code 0.
    if (!result.unbalanced.isEmpty())
        err << UnbalancedValuesMessage(result.unbalanced, int(result.unbalanced.size())) << Qt::endl;
    if (result.withoutCommand > 0)
        err << WithoutCommandMessage(result.withoutCommand) << Qt::endl;
    out << QStringLiteral("%1 records written to %2").arg(module.table.recordCount()).arg(target) << Qt::endl;
}

void exportCsv(DataModule& module, const QString& database, const QString& csvFile, QTextStream& out)
{
    // The CSV file is checked before the load, so a refused file name leaves the database unread.
    refuseDatabaseFile(csvFile, database);
    loadDatabase(module, database, false);
    const QString error = ExportTableCsv(module, csvFile);
    if (!error.isEmpty())
        throw Failure{error};
    out << QStringLiteral("%1 records written to %2").arg(module.table.recordCount()).arg(csvFile) << Qt::endl;
}

// The file replaces the database's records only when every line of it could be read.
void importCsv(DataModule& module, const QString& database, const QString& csvFile, QTextStream& out)
{
    refuseDatabaseFile(csvFile, database);
    holdForWriting(database);
    loadDatabase(module, database, true);
    const CsvImportResult result = ImportTableCsv(module, csvFile);
    // A failure tied to a line of the file is prefixed with the file's name; any other message is
    // printed as it is.
    if (!result.imported())
        throw Failure{result.line > 0 ? QStringLiteral("%1: %2").arg(csvFile, result.message) : result.message};
    // Saved only after every line of the file was read, so a failed import leaves the database as
    // it was.
    saveDatabase(module);
    out << result.summary << Qt::endl;
}

using ForeignImport = ImportResult (*)(DataModule&, const QString&, const Progress&);
using ForeignExport = QString (*)(DataModule&, const QString&, const Progress&);

// The file's records are added to the database only when all of them could be read.
void importForeign(DataModule& module, const QString& database, const QString& file, ForeignImport import,
                   QTextStream& out)
{
    refuseDatabaseFile(file, database);
    holdForWriting(database);
    loadDatabase(module, database, true);
    // An empty Progress: the console shows no progress.
    const ImportResult result = import(module, file, {});
    if (!result.imported())
        throw Failure{result.message.isEmpty() ? QStringLiteral("%1: nothing imported").arg(file) : result.message};
    saveDatabase(module);
    // simplified() puts the summary on one line with single spaces.
    out << result.summary.simplified() << Qt::endl;
}

void exportForeign(DataModule& module, const QString& database, const QString& file, ForeignExport write,
                   QTextStream& out)
{
    refuseDatabaseFile(file, database);
    loadDatabase(module, database, false);
    // An empty text means the file was written.
    const QString error = write(module, file, {});
    if (!error.isEmpty())
        throw Failure{error};
    out << QStringLiteral("%1 records written to %2").arg(module.table.recordCount()).arg(file) << Qt::endl;
}

// The interface language the program last ran in decides the words between author names.
void useSettingsLanguage()
{
    // The current LanguageOffset is the fallback when the settings file has no Default/Language
    // entry.
    LanguageOffset = SettingsFile().readInteger(QStringLiteral("Default"), QStringLiteral("Language"), LanguageOffset);
}

void exportList(DataModule& module, const ListExportOptions& options, QTextStream& out, QTextStream& err)
{
    refuseDatabaseFile(options.output, options.database);
    loadDatabase(module, options.database, false);
    useSettingsLanguage(); // the columns' titles
    int rows = 0;
    QStringList cutCells;
    // The count printed is the rows WriteListExport reports, which need not be the table's record
    // count.
    const QString error = WriteListExport(module.table, options, &rows, &cutCells);
    if (!error.isEmpty())
        throw Failure{error};
    if (!cutCells.isEmpty())
        err << QStringLiteral("values cut to %1 characters, the most a cell holds: %2")
                   .arg(WorkbookCellLimit)
                   .arg(cutCells.join(QStringLiteral(", ")))
            << Qt::endl;
    out << QStringLiteral("%1 records written to %2").arg(rows).arg(options.output) << Qt::endl;
}

void cite(DataModule& module, const QString& database, const QString& key, QTextStream& out)
{
    loadDatabase(module, database, false);
    useSettingsLanguage();
    // A key that matches no record ends the command before any citation is built.
    if (!module.table.locate(Field::Kuerzel, key))
        throw Failure{QStringLiteral("%1: no record with the key %2").arg(database, key)};
    const std::optional<Citation> citation = BuildCitation(module.table);
    if (!citation)
        throw Failure{QStringLiteral("%1: the citation mask names a field that the table does not have")
                          .arg(SettingsFile().fileName())};
    // Two lines on out: the citation text, then the bookmark name.
    out << citation->text << u'\n' << citation->bookmarkName << Qt::endl;
}

// Fills the record from the catalogues and saves the database; nothing is saved when no catalogue had the record.
void lookup(DataModule& module, const QString& database, const QString& key, QTextStream& out)
{
    holdForWriting(database);
    loadDatabase(module, database, false);
    useSettingsLanguage(); // the shop is asked in the interface language's country first
    // LookUpRecord writes its progress to out; a failure text ends the command before the save.
    const QString failure = LookUpRecord(module.table, key, LanguageOffset, DataFolder, out);
    if (!failure.isEmpty())
        throw Failure{failure};
    saveDatabase(module);
}

// One new record per identifier, all or none; every identifier is checked before anything is asked.
void addByIdentifiers(DataModule& module, IdentifierKind kind, const QStringList& args, QTextStream& out)
{
    QList<Identifier> identifiers;
    // The arguments after the database are the identifiers; a refusal comes before any lock or
    // load, so a bad identifier changes nothing.
    if (const QString refusal = ParseIdentifiers(kind, args.mid(1), &identifiers); !refusal.isEmpty())
        throw Failure{refusal};
    holdForWriting(args[0]);
    // The database may be new: the records added become its first ones.
    loadDatabase(module, args[0], true);
    useSettingsLanguage(); // the failures are told in the interface language
    const QString failure = AddRecordsByIdentifier(module, identifiers, out);
    if (!failure.isEmpty())
        throw Failure{failure};
    saveDatabase(module);
}

// The style file named, or the one the bibliography window would start with.
QString stylePath(const QString& named)
{
    // Only the style is set; the other options keep their defaults, as BibliographyStylePath reads
    // just the style.
    const QString style = BibliographyStylePath(BibliographyOptions{false, named});
    if (style.isEmpty())
        throw Failure{named.isEmpty() ? QStringLiteral("no style file: neither settings.dat nor defaults.dat")
                                      : QStringLiteral("%1: no such style file").arg(named)};
    return style;
}

void citeInto(DataModule& module, const QStringList& args, QTextStream& out)
{
    // args[0] is the document, args[1] the database, the rest the keys to cite; "doc db k1 k2"
    // prints "2 citations".
    refuseDatabaseFile(args[0], args[1]);
    loadDatabase(module, args[1], false);
    useSettingsLanguage();
    const QString error = CiteInto(module.table, args[0], args.mid(2));
    if (!error.isEmpty())
        throw Failure{error};
    out << QStringLiteral("%1 citations written to %2").arg(args.size() - 2).arg(args[0]) << Qt::endl;
}

void bibliographyInto(DataModule& module, const BibliographyIntoOptions& options, QTextStream& out)
{
    refuseDatabaseFile(options.document, options.database);
    loadDatabase(module, options.database, false);
    useSettingsLanguage();
    // Resolved after the load, as the style file is looked for in the data folder the load set.
    const QString style = stylePath(options.style);
    const QString error = BibliographyInto(module.table, style, options);
    if (!error.isEmpty())
        throw Failure{error};
    out << QStringLiteral("bibliography written to %1").arg(options.document) << Qt::endl;
}

// Copies the database with its abbreviations and preamble into a new library on the server.
void share(DataModule& module, const QString& database, const QString& address, QTextStream& out)
{
    // Checked before loading, so a wrong address leaves the database unread.
    if (!IsSharedLibraryAddress(address))
        throw Failure{QStringLiteral("%1: not a postgresql:// address").arg(address)};
    loadDatabase(module, database, false);
    bool readable = true;
    const QList<Abbreviation> abbreviations = CurrentAbbreviations(DataFolder, &readable);
    // A missing abbreviations file means none to share; only one that exists but cannot be read
    // stops the command.
    if (!readable && QFileInfo::exists(StringsFilePath()))
        throw Failure{QStringLiteral("%1: cannot read the abbreviations file").arg(StringsFilePath())};
    // The database being shared may itself be a shared library, whose preamble then comes from the
    // server.
    const QString preamble = IsSharedLibraryAddress(database) ? SharedDatabasePreamble() : ReadPreambleFile(DataFolder);
    const QString error = ShareDatabase(module, abbreviations, preamble, address);
    if (!error.isEmpty())
        throw Failure{error};
    // The address is printed through ShownAddress rather than as given.
    out << QStringLiteral("%1 records shared to %2").arg(module.table.recordCount()).arg(ShownAddress(address))
        << Qt::endl;
}

void dump(DataModule& module, const QString& database, QTextStream& out)
{
    loadDatabase(module, database, false);
    // One JSON line per record, in the table's order; the flush at the end puts all lines out
    // before the process returns.
    for (Bookmark record : module.table.allInOrder())
        out << RecordJson(module.table, record) << u'\n';
    out.flush();
}

void bibliography(DataModule& module, const BibliographyOptions& options, QTextStream& out)
{
    refuseDatabaseFile(options.output, options.database);
    loadDatabase(module, options.database, false); // the data folder, where the style files are looked for
    useSettingsLanguage();                         // the heading and the "and" between authors
    const QString style = stylePath(options.style);
    const QString error = WriteBibliography(module.table, style, options);
    if (!error.isEmpty())
        throw Failure{error};
    out << QStringLiteral("%1 records written to %2").arg(module.table.recordCount()).arg(options.output) << Qt::endl;
}
} // namespace

int RunCli(const QStringList& args, QTextStream& out, QTextStream& err)
{
    // The console services report on err for the whole run.
    const ConsoleServices console(err);
    const QString command = args.value(0);
    // --help and --version count only as the sole argument.
    if (args.size() == 1 && (command == u"--help" || command == u"-h")) {
        out << CliHelp() << Qt::flush;
        return 0;
    }
    if (args.size() == 1 && command == u"--version") {
        out << CliVersion() << Qt::flush;
        return 0;
    }
    // A known command with --help anywhere after it prints that command's help, before its
    // arguments are checked.
    if (CliCommandNames().contains(command) && args.contains(QStringLiteral("--help"))) {
        out << CliCommandHelp(command) << Qt::flush;
        return 0;
    }
    // The command and two arguments: "export-bib db.qvd out.bib" has three elements.
    const bool twoArguments =
        (command == u"import-bib" || command == u"export-bib" || command == u"cite" || command == u"lookup"
         || command == u"export-csv" || command == u"import-csv" || command == u"export-ris" || command == u"import-ris"
         || command == u"export-csljson" || command == u"import-csljson" || command == u"share")
        && args.size() == 3;
    // The flag must come right after the command, with exactly a database and a file after it:
    // "import-bib --keep-unknown DB FILE".
    const bool keepUnknown =
        (command == u"import-bib" || command == u"import-ris") && args.size() == 4 && args[1] == u"--keep-unknown";
    const std::optional<BibliographyOptions> bibliographyOptions =
        command == u"bibliography" ? ParseBibliographyOptions(args.mid(1)) : std::nullopt;
    const bool citeIntoArguments = command == u"cite-into" && args.size() >= 4;
    const bool identifierArguments = (command == u"add-doi" || command == u"add-arxiv") && args.size() >= 3;
    const std::optional<BibliographyIntoOptions> bibliographyIntoOptions =
        command == u"bibliography-into" ? ParseBibliographyIntoOptions(args.mid(1)) : std::nullopt;
    const std::optional<ListExportOptions> listOptions =
        command == u"export-xlsx" || command == u"export-htm" ? ParseListExportOptions(args) : std::nullopt;
    // No command shape matched: the usage is printed and the exit code is 1.
    if (!twoArguments && !(command == u"dump" && args.size() == 2) && !bibliographyOptions && !citeIntoArguments
        && !bibliographyIntoOptions && !listOptions && !identifierArguments && !keepUnknown) {
        err << CliUsage(command) << Qt::flush;
        return 1;
    }
    // One command per process: the table is left to the process's end, as freeing every record one by one
    // would only add time to a large import. Held by a static, it stays reachable: memory kept, not lost.
    static DataModule& module = *new DataModule;
    try {
        // The keep-unknown forms are tested before plain import-bib and import-ris. Every other
        // shape that passed the check above names its command, so the final else is always dump
        // with its database.
        if (keepUnknown && command == u"import-ris")
            importForeign(module, args[2], args[3], ImportRisKeepingUnknownTags, out);
        else if (keepUnknown)
            importBib(module, args[2], args[3], true, out, err);
        else if (command == u"import-bib")
            importBib(module, args[1], args[2], false, out, err);
        else if (bibliographyOptions)
            bibliography(module, *bibliographyOptions, out);
        else if (citeIntoArguments)
            citeInto(module, args.mid(1), out);
        else if (bibliographyIntoOptions)
            bibliographyInto(module, *bibliographyIntoOptions, out);
        else if (listOptions)
            exportList(module, *listOptions, out, err);
        else if (command == u"export-bib")
            exportBib(module, args[1], args[2], out, err);
        else if (command == u"export-csv")
            exportCsv(module, args[1], args[2], out);
        else if (command == u"import-csv")
            importCsv(module, args[1], args[2], out);
        else if (command == u"export-ris")
            exportForeign(module, args[1], args[2], ExportRis, out);
        else if (command == u"import-ris")
            importForeign(module, args[1], args[2], ImportRis, out);
        else if (command == u"export-csljson")
            exportForeign(module, args[1], args[2], ExportCslJson, out);
        else if (command == u"import-csljson")
            importForeign(module, args[1], args[2], ImportCslJson, out);
        else if (command == u"cite")
            cite(module, args[1], args[2], out);
        else if (command == u"lookup")
            lookup(module, args[1], args[2], out);
        else if (command == u"share")
            share(module, args[1], args[2], out);
        else if (identifierArguments)
            addByIdentifiers(module, command == u"add-doi" ? IdentifierKind::Doi : IdentifierKind::Arxiv, args.mid(1),
                             out);
        else
            dump(module, args[1], out);
    } catch (const Failure& failure) {
        // Exit codes: 0 done, 1 wrong arguments, 2 a command that failed.
        err << failure.text << Qt::endl;
        return 2;
    }
    return 0;
}
