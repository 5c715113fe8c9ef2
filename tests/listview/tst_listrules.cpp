// Tests of the list window's plain rules: chooser placement, choosable fields, widths, type-ahead, ranges, status
// texts.
#include "listview/ListRules.h"
#include "store/Catalog.h"
#include "store/DataModule.h"

#include <QTest>

// All tests share one table filled once in initTestCase; typeAhead moves its current record, and
// statusTexts changes the language offset and puts it back.
class ListRulesTest : public QObject {
    Q_OBJECT

    Table table;

    void addRecord(const QString& key)
    {
        table.append();
        table.setText(Field::Kuerzel, key);
        table.post();
    }

private slots:
    void initTestCase()
    {
        // At 1000 the catalog texts come out in English, as statusTexts shows by switching to 0
        // for German and back.
        LanguageOffset = 1000;
        DataModule::createSchema(table);
        DataModule::definePrimaryIndex(table);
        // Added out of order; the primary index puts them in key order, so record numbers 1 to 5
        // are apple, banana, blueberry, cherry and date.
        for (const char* key : {"apple", "banana", "cherry", "blueberry", "date"})
            addRecord(QString::fromLatin1(key));
    }

    // Columns as wide as the widest box, as many as the width holds (up to ten), filled row by row.
    void chooserPlacement_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QSize>("widest");
        QTest::addColumn<bool>("large");
        QTest::addColumn<int>("p");
        QTest::addColumn<QRect>("expected");
        // Worked from the rows: a narrow box starts at (10, 12), and the tenth sits at 10 + 9 × 80
        // = 730. The eleventh opens row 1, 25 pixels lower. With 120-wide boxes the column step is
        // 126, so the tenth is at 10 + 9 × 126 = 1144.
        QTest::newRow("first") << 1366 << QSize(60, 13) << false << 1 << QRect(10, 12, 74, 13);
        QTest::newRow("tenth ends row 0") << 1366 << QSize(60, 13) << false << 10 << QRect(730, 12, 74, 13);
        QTest::newRow("eleventh starts row 1") << 1366 << QSize(60, 13) << false << 11 << QRect(10, 37, 74, 13);
        QTest::newRow("wide titles take wide columns")
            << 1366 << QSize(120, 17) << false << 10 << QRect(1144, 12, 120, 17);
        QTest::newRow("too wide for ten: wraps") << 1280 << QSize(130, 17) << false << 10 << QRect(10, 37, 130, 17);
        QTest::newRow("narrow window keeps one column")
            << 100 << QSize(130, 17) << false << 3 << QRect(10, 62, 130, 17);
        QTest::newRow("large first") << 1920 << QSize(100, 16) << true << 1 << QRect(10, 14, 114, 16);
        // Large screens start at y 14: the thirty-fifth box is row 3, column 4, at 10 + 4 × 120 =
        // 490 and 14 + 3 × 25 = 89.
        QTest::newRow("large thirty-fifth") << 1920 << QSize(100, 16) << true << 35 << QRect(490, 89, 114, 16);
    }

    void chooserPlacement()
    {
        QFETCH(int, width);
        QFETCH(QSize, widest);
        QFETCH(bool, large);
        QFETCH(int, p);
        QFETCH(QRect, expected);
        QCOMPARE(ChooserBoxGeometry(p, ChooserGridFor(width, widest, large), large), expected);
    }

    // Checks fields 0 to 100 and expects exactly these ten not to be offered.
    void choosableFields()
    {
        QList<int> left;
        for (int field = 0; field <= 100; ++field)
            if (!IsChoosableField(field))
                left << field;
        QCOMPARE(left, (QList<int>{29, 30, 31, 32, 33, 36, 37, 38, 39, 100}));
    }

    // The rows fit a width of 20 plus 6 per character, scaled by dpi/96, with 40 characters and
    // more both giving 260. Multiplying first gives (7 × 6 + 20) × 120 / 96 = 7440 / 96 = 77,
    // where dividing first would give 62.
    void optimalWidth_data()
    {
        QTest::addColumn<int>("longest");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<int>("expected");
        QTest::newRow("empty") << 0 << 96 << 20;
        QTest::newRow("ten characters") << 10 << 96 << 80;
        QTest::newRow("denser screen") << 10 << 144 << 120;
        QTest::newRow("multiplied before dividing") << 7 << 120 << 77;
        QTest::newRow("forty characters") << 40 << 96 << 260;
        QTest::newRow("a long abstract is capped") << 3000 << 96 << 260;
        QTest::newRow("capped on a denser screen") << 500 << 144 << 390;
    }

    void optimalWidth()
    {
        QFETCH(int, longest);
        QFETCH(int, dpi);
        QFETCH(int, expected);
        QCOMPARE(OptimalWidth(longest, dpi), expected);
    }

    // "blueberry" is the longest key, at 9 characters.
    void longestTextOverVisibleRecords() { QCOMPARE(LongestText(table, Field::Kuerzel), 9); }

    // Titles of 12, 300 and 55 characters: the count stops at MaxOptimalCharacters instead of
    // reaching 300.
    void longestTextCountedUpToTheWidestColumn()
    {
        Table wide;
        DataModule::createSchema(wide);
        for (int length : {12, 300, 55}) {
            wide.append();
            wide.setText(Field::Titel, QString(length, u'x'));
            wide.post();
        }
        QCOMPARE(LongestText(wide, Field::Titel), MaxOptimalCharacters);
    }

    // Keys in order: apple, banana, blueberry, cherry, date.
    void typeAhead_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("key");
        // The search starts after the current record, ignores case, goes forward only and does not
        // wrap, so from banana a "b" finds blueberry.
        QTest::addColumn<int>("expected"); // record number, 0 for none
        QTest::newRow("next b") << 1 << "B" << 2;
        QTest::newRow("the one after the current") << 2 << "b" << 3;
        QTest::newRow("no wrap-around") << 3 << "B" << 0;
        QTest::newRow("on the last record") << 5 << "a" << 0;
        QTest::newRow("earlier records not searched") << 4 << "a" << 0;
    }

    void typeAhead()
    {
        QFETCH(int, from);
        QFETCH(QString, key);
        QFETCH(int, expected);
        table.setRecNo(from);
        // Only the first character of the key is passed, and recNoOf turns the found bookmark into
        // a record number.
        QCOMPARE(table.recNoOf(TypeAheadTarget(table, Field::Kuerzel, key[0])), expected);
    }

    // The range starts at the anchor, runs toward the end and stops before it, in that direction;
    // equal ends give nothing.
    void rangeWithoutEnd_data()
    {
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("end");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("downwards") << 2 << 5 << QList<int>{2, 3, 4};
        QTest::newRow("upwards") << 5 << 2 << QList<int>{5, 4, 3};
        QTest::newRow("same record") << 3 << 3 << QList<int>{};
    }

    void rangeWithoutEnd()
    {
        QFETCH(int, anchor);
        QFETCH(int, end);
        QFETCH(QList<int>, expected);
        QList<int> got;
        // bookmarkAt counts from 0 while record numbers count from 1, hence the minus one.
        for (Bookmark record : RangeWithoutEnd(table, table.bookmarkAt(anchor - 1), table.bookmarkAt(end - 1)))
            got << table.recNoOf(record);
        QCOMPARE(got, expected);
    }

    void statusTexts()
    {
        // Arguments map to the panels as shown: 2 selected, 10 records in all, current record 3,
        // filter on.
        QCOMPARE(StatusPanelTexts(2, 10, 3, true),
                 (QStringList{"  2 record(s). selected", "10 record(s). ", "Rec. No. 3", "Filter:  ON"}));
        QCOMPARE(StatusPanelTexts(0, 0, 0, false).last(), QString("Filter:  OFF"));
        LanguageOffset = 0;
        QVERIFY(StatusPanelTexts(0, 10, 0, false)[1].endsWith("insgesamt"));
        QCOMPARE(StatusPanelTexts(0, 10, 3, false)[2], QString("Datensatz-Nr. 3"));
        // Puts the English offset back for the tests that follow on the shared state.
        LanguageOffset = 1000;
    }

    void columnTitles()
    {
        QCOMPARE(ColumnTitle(table, Field::Titel), CatalogText(FieldTitleBase + Field::Titel));
        // The keyword field is titled "Tags" here rather than the plain catalog text at
        // FieldTitleBase plus the field, which the title field gets.
        QCOMPARE(ColumnTitle(table, Field::Schlagworte), QString("Tags"));
    }
};

// Runs without a GUI; these rules need no widgets.
QTEST_GUILESS_MAIN(ListRulesTest)
#include "tst_listrules.moc"
