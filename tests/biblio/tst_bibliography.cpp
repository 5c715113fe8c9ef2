// Tests of the HTML and RTF bibliography files written from a small table.
#include "biblio/Bibliography.h"
#include "store/Catalog.h"
#include "store/DataModule.h"
#include "store/Schema.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A file that cannot be opened yields a marker rather than an empty array. A comparison then fails
// with a readable value instead of matching an empty expectation.
QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Each call appends and posts one record. Fields not set stay empty, and an empty year argument
// leaves the year empty.
void AddRecord(Table& table, const QString& key, const QString& title, const QString& year)
{
    table.append();
    table.setText(Field::Kuerzel, key);
    table.setText(Field::Titel, title);
    table.setText(Field::Jahr, year);
    table.post();
}

} // namespace

class TestBibliography : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    Table table_;
    BibStyle style_;

    QString path(const char* name) const { return dir_.filePath(QLatin1String(name)); }

private slots:
    void init()
    {
        // English texts, so the headings in the expected files read "References".
        LanguageOffset = 1000;
        DataModule::createSchema(table_);
        DataModule::definePrimaryIndex(table_);
        // Only title and year are given places, title first in italics followed by ". " and year
        // second in bold underline. The expected outputs show no other field.
        style_ = BibStyle{};
        style_[Field::Titel].Order = 0;
        style_[Field::Titel].Italic = true;
        style_[Field::Titel].After = QStringLiteral(". ");
        style_[Field::Jahr].Order = 1;
        style_[Field::Jahr].Bold = true;
        style_[Field::Jahr].Underline = true;
    }

    void emptyTableGivesTheHeadingOnly()
    {
        const BibliographyRequest html{path("empty.htm"), 2, false};
        // An empty string means success. A failure returns a message, as the last test shows.
        QCOMPARE(WriteHtmlBibliography(table_, style_, html), QString());
        QCOMPARE(FileBytes(html.path),
                 QByteArray("<HTML>\r\n<HEAD>\r\n<META charset=windows-1252>\r\n"
                            "<TITLE>References</TITLE>\r\n</HEAD>\r\n"
                            "<BODY bgcolor=white text=black>\r\n<H2 align=center>\r\n"
                            "References</H2>\r\n&nbsp;&nbsp;<P align=left>\r\n</P>\r\n\r\n</BODY>\r\n</HTML>\r\n"));
        const BibliographyRequest rtf{path("empty.rtf"), 2, false};
        QCOMPARE(WriteRtfBibliography(table_, style_, rtf), QString());
        QCOMPARE(FileBytes(rtf.path),
                 QByteArray("{\\rtf1\\ansi\\deff0{\\info{\\author Quorvel}{\\title References}}\r\n"
                            "\\fs44 \\qc References\\par\r\n\\par\r\n\\par\r\n\\fs24 \\ql }"));
    }

    void recordsInTableOrderEscapedForHtml()
    {
        // The records are inserted as b then a, but the expected HTML lists a first, so output
        // follows the table's index order. It also shows "<", "ü" escaped, no year text for a
        // record without a year, and the after-text differing for a title ending in a question
        // mark.
        AddRecord(table_, QStringLiteral("b"), QStringLiteral("x < y für alle"), QStringLiteral("2001"));
        AddRecord(table_, QStringLiteral("a"), QStringLiteral("Why?"), {});
        const BibliographyRequest request{path("two.htm"), 2, false};
        QCOMPARE(WriteHtmlBibliography(table_, style_, request), QString());
        const QByteArray html = FileBytes(request.path);
        QVERIFY2(html.contains("&nbsp;&nbsp;<P align=left>\r\n<I>Why?</I><I> </I><BR>\r\n<BR>\r\n"
                               "<I>x &lt; y f&uuml;r alle</I><I>. </I><B><U>2001</U></B><BR>\r\n<BR>\r\n</P>"),
                 html.constData());
    }

    void rtfWritesStylesPerPlaceAndTextUnescaped()
    {
        // Unlike HTML, the RTF keeps "<" as is and writes "ü" as its single Windows-1252 byte. For
        // record b, with empty title and year, it still writes each field's formatting codes but
        // no after-text.
        AddRecord(table_, QStringLiteral("a"), QStringLiteral("x < y für alle"), QStringLiteral("2001"));
        AddRecord(table_, QStringLiteral("b"), {}, {});
        const BibliographyRequest request{path("two.rtf"), 2, false};
        QCOMPARE(WriteRtfBibliography(table_, style_, request), QString());
        const QByteArray rtf = FileBytes(request.path);
        QVERIFY2(rtf.endsWith(
                     "\\fs24 \\ql \\plain \\plain\\i x < y f\xfcr alle. \\plain \\plain\\b\\ul 2001\\par\r\n\\par\r\n"
                     "\\plain \\plain\\i \\plain \\plain\\b\\ul \\par\r\n\\par\r\n}"),
                 rtf.constData());
    }

    void onlyFilteredRecordsAreWritten()
    {
        for (const char* key : {"a", "b", "c"})
            AddRecord(table_, QLatin1String(key), QStringLiteral("Title %1").arg(QLatin1String(key)), {});
        // The filter only takes effect once setFiltered(true) is called. It drops the record keyed
        // b.
        table_.setFilterFunction(
            [](const Table& table, Bookmark record) { return table.valueAt(record, Field::Kuerzel) != u"b"; });
        table_.setFiltered(true);
        const BibliographyRequest request{path("filtered.htm"), 1, false};
        QStringList statuses;
        QList<int> positions;
        // The first callback collects status texts and the second collects position and maximum
        // pairs.
        const Progress progress{[&](const QString& text) { statuses << text; },
                                [&](int position, int maximum) { positions << position << maximum; }};
        QCOMPARE(WriteHtmlBibliography(table_, style_, request, progress), QString());
        const QByteArray html = FileBytes(request.path);
        QVERIFY(html.contains("Title a") && html.contains("Title c") && !html.contains("Title b"));
        // Each written record ends with two BR tags, as in the earlier expected output, so 2
        // records give 4 and the filtered-out one adds none.
        QCOMPARE(html.count("<BR>"), 4);
        QCOMPARE(statuses, QStringList{CatalogText(45)});
        // The last report is position 2 of maximum 2, counting only the records that pass the
        // filter.
        QCOMPARE(positions.mid(positions.size() - 2), QList<int>({2, 2}));
    }

    void fileThatCannotBeCreatedIsReported()
    {
        // The folder does not exist in the temporary directory, so creating the file fails. The
        // HTML message must name the path, while for RTF any message will do.
        const BibliographyRequest request{path("missing/folder/x.htm"), 1, false};
        QVERIFY(WriteHtmlBibliography(table_, style_, request).contains(QStringLiteral("missing/folder/x.htm")));
        QVERIFY(!WriteRtfBibliography(table_, style_, {path("missing/folder/x.rtf"), 1, false}).isEmpty());
    }
};

QTEST_MAIN(TestBibliography)
#include "tst_bibliography.moc"
