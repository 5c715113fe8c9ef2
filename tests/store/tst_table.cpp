// Tests of the in-memory table: order, cursor, editing, filter, bookmarks and whole values.
#include "store/Table.h"

#include <QSignalSpy>
#include <QTest>

class TableTest : public QObject {
    Q_OBJECT

    Table table;

    // Posting must succeed for each record, and the title defaults to empty. After the post, the
    // new record is current.
    void addRecord(const QString& key, const QString& title = {})
    {
        table.append();
        table.setText(0, key);
        table.setText(1, title);
        QVERIFY(table.post());
    }

    // Walking to the end moves the cursor, which is left on the last record with eof set.
    QStringList keysInOrder()
    {
        QStringList keys;
        for (table.first(); !table.eof(); table.next())
            keys << table.text(0);
        return keys;
    }

private slots:
    void init()
    {
        // The small sizes of 10 and 5 let valuesAreKeptWholeWhateverTheFieldSize pass values far
        // longer than the declared size.
        table.setFields({{QStringLiteral("Key"), FieldType::Text, 10},
                         {QStringLiteral("Title"), FieldType::Text, 5},
                         {QStringLiteral("Day"), FieldType::Date, 0}});
        table.addIndex({QStringLiteral("byKey"), {0}});
        table.setActiveIndex(QStringLiteral("byKey"));
    }

    void keyOrderIsCaseSensitiveAndKeepsEqualKeys()
    {
        for (const char* key : {"b", "B", "a", "A", "b", "Aaa"})
            addRecord(QString::fromLatin1(key), QString::number(table.recordCount()));
        // The order is by code point, so upper case comes before lower case and "Aaa" comes after
        // "A".
        QCOMPARE(keysInOrder(), (QStringList{"A", "Aaa", "B", "a", "b", "b"}));
        // equal keys keep the order in which they were added
        table.setRecNo(5);
        // Record numbers start at 1. Positions 5 and 6 hold the two "b" records, and titles 0 and
        // 4 show they keep their order of insertion.
        QCOMPARE(table.text(1), QStringLiteral("0"));
        table.setRecNo(6);
        QCOMPARE(table.text(1), QStringLiteral("4"));
    }

    void postedRecordStaysCurrentAtItsSortedPlace()
    {
        addRecord("m");
        addRecord("z");
        addRecord("Aaa");
        // The posted record stays current at its sorted place. "Aaa" sorts before "m" and "z", so
        // it is number 1.
        QCOMPARE(table.recNo(), 1);
        QCOMPARE(table.text(0), QStringLiteral("Aaa"));
        table.last();
        table.setText(0, "0");
        // "z" renamed to "0" moves from last to first, because "0" sorts before "A".
        table.post();
        QCOMPARE(table.recNo(), 1);
        QCOMPARE(keysInOrder(), (QStringList{"0", "Aaa", "m"}));
    }

    void orderStaysRightWhenRecordsChangeWhileWaiting()
    {
        for (int i = 0; i < 40; ++i)
            addRecord(QStringLiteral("k%1").arg(i, 2, 10, QLatin1Char('0')));
        // Keys k00 to k39 arrive in ascending order, so the last one posted is number 40.
        QCOMPARE(table.recNo(), 40); // the order is brought up to date once
        // Each new record is renamed twice before any position is read. Its final key zN must
        // still land after "m", which is k00 renamed, giving 39 + 1 + 5 = 45 records.
        for (int i = 0; i < 5; ++i) {
            addRecord(QStringLiteral("n%1").arg(i));
            table.setText(0, QStringLiteral("a%1").arg(i)); // changed again before any position was asked for
            table.post();
            table.setText(0, QStringLiteral("z%1").arg(i));
            table.post();
        }
        table.first();
        table.setText(0, "m");
        table.post();
        QStringList expected;
        for (int i = 1; i < 40; ++i)
            expected << QStringLiteral("k%1").arg(i, 2, 10, QLatin1Char('0'));
        expected << "m"
                 << "z0"
                 << "z1"
                 << "z2"
                 << "z3"
                 << "z4";
        QCOMPARE(keysInOrder(), expected);
        QCOMPARE(table.recordCount(), 45);
    }

    void cursorWalksWithEofAndBof()
    {
        // An empty table is both at bof and at eof, and first() leaves it at eof.
        QVERIFY(table.eof() && table.bof());
        table.first();
        QVERIFY(table.eof());
        addRecord("a");
        addRecord("b");
        table.first();
        QVERIFY(table.bof() && !table.eof());
        table.next();
        QCOMPARE(table.text(0), QStringLiteral("b"));
        QVERIFY(!table.eof());
        // Stepping past the last record sets eof but keeps that record current. In the same way,
        // stepping before the first sets bof and stays on "a".
        table.next();
        QVERIFY(table.eof());
        QCOMPARE(table.text(0), QStringLiteral("b"));
        table.prior();
        table.prior();
        QVERIFY(table.bof());
        QCOMPARE(table.text(0), QStringLiteral("a"));
    }

