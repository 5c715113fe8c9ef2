// Tests of the data module: schema, post and delete rules, BibTeX names, title lookup and value lists.
#include "platform/IniFile.h"
#include "platform/ScriptedDialogs.h"
#include "platform/Settings.h"
#include "store/Catalog.h"
#include "store/DataModule.h"

#include <QTemporaryDir>
#include <QTest>

class DataModuleTest : public QObject {
    Q_OBJECT

    QTemporaryDir home;
    // Recreated in init before every test, so each test starts from a fresh table with the
    // standard schema and the primary index.
    std::unique_ptr<DataModule> module;

    // Appends, fills the key and one other field, and posts; by default it writes an empty title,
    // so callers that only need a key pass just that.
    void addRecord(const QString& key, int field = Field::Titel, const QString& value = {})
    {
        module->table.append();
        module->table.setText(Field::Kuerzel, key);
        module->table.setText(field, value);
        module->table.post();
    }

private slots:
    // Points the program's home at the temporary directory for the whole run, so the settings that
    // init reopens are read and written there.
    void initTestCase() { qputenv("QUORVEL_HOME", home.path().toUtf8()); }

    void init()
    {
        // Reads the settings file again from the temporary home, so a value written by an earlier
        // test, such as ConfirmDelete, is picked up fresh.
        ReopenSettingsFile();
        // Tests that depend on the language set this again; 1000 is the value the English rows of
        // the title lookup use.
        LanguageOffset = 1000;
        module = std::make_unique<DataModule>();
        DataModule::createSchema(module->table);
        DataModule::definePrimaryIndex(module->table);
        // Builds bibFieldNames from the schema just created; the schema test and the BibTeX name
        // test read it.
        module->refreshBibFieldNames();
    }

