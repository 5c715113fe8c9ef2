// Tests of the list's table exports: the rows and columns of a filtered, sorted list, quoting, escaping, and failures.
#include "biblio/TexText.h"
#include "exchange/ListExport.h"
#include "platform/IniFile.h"
#include "platform/Settings.h"
#include "store/Catalog.h"
#include "store/DataModule.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Each test gets a fresh data module from init with four records. It exports a filtered, sorted
// view of them into the temporary home folder and checks the files written there.
class ListExportTest : public QObject {
    Q_OBJECT

    QTemporaryDir home;
    // Replaced in every init, so no test sees records another test added.
    std::unique_ptr<DataModule> module;

    Table& main() { return module->table; }
    // Appends a record, sets four fields and posts it. The purchase date defaults to empty.
    void addRecord(const QString& key, const QString& author, const QString& title, const QString& purchased = {})
    {
        main().append();
        main().setText(Field::Kuerzel, key);
        main().setText(Field::Autor, author);
        main().setText(Field::Titel, title);
        main().setText(Field::Erwerbsdatum, purchased);
        main().post();
    }
    // A file that can't be opened gives empty bytes, so a missing file fails the comparison
    // instead of throwing.
    static QByteArray contents(const QString& file)
    {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    // Three of the four records, ordered by title descending, with the columns title, key and purchase date.
    ShownTable filteredSortedList()
    {
        // Any existing indexes are dropped, and the table is ordered by the single title index
        // made here.
        main().clearIndexes();
        main().addIndex(IndexDef{QStringLiteral("index_Titel"), {Field::Titel}, true, true});
        main().setActiveIndex(QStringLiteral("index_Titel"));
        // Hides every record whose author contains Hidden, here record a (Zeta). That leaves
        // Gamma, Beta and Alpha in descending title order.
        main().setFilterFunction([](const Table& table, Bookmark record) {
            return !table.valueAt(record, Field::Autor).contains(QStringLiteral("Hidden"));
        });
        main().setFiltered(true);
        // Column headings are given in the same order as the fields.
        return ShownTableOf(main(), {Field::Titel, Field::Kuerzel, Field::Erwerbsdatum},
                            {QStringLiteral("Title"), QStringLiteral("Key"), QStringLiteral("Purchased")},
                            DisplayTextByLine);
    }

private slots:
    // Points the program's home variable at the temporary folder before the first init reopens the
    // settings file.
    void initTestCase() { qputenv("QUORVEL_HOME", home.path().toUtf8()); }

    void init()
    {
        ReopenSettingsFile();
        // Sets the text offset to 1000, the value the RIS tests also treat as their base language.
        LanguageOffset = 1000;
        module = std::make_unique<DataModule>();
        DataModule::createSchema(main());
        DataModule::definePrimaryIndex(main());
        module->refreshBibFieldNames();
        // The quote, semicolon and markup characters exercise quote doubling in CSV and escaping
        // in HTML.
        addRecord(QStringLiteral("b"), QStringLiteral("Anna"), QStringLiteral("Beta \"quoted\"; <b>&</b>"),
                  QStringLiteral("2021-03-04"));
        addRecord(QStringLiteral("a"), QStringLiteral("Hidden Author"), QStringLiteral("Zeta"));
        // The TeX accent and the CR LF check that values are converted to display text and that
        // line breaks survive inside a value.
        addRecord(QStringLiteral("c"), QStringLiteral("Carl"), QStringLiteral("Alpha M{\\\"u}ller\r\nline two"));
        // Letters outside Windows-1252 check how the web page writes characters its code page
        // lacks.
        addRecord(QStringLiteral("d"), QStringLiteral("Dora"), QStringLiteral("Gamma Łódź"));
    }

    void csvHoldsTheShownRowsAndColumns()
    {
        const QString file = home.filePath(QStringLiteral("list.csv"));
        // An empty string returned means the write succeeded.
        QCOMPARE(WriteShownCsv(main(), filteredSortedList(), file), QString());
        // The file opens with the UTF-8 byte order mark, which mid(3) skips below.
        QVERIFY(contents(file).startsWith("\xEF\xBB\xBF\"Title\";"));
        // Every value is quoted, quotes are doubled, lines end in CR LF, a value's own CR LF stays
        // inside its quotes, and an empty date is written as "".
        QCOMPARE(QString::fromUtf8(contents(file).mid(3)),
                 QStringLiteral("\"Title\";\"Key\";\"Purchased\"\r\n"
                                "\"Gamma Łódź\";\"d\";\"\"\r\n"
                                "\"Beta \"\"quoted\"\"; <b>&</b>\";\"b\";\"2021-03-04\"\r\n"
                                "\"Alpha Müller\r\nline two\";\"c\";\"\"\r\n"));
    }

    void webPageHoldsTheShownRowsEscaped()
    {
        const QString file = home.filePath(QStringLiteral("list.htm"));
        QCOMPARE(WriteShownHtml(main(), filteredSortedList(), file), QString());
        // Read as Latin-1 because only ASCII text and entities are checked.
        const QString page = QString::fromLatin1(contents(file));
        QVERIFY(page.startsWith(QStringLiteral(
            "<html><head><meta charset=windows-1252><title>Grid to HTML Export</title>\r\n<style type=text/css>\r\n")));
        QVERIFY(page.endsWith(QStringLiteral("</body></html>\r\n")));
        // Four rows: the heading row plus the three shown records. The filtered Zeta is absent.
        QCOMPARE(page.count(QStringLiteral("<tr>")), 4);
        QCOMPARE(page.count(QStringLiteral("<th>")), 3);
        QVERIFY(!page.contains(QStringLiteral("Zeta")));
        QVERIFY(page.indexOf(QStringLiteral("Gamma")) < page.indexOf(QStringLiteral("Beta")));
        QVERIFY(page.contains(
            QStringLiteral("<td>Beta &quot;quoted&quot;; &lt;b&gt;&amp;&lt;/b&gt;</td><td>b</td><td>2021-03-04</td>")));
        // Ł and ź become numeric references, while ó gets a named entity.
        QVERIFY(page.contains(QStringLiteral("<td>Gamma &#321;&oacute;d&#378;</td>")));
        // A line break inside a value becomes <br>.
        QVERIFY(page.contains(QStringLiteral("Alpha M&uuml;ller<br>line two")));
    }

    void workbookIsWritten()
    {
        const QString file = home.filePath(QStringLiteral("list.xlsx"));
        QCOMPARE(WriteShownXlsx(main(), filteredSortedList(), file), QString());
        // An xlsx workbook is a zip archive, which starts with PK.
        QVERIFY(contents(file).startsWith("PK"));
        QVERIFY(QFile::permissions(file) & QFile::ReadOther); // not left private like the temporary file it was
        // No temporary .quorvel- file may remain beside the workbook.
        QCOMPARE(QDir(home.path()).entryList({QStringLiteral(".quorvel-*")}, QDir::Files | QDir::Hidden),
                 QStringList());
    }

    // A value too long for a cell is cut before the character that would cross the limit, never inside it.
    void longValuesAreCutAfterAWholeCharacter_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("kept");
        // before holds WorkbookCellLimit - 1 characters, so the next character starts at the last
        // position the limit allows.
        const QString before(WorkbookCellLimit - 1, u'a');
        QTest::newRow("fits") << QString(WorkbookCellLimit, u'a') << WorkbookCellLimit;
        QTest::newRow("plain") << QString(WorkbookCellLimit + 1, u'a') << WorkbookCellLimit;
        // The emoji's two UTF-16 units sit at positions limit - 1 and limit, crossing the limit,
        // so both go and limit - 1 units are kept.
        QTest::newRow("surrogate pair across the limit")
            << before + QStringLiteral("\U0001F600b") << WorkbookCellLimit - 1;
        // The e fits at position limit - 1, but its accent would cross the limit. Both form one
        // character, so the cut comes before the e.
        QTest::newRow("combining accent across the limit")
            << before + QStringLiteral("e\u0301b") << WorkbookCellLimit - 1;
    }
    void longValuesAreCutAfterAWholeCharacter()
    {
        QFETCH(QString, value);
        QFETCH(int, kept);
        QCOMPARE(FitWorkbookCell(value), value.left(kept));
        // Row and column are counted from zero: row 1 is row 2, and column 27 is the 28th, AB.
        QCOMPARE(WorkbookCellName(1, 27), QStringLiteral("AB2"));
    }

