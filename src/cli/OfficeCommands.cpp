// quorvel-cli cite-into and bibliography-into, each in a headless office of the run's own or the user's.
#include "cli/OfficeCommands.h"

#include "biblio/Citation.h"
#include "biblio/StyleFiles.h"
#include "biblio/StyleOrder.h"
#include "office/DocumentBibliography.h"
#include "office/Office.h"
#include "office/OfficeThread.h"
#include "store/Catalog.h"
#include "store/Schema.h"
#include "store/Table.h"

#include <QFileInfo>

namespace {

// The document of a run, closed again also after a failure.
class BatchDocument {
public:
    // Throws before opening anything when the file is missing and may not be new. An existing file
    // is loaded; otherwise a fresh document is created and is written only by a later saveAs.
    BatchDocument(const QString& path, bool mayBeNew)
    {
        if (!QFileInfo::exists(path) && !mayBeNew)
            throw OfficeFailure{QStringLiteral("%1: no such document").arg(path)};
        document_ = QFileInfo::exists(path) ? LoadWriterDocument(path, OfficeStart::Headless)
                                            : NewWriterDocument(OfficeStart::Headless);
    }

    // Runs during unwinding when a job throws, so nothing may escape it. A constructor that threw
    // leaves no object, and this never runs for it.
    ~BatchDocument()
    {
        try {
            if (document_)
                document_->close();
        } catch (...) {
            // A document the office cannot close goes with the office.
        }
    }

    // Copies are refused so that a document is closed exactly once.
    BatchDocument(const BatchDocument&) = delete;
    BatchDocument& operator=(const BatchDocument&) = delete;

    WriterDocument& operator*() { return *document_; }
    WriterDocument* operator->() { return &*document_; }

private:
    // Empty until the constructor's body has loaded or created the document.
    std::optional<WriterDocument> document_;
};

// The office this run started is ended first, and only then is the connection dropped.
void leaveOffice()
{
    EndStartedOffice();
    DisconnectOffice();
}

// Runs the job in the office at the settings' address; an office the run had to start is ended again, so that
// none is left behind.
QString InOffice(const std::function<void()>& job)
{
    // Cleanup runs on both paths, and the exception is rethrown so that RunInOffice sees the job's
    // failure.
    return RunInOffice([&job] {
        try {
            ConnectOffice(ReadOfficeAddress(), OfficeStart::Headless);
            job();
        } catch (...) {
            leaveOffice();
            throw;
        }
        leaveOffice();
    });
}

} // namespace

// Every key is located and its citation built before the office is touched. The first unknown key
// or failed mask returns with nothing written. BuildCitation reads the record that locate made
// current.
QString CiteInto(Table& table, const QString& document, const QStringList& keys)
{
    QList<Citation> citations;
    for (const QString& key : keys) {
        if (!table.locate(Field::Kuerzel, key))
            return QStringLiteral("no record with the key %1").arg(key);
        const std::optional<Citation> citation = BuildCitation(table);
        if (!citation)
            return QStringLiteral("the citation mask names a field that the table does not have");
        citations << *citation;
    }
    return InOffice([&] {
        // Declared inside the job, so the document is closed when the job returns, before InOffice
        // leaves the office.
        BatchDocument target(document, true);
        target->gotoEnd();
        if (!target->atParagraphStart())
            target->typeParagraph(); // after the document's last sentence, not glued to it
        // Each citation is followed by its own paragraph break, so the next one starts a new
        // paragraph.
        for (const Citation& citation : citations) {
            target->typeMarked(citation.text, citation.bookmarkName);
            target->typeParagraph();
        }
        // Saved under the same path, which also gives a new document its file.
        target->saveAs(document);
    });
}

// Unlike ParseListExportOptions, args here start after the command name. "a.docx lib.db --style
// s.dat" gives document a.docx, database lib.db and style s.dat. A "--style" with no value after
// it fails.
std::optional<BibliographyIntoOptions> ParseBibliographyIntoOptions(const QStringList& args)
{
    BibliographyIntoOptions options;
    QStringList files;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == u"--style" && i + 1 < args.size())
            options.style = args[++i];
        else if (arg == u"--first-names")
            options.firstNames = true;
        else if (arg.startsWith(u"--"))
            return std::nullopt;
        else
            files << arg;
    }
    if (files.size() != 2)
        return std::nullopt;
    options.document = files[0];
    options.database = files[1];
    return options;
}

// The style is read before the office starts, so a bad style file costs no office run.
QString BibliographyInto(const Table& table, const QString& stylePath, const BibliographyIntoOptions& options)
{
    BibStyle style;
    const QString error = ReadStyleFile(stylePath, style);
    if (!error.isEmpty())
        return error;
    // positions is the number of entries in the style's order list for this table's field titles.
    const int positions = int(OrderListOf(style, StyleFieldTitles(table)).size());
    // Compared without case, so "REPORT.ODT" gets the Writer look; every other suffix gets the
    // Word look.
    const bool writer = QFileInfo(options.document).suffix().compare(u"odt", Qt::CaseInsensitive) == 0;
    return InOffice([&] {
        // mayBeNew is false: a bibliography needs an existing document to read citations from.
        BatchDocument target(options.document, false);
        const QStringList bookmarks = target->bookmarkNames();
        // Throwing here still closes the document through BatchDocument and leaves the office
        // through InOffice.
        if (bookmarks.isEmpty())
            throw OfficeFailure{QStringLiteral("%1: %2").arg(options.document, CatalogText(128))};
        const QList<CitedEntry> entries = CitedEntries(table, style, positions, options.firstNames, bookmarks);
        if (writer)
            target->gotoEnd(); // appended, as for a Word document
        WriteDocumentBibliography(*target, entries, writer ? BibliographyLook::Writer : BibliographyLook::Word);
        target->saveAs(options.document);
    });
}
