// Tests of the maintenance commands: delete all, remove the marked duplicates, the total of the prices.
#include "platform/IniFile.h"
#include "platform/ScriptedDialogs.h"
#include "platform/Settings.h"
#include "store/Catalog.h"
#include "store/DataModule.h"
#include "store/Maintenance.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class MaintenanceTest : public QObject {
    Q_OBJECT

    QTemporaryDir home;
    std::unique_ptr<DataModule> module;

    // Posts a record with a key and a price text; invalid texts can be stored this way, and they
    // reach the sum's messages.
    void addRecord(const QString& key, const QString& price = {})
    {
        module->table.append();
        module->table.setText(Field::Kuerzel, key);
        module->table.setText(Field::Preis, price);
        module->table.post();
    }

    // Walks every record in the order of the active index, which init sets to the key index, and
    // collects the keys.
    QStringList keysInOrder() const
    {
        QStringList keys;
        for (Bookmark record : module->table.allInOrder())
            keys << module->table.valueAt(record, Field::Kuerzel);
        return keys;
    }

private slots:
    // Points the program's home at the temporary directory, where the settings file that init
    // deletes lives.
    void initTestCase() { qputenv("QUORVEL_HOME", home.path().toUtf8()); }

    void init()
    {
        // Deleting the settings file first means every test sees the defaults, in particular
        // ConfirmDelete on.
        QFile::remove(home.filePath(QStringLiteral("Quorvel/quorvel.ini")));
        ReopenSettingsFile();
        LanguageOffset = 1000;
        module = std::make_unique<DataModule>();
        DataModule::createSchema(module->table);
        DataModule::definePrimaryIndex(module->table);
        module->refreshBibFieldNames();
    }

    // The accepted form, as the rows show: leading blanks but not tabs, one optional sign, digits
    // with an optional point and digits on either side of it optional, and an optional integer
    // exponent with its own sign; nothing may follow.
    void parsePrice_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("value");
        QTest::newRow("decimals") << "12.50" << true << 12.5;
        QTest::newRow("leading blank") << " 7" << true << 7.0;
        QTest::newRow("minus") << "-2.5" << true << -2.5;
        QTest::newRow("plus") << "+3" << true << 3.0;
        QTest::newRow("exponent") << "1e2" << true << 100.0;
        QTest::newRow("signed exponent") << "1.5E-2" << true << 0.015;
        QTest::newRow("plus exponent") << "2e+3" << true << 2000.0;
        QTest::newRow("no whole part") << ".5" << true << 0.5;
        QTest::newRow("no fraction digits") << "5." << true << 5.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("blanks only") << "   " << false << 0.0;
        QTest::newRow("sign only") << " -" << false << 0.0;
        QTest::newRow("comma") << "12,50" << false << 0.0;
        QTest::newRow("trailing blank") << "7 " << false << 0.0;
        QTest::newRow("leading tab") << "\t7" << false << 0.0;
        QTest::newRow("two signs") << "--1" << false << 0.0;
        QTest::newRow("fractional exponent") << "1e2.5" << false << 0.0;
        QTest::newRow("currency") << "7 EUR" << false << 0.0;
        QTest::newRow("hexadecimal") << "0x10" << false << 0.0;
    }

    void parsePrice()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(double, value);
        // Starts at -1 so that a success reported without writing the value would fail the
        // comparison.
        double parsed = -1;
        QCOMPARE(ParsePrice(text, &parsed), valid);
        if (valid)
            QCOMPARE(parsed, value);
    }

    void totalOfThePrices_data()
    {
        QTest::addColumn<QStringList>("prices"); // records a, b, c ... in key order
        QTest::addColumn<QString>("total");
        QTest::addColumn<QStringList>("messages");
        const auto invalid = [](const QString& numbers) {
            return QStringList{QStringLiteral("Invalid number in %1. Please check the \"Price\" there.").arg(numbers)};
        };
        // Worked example: 12.5 + 7 - 2.5 + 100 = 117, printed with two decimals in at least six
        // characters, so short totals are padded with blanks, as in "  4.00".
        QTest::newRow("example") << QStringList{"12.50", " 7", "-2.5", "1e2"} << "117.00" << QStringList{};
        QTest::newRow("empty table") << QStringList{} << "  0.00" << QStringList{};
        QTest::newRow("empty prices skipped") << QStringList{"", "4", "   ", ""} << "  4.00" << QStringList{};
        // Empty and blank prices are skipped without a message; record numbers count from 1 in key
        // order, so "12,50" is record 2 and the total is 10 + 5.25.
        QTest::newRow("one invalid") << QStringList{"10", "12,50", "", "5.25"} << " 15.25" << invalid("record no.2");
        QTest::newRow("invalid named in one message")
            << QStringList{"7 EUR", "10", "", "x", "1,5"} << " 10.00" << invalid("records no.1, 4, 5");
        // 32 invalid records are followed by a valid 3: the message names only the first 30 and
        // then gives the full count.
        QStringList many(32, QStringLiteral("n/a"));
        many << QStringLiteral("3");
        QStringList first30;
        for (int record = 1; record <= 30; ++record)
            first30 << QString::number(record);
        QTest::newRow("many invalid") << many << "  3.00"
                                      << invalid(QStringLiteral("records no.") + first30.join(QStringLiteral(", "))
                                                 + QStringLiteral(", ... (32 records)"));
        QTest::newRow("negative") << QStringList{"-1"} << " -1.00" << QStringList{};
        // 123456.785 + 0.001 = 123456.786, rounded to 123456.79; a total wider than six characters
        // is not cut.
        QTest::newRow("wider than six") << QStringList{"123456.785", "0.001"} << "123456.79" << QStringList{};
    }

    void totalOfThePrices()
    {
        QFETCH(QStringList, prices);
        QFETCH(QString, total);
        QFETCH(QStringList, messages);
        for (int i = 0; i < prices.size(); ++i)
            addRecord(QStringLiteral("k%1").arg(i, 3, 10, QLatin1Char('0')), prices[i]);
        // Moves to the last record and remembers it, to check that summing returns to it.
        module->table.last();
        const Bookmark current = module->table.bookmark();
        ScriptedServices scripted;

        const PriceSum sum = PriceSumText(*module);

        QCOMPARE(sum.text, total);
        QCOMPARE(sum.invalidPrices.isEmpty() ? QStringList() : QStringList{sum.invalidPrices}, messages);
        // The sum reports invalid prices in its result and not through a dialog, and it must leave
        // the position and the controls as it found them.
        QVERIFY(scripted.calls.isEmpty());
        QCOMPARE(module->table.bookmark(), current);
        QVERIFY(!module->table.controlsDisabled());
    }

    void removeDuplicatesDeletesTheMarkedKeysWithoutAsking()
    {
        // Only keys containing DUPLIKAT in capitals are marked: duplikat1 stays, while
        // myDUPLIKATkey and aDUPLIKAT1 go.
        for (const char* key : {"b", "myDUPLIKATkey", "duplikat1", "a", "aDUPLIKAT1", "c"})
            addRecord(QString::fromLatin1(key));
        module->table.last();
        int asked = 0; // ConfirmDelete is on by default
        // This question would decline every deletion, so a removal that asked would fail.
        module->setDeleteQuestion([&asked] { return ++asked, false; });

        QCOMPARE(RemoveDuplicates(*module), 2);

        QCOMPARE(asked, 0);
        QCOMPARE(keysInOrder(), (QStringList{"a", "b", "c", "duplikat1"}));
        // After the removal the first record in key order is current.
        QCOMPARE(module->table.recNo(), 1);
        QVERIFY(!module->table.controlsDisabled());
        // The table stays consistent for what follows: keys are found, new records fall into order.
        QVERIFY(!module->table.locate(Field::Kuerzel, QStringLiteral("myDUPLIKATkey")));
        // bb lands between b and c at position 3, which shows the index is kept up to date after
        // the bulk removal.
        addRecord(QStringLiteral("bb"));
        QCOMPARE(keysInOrder(), (QStringList{"a", "b", "bb", "c", "duplikat1"}));
        QCOMPARE(module->table.recNo(), 3);
    }

    void removeDuplicatesWithoutDuplicates()
    {
        // An empty table and a table without marked keys both give 0 and leave the records alone.
        QCOMPARE(RemoveDuplicates(*module), 0);
        addRecord(QStringLiteral("a"));
        QCOMPARE(RemoveDuplicates(*module), 0);
        QCOMPARE(module->table.recordCount(), 1);
    }

    void deleteAllEmptiesTheTableAndRestoresTheQuestion()
    {
        for (const char* key : {"a", "b", "c"})
            addRecord(QString::fromLatin1(key));
        int asked = 0;
        module->setDeleteQuestion([&asked] { return ++asked, false; });

        // Deletes every record without asking, even though a declining question is installed.
        DeleteAllRecords(*module);

        QVERIFY(module->table.isEmpty());
        QVERIFY(module->table.eof());
        QCOMPARE(asked, 0);
        // Single deletions ask again afterwards.
        addRecord(QStringLiteral("d"));
        // The question is in force again: it declines, so remove returns false and asked becomes
        // 1.
        QVERIFY(!module->table.remove());
        QCOMPARE(asked, 1);
    }

    void bulkRemovalHonoursTheFilterAndTheRule()
    {
        for (const char* key : {"a", "b", "c", "d"})
            addRecord(QString::fromLatin1(key));
        Table& table = module->table;
        // The filter hides b and beforeDelete vetoes c; removeWhere matches every visible record,
        // so only a and d are removed and the count is 2.
        table.setFilterFunction(
            [](const Table& t, Bookmark record) { return t.valueAt(record, Field::Kuerzel) != "b"; });
        table.setFiltered(true);
        table.beforeDelete = [](Table& t) { return t.text(Field::Kuerzel) != "c"; };

        QCOMPARE(table.removeWhere([](const Table&, Bookmark) { return true; }), 2);

        // With the filter still on, c is the only visible record and becomes current.
        QCOMPARE(table.recordCount(), 1);
        QCOMPARE(table.text(Field::Kuerzel), QStringLiteral("c"));
        table.setFiltered(false);
        // Turning the filter off shows that b, hidden from the removal, survives next to the
        // vetoed c.
        QCOMPARE(keysInOrder(), (QStringList{"b", "c"}));
    }
};

// QTEST_MAIN creates a full application object, unlike the GUI-less main of the data module tests.
QTEST_MAIN(MaintenanceTest)
#include "tst_maintenance.moc"