    void schemaHasTheStandardFields_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("bibName");
        QTest::newRow("key") << 0 << "Kuerzel" << 50 << "";
        QTest::newRow("author") << 1 << "Autor" << 500 << "AUTHOR";
        // The type field has DUMMY as its BibTeX name, while the key has an empty one.
        QTest::newRow("type") << 5 << "Typ" << 20 << "DUMMY";
        QTest::newRow("abstract") << 10 << "Abstrakt" << 10000 << "ABSTRACT";
        QTest::newRow("series") << 22 << "Serie" << 10 << "SERIES";
        QTest::newRow("short edition") << 38 << "SAusgabe" << 150 << "SSEDITION";
        // A size of 0 marks the two date fields; the test then checks for the date type and skips
        // the size.
        QTest::newRow("purchase date") << 42 << "Erwerbsdatum" << 0 << "PURCHASEDATE";
        QTest::newRow("keywords") << 43 << "Schlagworte" << 500 << "KEYWORDS";
        QTest::newRow("date") << 44 << "Datum" << 0 << "CHANGEDATE";
    }

    void schemaHasTheStandardFields()
    {
        QFETCH(int, number);
        QFETCH(QString, name);
        QFETCH(int, size);
        QFETCH(QString, bibName);
        // There are 45 standard fields, numbered 0 to 44, so optional fields start at 45.
        QCOMPARE(module->table.fieldCount(), 45);
        const FieldDef& field = module->table.fields()[number];
        QCOMPARE(field.name, name);
        QCOMPARE(field.type, size == 0 ? FieldType::Date : FieldType::Text);
        if (size)
            QCOMPARE(field.size, size);
        QCOMPARE(module->bibFieldNames[number], bibName);
        QCOMPARE(module->table.activeIndex(), QStringLiteral("index_Kuerzel"));
    }

    // Datum gets today's date on every post: it replaces a date set just before posting, and an
    // edit with no change still posts and stamps it.
    void postStampsTodayEvenWhenNothingChanged()
    {
        addRecord("a");
        QCOMPARE(module->table.date(Field::Datum), QDate::currentDate());
        module->table.setText(Field::Datum, "2001-01-01");
        module->table.post();
        QCOMPARE(module->table.date(Field::Datum), QDate::currentDate());
        module->table.edit();
        module->table.post();
        QCOMPARE(module->table.date(Field::Datum), QDate::currentDate());
    }

    // Appending after a record that has an author yields a record in which every field, key
    // included, is empty; cancel then discards it.
    void newRecordStartsEmpty()
    {
        addRecord("a", Field::Autor, "Meier");
        module->table.append();
        for (int field = 0; field < module->table.fieldCount(); ++field)
            QVERIFY(module->table.text(field).isEmpty());
        module->table.cancel();
    }

    // The module asks through the question the program installed, never with a box of its own.
    void deleteAsksWhenConfirmationIsOn()
    {
        ScriptedServices script;
        addRecord("a");
        addRecord("b");
        // The first answer declines, so remove returns false and both records stay; the second
        // accepts and one record goes. The empty list afterwards shows the question was asked
        // exactly twice.
        QList<bool> answers{false, true};
        module->setDeleteQuestion([&answers] { return answers.takeFirst(); });
        QVERIFY(!module->table.remove());
        QCOMPARE(module->table.recordCount(), 2);
        QVERIFY(module->table.remove());
        QCOMPARE(module->table.recordCount(), 1);
        QVERIFY(answers.isEmpty());
        // No call went through the scripted services, so no dialog was shown.
        QVERIFY(script.calls.isEmpty());
    }

    void deleteDoesNotAskWhenConfirmationIsOffOrSuspended()
    {
        ScriptedServices script;
        addRecord("a");
        addRecord("b");
        addRecord("c");
        int asked = 0;
        module->setDeleteQuestion([&asked] { return ++asked, false; });
        // Each of the three removals gets past the question a different way: suspension,
        // ConfirmDelete off in the settings, and no question installed while confirmation is on.
        module->suspendDeleteConfirmation(true);
        QVERIFY(module->table.remove());
        module->suspendDeleteConfirmation(false);
        SettingsFile().writeBool("Default", "ConfirmDelete", false);
        QVERIFY(module->table.remove());
        SettingsFile().writeBool("Default", "ConfirmDelete", true);
        module->setDeleteQuestion({}); // nobody to ask
        QVERIFY(module->table.remove());
        QCOMPARE(module->table.recordCount(), 0);
        QCOMPARE(asked, 0);
        QVERIFY(script.calls.isEmpty());
    }

    void optionalFieldsGetUpperCasedBibNames()
    {
        QList<FieldDef> fields = module->table.fields();
        // The three fields appended after the 45 standard ones get the indexes 45, 46 and 47.
        fields << FieldDef{"Stars", FieldType::Text, 20} << FieldDef{"Lent to", FieldType::Text, 20}
               << FieldDef{"A very long field name indeed", FieldType::Text, 20};
        module->table.setFields(fields);
        module->refreshBibFieldNames();
        QCOMPARE(module->bibFieldNames[45], QStringLiteral("STARS"));
        QCOMPARE(module->bibFieldNames[46], QStringLiteral("LENT TO"));
        // Names are upper-cased with blanks kept and cut to 20 characters: "A very long field name
        // indeed" becomes "A VERY LONG FIELD NA".
        QCOMPARE(module->bibFieldNames[47], QStringLiteral("A VERY LONG FIELD NA"));
        QCOMPARE(module->optionalFieldCount(), 3);
    }

    void titleLookupKeepsTheLastMatch_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("field");
        // With the English offset, "Type" resolves to field 26 and not to the type field 5, which
        // is the last match the test name refers to; a lowercase title or an unknown one yields
        // -1.
        QTest::newRow("English Type") << 1000 << "Type" << 26;
        QTest::newRow("German Typ") << 0 << "Typ" << 5;
        QTest::newRow("English Author") << 1000 << "Author(s)" << 1;
        QTest::newRow("case matters") << 1000 << "type" << -1;
        QTest::newRow("unknown") << 1000 << "Nonsense" << -1;
    }

    void titleLookupKeepsTheLastMatch()
    {
        QFETCH(int, language);
        QFETCH(QString, title);
        QFETCH(int, field);
        LanguageOffset = language;
        QCOMPARE(module->fieldOfTitle(title), field);
    }

    void valueListKeepsFirstSeenDistinctValuesCaseSensitive()
    {
        // The keys make index order k1, k2, k3, k4 differ from insertion order; walked in key
        // order, the authors are Meier, meier, empty, Meier.
        addRecord("k4", Field::Autor, "Meier");
        addRecord("k2", Field::Autor, "meier");
        addRecord("k3", Field::Autor, "");
        addRecord("k1", Field::Autor, "Meier");
        module->table.setRecNo(3);
        module->refreshValueList(0);
        // The empty value is dropped, the second Meier is a duplicate, and meier stays because the
        // comparison is case-sensitive.
        QCOMPARE(module->valueLists[0], (QStringList{"Meier", "meier"}));
        // Building the list must leave the current record where it was.
        QCOMPARE(module->table.recNo(), 3);
    }

    void cloneCarriesIndexesAndOptionallyFields()
    {
        Table* withFields = module->cloneStructure(true);
        QCOMPARE(withFields->fields(), module->table.fields());
        QCOMPARE(withFields->activeIndex(), QStringLiteral("index_Kuerzel"));
        // The clone is parented to the module.
        QCOMPARE(withFields->parent(), module.get());
        // Without fields the clone has none at all.
        QCOMPARE(module->cloneStructure(false)->fieldCount(), 0);
    }
};

QTEST_GUILESS_MAIN(DataModuleTest)
#include "tst_datamodule.moc"
