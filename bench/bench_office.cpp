// Benchmark of the office link: 100 citations as the record editor's Word button makes them, then the bibliography
// of a 10,000-record table with those 100 cited, in the office at the settings' address (started when none listens).
#include "biblio/StyleFiles.h"
#include "biblio/StyleOrder.h"
#include "office/Office.h"
#include "office/OfficeLink.h"
#include "office/OfficeThread.h"
#include "store/DataModule.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {

void fill(Table& table, int count)
{
    DataModule::createSchema(table);
    for (int i = 0; i < count; ++i) {
        QList<QString> values(table.fieldCount());
        // Five-digit keys: record 7 gets "Key:00007".
        values[Field::Kuerzel] = QStringLiteral("Key:%1").arg(i, 5, 10, QLatin1Char('0'));
        values[Field::Autor] = QStringLiteral("Given%1 Family%1 and Other Author").arg(i);
        values[Field::Titel] = QStringLiteral("A title of record %1 with some words").arg(i);
        // Years cycle through 1950 to 2024 and journals through 40 names.
        values[Field::Jahr] = QString::number(1950 + i % 75);
        values[Field::Zeitschrift] = QStringLiteral("Journal %1").arg(i % 40);
        table.loadRecord(std::move(values));
    }
    // The primary index is defined once, after every record is loaded.
    DataModule::definePrimaryIndex(table);
}

double seconds(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    Table table;
    fill(table, 10000);
    OfficeLink link(OfficeFeedback{});
    QStringList told; // what the link has the user read
    // Collects the text of each notice the link returns; the collected texts are printed at the
    // end.
    const auto tell = [&told](const QList<Notice>& notices) {
        for (const Notice& notice : notices)
            told << notice.text;
    };

    QElapsedTimer timer;
    timer.start();
    QString failure = RunInOffice([] {
        ConnectOffice(ReadOfficeAddress(), OfficeStart::Headless);
        NewWriterDocument(OfficeStart::Headless);
    });
    // An empty failure string means the office connected; otherwise the benchmark stops with exit
    // code 1 before any timing.
    if (!failure.isEmpty()) {
        std::fprintf(stderr, "no office: %s\n", qPrintable(failure));
        return 1;
    }
    std::printf("connect (starting the office when none listens) and a new document: %.3f s\n", seconds(timer));

    timer.restart();
    for (int i = 0; i < 100; ++i) {
        // Cites records 1, 101, 201 … 9901: 100 different records, the last at i = 99.
        table.setRecNo(1 + i * 100);
        tell(link.CiteIntoWord(table));
    }
    std::printf("100 citations with bookmarks, one command each:             %.3f s\n", seconds(timer));

    timer.restart();
    failure = RunInOffice([] {
        WriterDocument document = *ActiveWriterDocument();
        for (int i = 0; i < 100; ++i)
            document.typeMarked(QStringLiteral("Citation %1 ").arg(i), QStringLiteral("Mark%1").arg(i));
    });
    std::printf("100 more in one office call (no connection check, no window): %.3f s %s\n", seconds(timer),
                qPrintable(failure));

    timer.restart();
    const BibStyle style = ShippedDefaultStyle();
    // The bibliography is asked for with the style, the length of its order list for this table's
    // field titles, and true.
    tell(link.WordBibliography(table, style, int(OrderListOf(style, StyleFieldTitles(table)).size()), true));
    std::printf("bibliography of 10,000 records, 100 cited (Word look):        %.3f s\n", seconds(timer));

    QTemporaryDir folder;
    timer.restart();
    // The document is saved inside a temporary folder that is removed when main returns.
    failure = RunInOffice([&folder] { ActiveWriterDocument()->saveAs(folder.filePath(QStringLiteral("bench.docx"))); });
    std::printf("save as .docx:                                                %.3f s %s\n", seconds(timer),
                qPrintable(failure));
    std::printf("messages: %s\n", qPrintable(told.join(QStringLiteral(" | "))));

    // Closes the document, then ends the office and disconnects, in that order; any failure here
    // is not reported.
    RunInOffice([] {
        ActiveWriterDocument()->close();
        EndStartedOffice();
        DisconnectOffice();
    });
    return 0;
}
