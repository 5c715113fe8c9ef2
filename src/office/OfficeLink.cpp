// Citing into and writing bibliographies into the user's Writer document, with the messages the user is to read.
#include "office/OfficeLink.h"

#include "biblio/Citation.h"
#include "office/DocumentBibliography.h"
#include "office/Office.h"
#include "office/OfficeThread.h"
#include "office/TableDocument.h"
#include "store/Catalog.h"
#include "store/Table.h"

namespace {

// The office gave up or is gone: the next command connects anew.
void dropConnection()
{
    // Disconnecting inside RunInOffice means the next ConnectOffice finds no connection and
    // connects anew, instead of reusing one the office has dropped.
    RunInOffice([] { DisconnectOffice(); });
}

} // namespace

std::optional<WriterDocument> OfficeLink::openOrCreate(QList<Notice>& said)
{
    // Without a chooseDocument callback, or when the user cancels, nothing is opened and said
    // stays unchanged.
    const std::optional<DocumentChoice> choice = feedback_.chooseDocument ? feedback_.chooseDocument() : std::nullopt;
    if (!choice)
        return std::nullopt;
    std::optional<WriterDocument> document;
    // A load failure inside the lambda comes back as RunInOffice's failure text, which is passed
    // on to the user unchanged.
    const QString failure = RunInOffice([&] {
        document = choice->path ? LoadWriterDocument(*choice->path, OfficeStart::Visible)
                                : NewWriterDocument(OfficeStart::Visible);
        // The cursor moves to the end so that later typing follows the existing text.
        document->gotoEnd();
    });
    if (!failure.isEmpty()) {
        said << Notice{failure};
        return std::nullopt;
    }
    return document;
}

std::optional<WriterDocument> OfficeLink::wordTargetDocument(QList<Notice>& said)
{
    std::optional<WriterDocument> document;
    const QString failure = RunInOffice([&] {
        ConnectOffice(ReadOfficeAddress(), OfficeStart::Visible);
        document = ActiveWriterDocument();
    });
    // Any failure while connecting gives message 18 and drops the connection; a working connection
    // with no Writer document open is not a failure, and the user is then asked for a document.
    if (!failure.isEmpty()) {
        said << Notice{CatalogText(18)};
        dropConnection();
        return std::nullopt;
    }
    return document ? document : openOrCreate(said);
}

std::optional<WriterDocument> OfficeLink::currentOrNewWriterDocument(QList<Notice>& said)
{
    std::optional<WriterDocument> document;
    const QString failure = RunInOffice([&] {
        ConnectOffice(ReadOfficeAddress(), OfficeStart::Visible);
        document = ActiveWriterDocument();
        // Unlike the Word path, this one never asks the user: with no Writer document open, it
        // creates a new one.
        if (!document)
            document = NewWriterDocument(OfficeStart::Visible);
    });
    if (!failure.isEmpty()) {
        said << Notice{QStringLiteral("Could not connect to OpenOffice. Check your installation.")};
        dropConnection();
        return std::nullopt;
    }
    return document;
}

OfficeLink::OfficeLink(OfficeFeedback feedback)
    : feedback_(std::move(feedback))
{}

QList<Notice> OfficeLink::CiteIntoWord(const Table& table)
{
    return cite(table, true);
}

QList<Notice> OfficeLink::CiteIntoOpenOffice(const Table& table)
{
    return cite(table, false);
}

QList<Notice> OfficeLink::WordBibliography(const Table& table, const BibStyle& style, int positions, bool firstNames)
{
    return bibliography(table, style, positions, firstNames, true);
}

QList<Notice> OfficeLink::OpenOfficeBibliography(const Table& table, const BibStyle& style, int positions,
                                                 bool firstNames)
{
    return bibliography(table, style, positions, firstNames, false);
}

QString OfficeLink::TableToWord(const QList<QStringList>& rows, const QString& path)
{
    // The hourglass is shown only while the table file is written; the failure text comes back
    // unchanged.
    busy(true);
    const QString failure = WriteTableDocument(rows, path);
    busy(false);
    return failure;
}

QList<Notice> OfficeLink::cite(const Table& table, bool word)
{
    // The status shows the table's record count, e.g. "12 Datensätze", before the office is
    // reached.
    if (feedback_.main.status)
        feedback_.main.status(QStringLiteral("%1 Datens\u00e4tze").arg(table.recordCount()));
    QList<Notice> said;
    // The hourglass covers only finding the document; the typing below runs without it.
    busy(true);
    std::optional<WriterDocument> document = word ? wordTargetDocument(said) : currentOrNewWriterDocument(said);
    busy(false);
    // Without a citation nothing is typed, and message 17 follows.
    const std::optional<Citation> citation = BuildCitation(table);
    if (document && citation) {
        const QString failure = RunInOffice([&] {
            document->typeMarked(citation->text, citation->bookmarkName);
            if (word)
                document->activate();
        });
        if (failure.isEmpty())
            return {};
        dropConnection();
    }
    // When finding the document failed, said already holds that failure, and message 17 is
    // appended after it.
    return said << Notice{CatalogText(17)};
}

QList<Notice> OfficeLink::bibliography(const Table& table, const BibStyle& style, int positions, bool firstNames,
                                       bool word)
{
    QList<Notice> said;
    busy(true);
    std::optional<WriterDocument> document = word ? wordTargetDocument(said) : currentOrNewWriterDocument(said);
    busy(false);
    if (!document)
        return said;
    QStringList bookmarks;
    // The bookmarks tell which records the document cites; a failure here is shown with an
    // exclamation beep.
    QString failure = RunInOffice([&] { bookmarks = document->bookmarkNames(); });
    if (!failure.isEmpty())
        return {Notice{failure, Beep::Exclamation}};
    // No bookmarks means no record can match in CitedEntries, so message 128 is returned and
    // nothing is written.
    if (bookmarks.isEmpty())
        return {Notice{CatalogText(128)}};
    const Progress& main = feedback_.main;
    // count covers all records, so the bar moves by record position: with 10 records and records 3
    // and 7 cited, it gets (3, 10) and then (7, 10).
    const int count = table.recordCount();
    if (main.status)
        main.status(CatalogText(45));
    const QList<CitedEntry> entries = CitedEntries(table, style, positions, firstNames, bookmarks);
    // The written callback runs within the RunInOffice work, so each progress call is handed to
    // PostToWaitingThread instead of being made there.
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
        return {Notice{failure, Beep::Exclamation}};
    // After the write, progress(0, 0) is reported, and the status then shows the record count
    // followed by message 7.
    if (main.progress)
        main.progress(0, 0);
    if (main.status)
        main.status(QStringLiteral("%1 %2").arg(count).arg(CatalogText(7)));
    return {Notice{CatalogText(46)}};
}

void OfficeLink::busy(bool on) const
{
    // Without a busy callback, the hourglass calls do nothing.
    if (feedback_.busy)
        feedback_.busy(on);
}