    // A failed write leaves nothing under the name: neither a short file nor a temporary one beside it.
    void failuresLeaveNoFile_data()
    {
        QTest::addColumn<int>("format");
        QTest::newRow("CSV") << 0;
        QTest::newRow("xlsx") << 1;
        QTest::newRow("web page") << 2;
    }
    void failuresLeaveNoFile()
    {
        QFETCH(int, format);
        // The three writers share one signature, so one variable can hold each.
        const auto write = format == 0 ? WriteShownCsv : format == 1 ? WriteShownXlsx : WriteShownHtml;
        const ShownTable shown = filteredSortedList();
        const QString missingFolder = home.filePath(QStringLiteral("missing/list.out"));
        // Writing into a folder that doesn't exist must fail with a message and leave no file.
        QVERIFY(!write(main(), shown, missingFolder).isEmpty());
        QVERIFY(!QFile::exists(missingFolder));
        const QString folderInTheWay = home.filePath(QStringLiteral("taken"));
        QVERIFY(QDir(home.path()).mkpath(QStringLiteral("taken/inside")));
        // A folder in the way of the target name must make the write fail and stay as it was, with
        // its contents.
        QVERIFY(!write(main(), shown, folderInTheWay).isEmpty());
        QVERIFY(QDir(folderInTheWay).exists(QStringLiteral("inside")));
        // No hidden temporary file may remain after either failure.
        QCOMPARE(QDir(home.path()).entryList({QStringLiteral(".*-*")}, QDir::Files | QDir::Hidden), QStringList());
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(ListExportTest)
#include "tst_listexport.moc"