    void valuesAreKeptWholeWhateverTheFieldSize_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("title");
        QTest::newRow("longer than the size") << "k"
                                              << "Lecture Notes in Computer Science";
        // The surrogate pair spans positions 5 and 6 against a size of 5, so cutting the value
        // would split the character.
        QTest::newRow("a surrogate pair across the size") << "k" << QStringLiteral("abcd\U0001D4D0z");
        // 40000 is above the default maxLength of 32767 that a QLineEdit uses.
        QTest::newRow("beyond a line edit's default limit") << "k" << QString(40000, u'x');
        QTest::newRow("a key longer than the key size") << "a-key-of-sixty-characters-that-names-a-long-entry-in-a-file"
                                                        << "t";
    }
    void valuesAreKeptWholeWhateverTheFieldSize()
    {
        QFETCH(QString, key);
        QFETCH(QString, title);
        addRecord(key, title);
        QCOMPARE(table.text(0), key);
        QCOMPARE(table.text(1), title);
        QVERIFY(table.locate(0, key));
        Table loaded;
        loaded.setFields(table.fields());
        // Values given to loadRecord are also kept whole, not just those set through setText and
        // post.
        loaded.loadRecord(QList<QString>{key, title, {}});
        loaded.first();
        QCOMPARE(loaded.text(1), title);
    }

    void datesAcceptIsoAndLocaleAndDropInvalid()
    {
        addRecord("k");
        table.setText(2, "2024-02-29");
        QCOMPARE(table.date(2), QDate(2024, 2, 29));
        table.setText(2, QLocale().toString(QDate(1999, 12, 31), QLocale::ShortFormat));
        // Only the month is compared, because the short locale format may not carry the full year.
        QCOMPARE(table.date(2).month(), 12);
        table.setText(2, "not a date");
        // Text that is not a date leaves the field empty.
        QCOMPARE(table.text(2), QString());
        table.post();
    }

    void movingPostsAndCancelRestores()
    {
        addRecord("a", "one");
        addRecord("b", "two");
        table.first();
        table.setText(1, "uno");
        QCOMPARE(table.state(), Table::State::Edit);
        // Setting text puts the table in Edit, and moving to another record posts the edit. cancel
        // then restores the last posted value.
        table.next();
        QCOMPARE(table.state(), Table::State::Browse);
        table.first();
        QCOMPARE(table.text(1), QStringLiteral("uno"));
        table.setText(1, "x");
        table.cancel();
        QCOMPARE(table.text(1), QStringLiteral("uno"));
    }

    void locateFindsFirstInOrderAndRespectsCase()
    {
        addRecord("dup", "2");
        addRecord("x");
        addRecord("dup", "3");
        addRecord("Dup", "1");
        // The first "dup" in key order is the one added first, with title 2. "Dup" sorts before
        // both of them, so the case-insensitive search finds it first, with title 1.
        QVERIFY(table.locate(0, "dup"));
        QCOMPARE(table.text(1), QStringLiteral("2"));
        QVERIFY(table.locate(0, "DUP", Qt::CaseInsensitive));
        QCOMPARE(table.text(1), QStringLiteral("1"));
        QVERIFY(!table.locate(0, "DUP"));
        QVERIFY(table.locate(1, "3"));
        // In key order the records are Dup, dup(2), dup(3), x, so title "3" is record 3.
        QCOMPARE(table.recNo(), 3);
        // a renamed key is found under its new value only
        table.setText(0, "renamed");
        table.post();
        QVERIFY(table.locate(0, "renamed"));
        table.first();
        QVERIFY(table.locate(0, "dup"));
        QCOMPARE(table.text(1), QStringLiteral("2"));
    }

    void deleteMovesToTheNextRecord()
    {
        for (const char* key : {"a", "b", "c"})
            addRecord(key);
        table.setRecNo(2);
        // Deleting "b" makes the next record, "c", current. Deleting "c", which is last, falls
        // back to "a".
        QVERIFY(table.remove());
        QCOMPARE(table.text(0), QStringLiteral("c"));
        QVERIFY(table.remove());
        QCOMPARE(table.text(0), QStringLiteral("a"));
        QCOMPARE(table.recordCount(), 1);
        QVERIFY(!table.locate(0, "b"));
    }

    void beforeDeleteCanKeepTheRecord()
    {
        addRecord("a");
        table.beforeDelete = [](Table&) { return false; };
        QVERIFY(!table.remove());
        QCOMPARE(table.recordCount(), 1);
        // The table outlives each test, so the hook is cleared here to keep it from vetoing
        // deletions in later tests.
        table.beforeDelete = nullptr;
    }

    void filterHidesRecordsAndFollowsPosts()
    {
        for (const char* key : {"a1", "b1", "a2", "b2"})
            addRecord(key);
        table.setFilterFunction([](const Table& t, Bookmark b) { return t.valueAt(b, 0).startsWith('a'); });
        table.setFiltered(true);
        QCOMPARE(keysInOrder(), (QStringList{"a1", "a2"}));
        QCOMPARE(table.recordCount(), 2);
        table.first();
        table.setText(0, "b0");
        table.post();
        // The count follows the filter at once: "b0" no longer starts with 'a', so only "a2"
        // remains visible.
        QCOMPARE(table.recordCount(), 1);
        table.setFiltered(false);
        // Unfiltered, the hidden records come back, and so does the renamed "b0".
        QCOMPARE(keysInOrder(), (QStringList{"a2", "b0", "b1", "b2"}));
    }

    void bookmarksSurviveReordering()
    {
        addRecord("m");
        // The bookmark is taken straight after posting, while "m" is current.
        const Bookmark m = table.bookmark();
        addRecord("a");
        addRecord("z");
        QCOMPARE(table.recNoOf(m), 2);
        table.addIndex({QStringLiteral("byTitleDesc"), {0}, true, true});
        table.setActiveIndex(QStringLiteral("byTitleDesc"));
        // "m" is in the middle under both orders, so its number stays 2 while the bookmark still
        // finds the same record.
        QCOMPARE(table.recNoOf(m), 2);
        QCOMPARE(keysInOrder(), (QStringList{"z", "m", "a"}));
        QVERIFY(table.gotoBookmark(m));
        QCOMPARE(table.text(0), QStringLiteral("m"));
    }

    // A whole re-sort and the records merged in afterwards follow the same case-insensitive order.
    void caseInsensitiveSortAgreesWithMergedRecords()
    {
        // The keys mix case, umlauts, accents and an empty string. Four more are posted after the
        // case-insensitive index is active, so they are merged in rather than sorted wholesale.
        const QStringList keys = {"beta", "Alpha", "älter", "Zebra", "alpha", "Äpfel",
                                  "b",    "ÉCOLE", "ecole", "",      "Beta"};
        for (const QString& key : keys)
            addRecord(key, QString::number(table.recordCount()));
        table.addIndex({QStringLiteral("byKeyCi"), {0}, true});
        table.setActiveIndex(QStringLiteral("byKeyCi"));
        for (const QString& key : {"ALPHA", "zebra", "Älter", "B"})
            addRecord(key, QString::number(table.recordCount()));

        QList<QPair<QString, int>> expected;
        for (const QString& key : keys + QStringList{"ALPHA", "zebra", "Älter", "B"})
            expected << qMakePair(key, int(expected.size()));
        // The expected order is a stable case-insensitive sort of the insertion list. Ties keep
        // their order of addition, which the title carries.
        std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
            return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
        });
        QStringList wanted;
        for (const auto& [key, added] : expected)
            wanted << key + "/" + QString::number(added);
        QStringList got;
        for (table.first(); !table.eof(); table.next())
            got << table.text(0) + "/" + table.text(1);
        QCOMPARE(got, wanted);
    }

    void disabledControlsHearNothingUntilEnabled()
    {
        QSignalSpy moved(&table, &Table::currentChanged);
        table.disableControls();
        addRecord("a");
        addRecord("b");
        table.first();
        // No currentChanged signal is emitted while controls are disabled. Enabling them emits
        // exactly one, however many moves happened.
        QCOMPARE(moved.count(), 0);
        table.enableControls();
        QCOMPARE(moved.count(), 1);
    }

    // The table keeps its values in memory of its own: what it hands out must not point into it.
    void valuesHandedOutOutliveTheRecords()
    {
        addRecord("key", "a title");
        const Bookmark record = table.bookmark();
        const QString title = table.valueAt(record, 1);
        const QString key = table.text(0);
        // Emptying the table, refilling it with large values and resetting its fields must leave
        // the copies taken earlier unchanged.
        table.emptyTable();
        addRecord("other", QString(4000, u'x'));
        init();
        addRecord("third", QString(4000, u'y'));
        QCOMPARE(title, QStringLiteral("a title"));
        QCOMPARE(key, QStringLiteral("key"));
    }

    // Edits and deletions leave old values behind until the records move to fresh memory: after many large edits
    // every value, the keys that locate finds and the order must be as if nothing had moved.
    void manyLargeEditsKeepValuesKeysAndOrder()
    {
        for (const char* key : {"c", "a", "d", "b"})
            addRecord(key, QStringLiteral("title of %1").arg(key));
        QVERIFY(table.locate(0, "d"));
        QVERIFY(table.remove());
        for (int edit = 0; edit < 40; ++edit) {
            QVERIFY(table.locate(0, "b"));
            // Each of the 40 edits writes 1 << 19 = 524288 characters. The last edit uses 'A' + 39
            // % 26, which is 'N'.
            table.setText(1, QString(1 << 19, QChar(u'A' + edit % 26)));
            QVERIFY(table.post());
        }
        QCOMPARE(keysInOrder(), QStringList({"a", "b", "c"}));
        for (const char* key : {"a", "c"}) {
            QVERIFY(table.locate(0, key));
            QCOMPARE(table.text(1), QStringLiteral("title of %1").arg(key));
        }
        QVERIFY(table.locate(0, "b"));
        QCOMPARE(table.text(1), QString(1 << 19, QChar(u'A' + 39 % 26)));
        // The deleted "d" must not be found, even though its old value may still lie in the
        // table's memory.
        QVERIFY(!table.locate(0, "d"));
    }
};

QTEST_GUILESS_MAIN(TableTest)
#include "tst_table.moc"
