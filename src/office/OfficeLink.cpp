// Citing into and writing bibliographies into the user's Writer document, with the messages the user sees.
#include "office/OfficeLink.h"

#include "biblio/Citation.h"
#include "office/DocumentBibliography.h"
#include "office/Office.h"
#include "office/OfficeThread.h"
#include "office/TableDocument.h"
#include "platform/Dialogs.h"
#include "store/Catalog.h"
#include "store/Table.h"

namespace {

void say(const QString& text)
{
    dialogs().message(text, Buttons::Ok, Beep::Warning);
}

// The office gave up or is gone: the next command connects anew.
void dropConnection()
{
    RunInOffice([] { DisconnectOffice(); });
}

std::optional<WriterDocument> openOrCreate()
{
    const Answer answer =
        dialogs().message(CatalogText(129) + u'\n' + CatalogText(130), Buttons::YesNoCancel, Beep::Question);
    if (answer == Answer::Cancel)
        return std::nullopt;
    std::optional<QString> path;
    if (answer == Answer::Yes) {
        path = dialogs().openFile(
            FileRequest{{}, QStringLiteral("Word (*.docx;*.doc)|*.docx;*.doc|Writer (*.odt)|*.odt"), {}, {}, {}, true});
        if (!path || path->isEmpty())
            return std::nullopt;
    }
    std::optional<WriterDocument> document;
    const QString failure = RunInOffice([&] {
        document = path ? LoadWriterDocument(*path, OfficeStart::Visible) : NewWriterDocument(OfficeStart::Visible);
        document->gotoEnd();
    });
    if (!failure.isEmpty()) {
        say(failure);
        return std::nullopt;
    }
    return document;
}

} // namespace

std::optional<WriterDocument> OpenWordTargetDocument()
{
    std::optional<WriterDocument> document;
    const QString failure = RunInOffice([&] {
        ConnectOffice(ReadOfficeAddress(), OfficeStart::Visible);
        document = ActiveWriterDocument();
    });
    if (!failure.isEmpty()) {
        say(CatalogText(18));
        dropConnection();
        return std::nullopt;
    }
    return document ? document : openOrCreate();
}

std::optional<WriterDocument> CurrentOrNewWriterDocument()
{
    std::optional<WriterDocument> document;
    const QString failure = RunInOffice([&] {
        ConnectOffice(ReadOfficeAddress(), OfficeStart::Visible);
        document = ActiveWriterDocument();
        if (!document)
            document = NewWriterDocument(OfficeStart::Visible);
    });
    if (!failure.isEmpty()) {
        say(QStringLiteral("Could not connect to OpenOffice. Check your installation."));
        dropConnection();
        return std::nullopt;
    }
    return document;
}

OfficeLink::OfficeLink(OfficeFeedback feedback)
    : feedback_(std::move(feedback))
{}

void OfficeLink::CiteIntoWord(const Table& table)
{
    cite(table, OpenWordTargetDocument, true);
}

void OfficeLink::CiteIntoOpenOffice(const Table& table)
{
    cite(table, CurrentOrNewWriterDocument, false);
}

QString OfficeLink::WordBibliography(const Table& table, const BibStyle& style, int positions, bool firstNames)
{
    return bibliography(table, style, positions, firstNames, true);
}

QString OfficeLink::OpenOfficeBibliography(const Table& table, const BibStyle& style, int positions, bool firstNames)
{
    return bibliography(table, style, positions, firstNames, false);
}

QString OfficeLink::TableToWord(const QList<QStringList>& rows, const QString& path)
{
    busy(true);
    const QString failure = WriteTableDocument(rows, path);
    busy(false);
    return failure;
}

void OfficeLink::cite(const Table& table, std::optional<WriterDocument> (*init)(), bool word)
{
    if (feedback_.main.status)
        feedback_.main.status(QStringLiteral("%1 Datens\u00e4tze").arg(table.recordCount()));
    busy(true);
    std::optional<WriterDocument> document = init();
    busy(false);
    const std::optional<Citation> citation = BuildCitation(table);
    if (document && citation) {
        const QString failure = RunInOffice([&] {
            document->typeMarked(citation->text, citation->bookmarkName);
            if (word)
                document->activate();
        });
        if (failure.isEmpty())
            return;
        dropConnection();
    }
    say(CatalogText(17));
}

QString OfficeLink::bibliography(const Table& table, const BibStyle& style, int positions, bool firstNames, bool word)
{
    busy(true);
    std::optional<WriterDocument> document = word ? OpenWordTargetDocument() : CurrentOrNewWriterDocument();
    busy(false);
    if (!document)
        return {};
    QStringList bookmarks;
    QString failure = RunInOffice([&] { bookmarks = document->bookmarkNames(); });
    if (!failure.isEmpty())
        return failure;
    if (bookmarks.isEmpty()) {
        say(CatalogText(128));
        return {};
    }
    const Progress& main = feedback_.main;
    const int count = table.recordCount();
    if (main.status)
        main.status(CatalogText(45));
    const QList<CitedEntry> entries = CitedEntries(table, style, positions, firstNames, bookmarks);
    failure = RunInOffice([&] {
        WriteDocumentBibliography(*document, entries, word ? BibliographyLook::Word : BibliographyLook::Writer,
                                  [&main, count](int record) {
                                      if (main.progress)
                                          PostToWaitingThread([&main, record, count] { main.progress(record, count); });
                                  });
        if (word)
            document->activate();
    });
    if (!failure.isEmpty())
        return failure;
    say(CatalogText(46));
    if (main.progress)
        main.progress(0, 0);
    if (main.status)
        main.status(QStringLiteral("%1 %2").arg(count).arg(CatalogText(7)));
    return {};
}

void OfficeLink::busy(bool on) const
{
    if (feedback_.busy)
        feedback_.busy(on);
}
