// Tests of the optional fields: name checks, the all-or-nothing rebuild of the table and the settings keys.
#include "store/OptionalFields.h"

#include "platform/IniFile.h"
#include "store/DataModule.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// Every record's filled fields by name, in key order: what a rebuild must carry over.
QList<QMap<QString, QString>> Snapshot(const Table& table)
{
    // The maps are keyed by field name rather than index, so a snapshot taken before a rebuild can
    // be compared with one taken after it even when fields have moved. Because only filled fields
    // are visited, an empty value and a missing field give the same map.
    QList<QMap<QString, QString>> records;
    // The records are walked in key order, so two snapshots also agree on order only if the
    // rebuild keeps the primary index working.
    for (Bookmark record : table.allInOrder()) {
        QMap<QString, QString> values;
        table.visitFilled(record,
                          [&](int field, QStringView value) { values[table.fields()[field].name] = value.toString(); });
        records << values;
    }
    return records;
}

} // namespace

class OptionalFieldsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DataModule> module;

private slots:
    // 300 records with standard values, two optional fields and old date stamps.
    void init()
    {
        // Qt Test runs init before each test function and cleanup after it, so every test starts
        // from its own fresh module and a rebuild in one test cannot reach the next.
        module = std::make_unique<DataModule>();
        Table loaded;
        DataModule::createSchema(loaded);
        QList<FieldDef> fields = loaded.fields();
        // The two optional fields are appended after the standard schema. The code below fills
        // Signatur at index 45 and Regal at index 46.
        fields << FieldDef{QStringLiteral("Signatur"), FieldType::Text, 150}
               << FieldDef{QStringLiteral("Regal"), FieldType::Text, 150};
        loaded.setFields(fields);
        for (int i = 0; i < 300; ++i) {
            QList<QString> values(loaded.fieldCount());
            // Keys count down while i counts up, so records are loaded in reverse key order. For
            // example, i = 0 gives K299 and i = 292 gives K007. Padding to three digits keeps text
            // order equal to numeric order.
            values[Field::Kuerzel] = QStringLiteral("K%1").arg(299 - i, 3, 10, QLatin1Char('0'));
            values[Field::Autor] = QStringLiteral("Author %1").arg(i);
            values[Field::Abstrakt] = QStringLiteral("{\\rtf1 abstract %1}").arg(i);
            // The day cycles from 01 to 28, so every stamp is a valid date in March 2019.
            values[Field::Datum] = QStringLiteral("2019-03-%1").arg(i % 28 + 1, 2, 10, QLatin1Char('0'));
            // Every third record from i = 0 to 297 gets a Signatur, which is 100 records.
            if (i % 3 == 0)
                values[45] = QStringLiteral("S-%1").arg(i);
            // Every fifth record gets a Regal, which is 60 records. Records with either value
            // number 100 + 60 − 20 = 140, because 20 records have i % 15 == 0.
            if (i % 5 == 0)
                values[46] = QStringLiteral("R%1").arg(i);
            loaded.loadRecord(std::move(values));
        }
        module->table.adoptContents(loaded);
        DataModule::definePrimaryIndex(module->table);
        // The names are refreshed after the optional fields exist, so bibFieldNames covers all
        // fields. rebuildKeepsEveryValue compares its size with fieldCount.
        module->refreshBibFieldNames();
        // Record 120 is neither first nor last, so keeping the current record through a rebuild is
        // a real check.
        module->table.setRecNo(120);
    }

    void cleanup() { module.reset(); }

    void newFieldNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("problem");
        // The rows show that clashes are found without regard to case, against standard and
        // optional names alike. Underscores, dashes and later digits are allowed, while blanks,
        // braces and a leading digit are refused.
        QTest::newRow("fine") << "Standort" << int(FieldNameProblem::None);
        QTest::newRow("digits and dash") << "Box_2-a" << int(FieldNameProblem::None);
        QTest::newRow("a standard field in other case") << "autor" << int(FieldNameProblem::Taken);
        QTest::newRow("an optional field") << "SIGNATUR" << int(FieldNameProblem::Taken);
        QTest::newRow("blank inside") << "Call number" << int(FieldNameProblem::Characters);
        QTest::newRow("BibTeX braces") << "a{b}" << int(FieldNameProblem::Characters);
        QTest::newRow("starts with a digit") << "2nd" << int(FieldNameProblem::Characters);
    }
    void newFieldNames()
    {
        QFETCH(QString, name);
        QFETCH(int, problem);
        QCOMPARE(int(CheckNewFieldName(module->table, name)), problem);
    }

    void no256thField()
    {
        Table& table = module->table;
        QList<FieldDef> fields = table.fields();
        // Counting starts at the number of optional fields already present (two) and stops at
        // MaxOptionalFields, so the table ends up full. A name that is otherwise valid must then
        // get TooMany.
        for (int k = int(fields.size()) - StandardFieldCount; k < MaxOptionalFields; ++k)
            fields << FieldDef{QStringLiteral("F%1").arg(k), FieldType::Text, 150};
        table.setFields(fields);
        QCOMPARE(CheckNewFieldName(table, QStringLiteral("OneMore")), FieldNameProblem::TooMany);
    }

    // Every change of the optional fields keeps each record's other values, its date stamp and the current record.
    void rebuildKeepsEveryValue_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("names");
        // renaming(1, …) renames the second optional field, Regal, to Fach. removing(0) drops
        // Signatur. A default plan has no optional fields, so applying it removes both.
        QTest::newRow("add") << "add" << QStringList{"Signatur", "Regal", "Standort"};
        QTest::newRow("rename") << "rename" << QStringList{"Signatur", "Fach"};
        QTest::newRow("remove the first") << "remove" << QStringList{"Regal"};
        QTest::newRow("remove all") << "clear" << QStringList{};
    }
    void rebuildKeepsEveryValue()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, names);
        Table& table = module->table;
        const QString currentKey = table.text(Field::Kuerzel);
        QList<QMap<QString, QString>> expected = Snapshot(table);
        const OptionalFieldPlan now = OptionalFieldPlan::current(table);
        OptionalFieldPlan plan = change == QLatin1String("add")      ? now.adding(QStringLiteral("Standort"))
                                 : change == QLatin1String("rename") ? now.renaming(1, QStringLiteral("Fach"))
                                 : change == QLatin1String("remove") ? now.removing(0)
                                                                     : OptionalFieldPlan();
        // The expected maps are edited by name to match the plan. Rename moves Regal's value under
        // Fach, remove drops Signatur, and clear drops both. Add changes nothing, because the new
        // field is empty and Snapshot skips empty values.
        for (QMap<QString, QString>& values : expected) {
            if (change == QLatin1String("rename") && values.contains(QStringLiteral("Regal")))
                values[QStringLiteral("Fach")] = values.take(QStringLiteral("Regal"));
            if (change == QLatin1String("remove") || change == QLatin1String("clear"))
                values.remove(QStringLiteral("Signatur"));
            if (change == QLatin1String("clear"))
                values.remove(QStringLiteral("Regal"));
        }
        RestructureOptionalFields(*module, plan);
        QCOMPARE(OptionalFieldNames(table), names);
        QCOMPARE(table.fieldCount(), StandardFieldCount + names.size());
        QCOMPARE(Snapshot(table), expected);
        QCOMPARE(table.text(Field::Kuerzel), currentKey);
        QCOMPARE(module->bibFieldNames.size(), table.fieldCount());
        if (!names.isEmpty())
            QCOMPARE(module->bibFieldNames.last(), names.last().toUpper());
        // K007 was loaded near the end, so finding it shows that key lookup works on the rebuilt
        // table.
        QVERIFY(table.locate(Field::Kuerzel, QStringLiteral("K007")));
    }

    // A rebuild that fails half-way leaves the table, its order and the current record as they were.
    void failedRebuildLosesNothing()
    {
        Table& table = module->table;
        const QList<QMap<QString, QString>> before = Snapshot(table);
        const QStringList names = module->bibFieldNames;
        const int current = table.recNo();
        int copied = 0;
        // The callback passed to the rebuild throws on its 150th call, which is half-way through
        // the 300 records.
        const auto diskFull = [&] {
            if (++copied == 150)
                throw std::bad_alloc();
        };
        // The plan removes both optional fields. After the throw, both must still be there with
        // all their values, and so must the old bibFieldNames.
        QVERIFY_THROWS_EXCEPTION(std::bad_alloc, RestructureOptionalFields(*module, OptionalFieldPlan(), diskFull));
        QCOMPARE(Snapshot(table), before);
        QCOMPARE(module->bibFieldNames, names);
        QCOMPARE(table.recNo(), current);
        QCOMPARE(OptionalFieldNames(table), QStringList({"Signatur", "Regal"}));
    }

    void valuesCounted()
    {
        // The counts follow from init: 100 records with Signatur, 60 with Regal and 140 with at
        // least one.
        QCOMPARE(RecordsWithValue(module->table, 45), 100);
        QCOMPARE(RecordsWithValue(module->table, 46), 60);
        QCOMPARE(RecordsWithOptionalValues(module->table), 140);
    }

    // The list-column flags move with their fields; keys of fields that are gone are deleted.
    void settingsFollowThePlan()
    {
        // The settings file is written inside a fresh temporary folder, which is deleted when the
        // test ends.
        QTemporaryDir folder;
        IniFile settings(folder.filePath(QStringLiteral("quorvel.ini")));
        // Field[1] is a standard field and must be left as it is. Once Signatur at 45 is removed,
        // Regal moves from 46 to 45. Its true flag must therefore land on Field[45], and Field[46]
        // must vanish.
        settings.writeBool(QStringLiteral("ListView"), QStringLiteral("Field[1]"), true);
        settings.writeBool(QStringLiteral("ListView"), QStringLiteral("Field[45]"), false);
        settings.writeBool(QStringLiteral("ListView"), QStringLiteral("Field[46]"), true);
        const OptionalFieldPlan plan = OptionalFieldPlan::current(module->table).removing(0);
        WriteOptionalFieldSettings(settings, plan, 2);
        // The default of -1 makes a missing count key fail. The "none" default on OptFeld1 shows
        // that the second slot's key is gone.
        QCOMPARE(settings.readInteger(QStringLiteral("OptFelder"), QStringLiteral("AnzOptFelder"), -1), 1);
        QCOMPARE(settings.readString(QStringLiteral("OptFelder"), QStringLiteral("OptFeld0")), QStringLiteral("Regal"));
        QCOMPARE(settings.readString(QStringLiteral("OptFelder"), QStringLiteral("OptFeld1"), QStringLiteral("none")),
                 QStringLiteral("none"));
        QCOMPARE(settings.readBool(QStringLiteral("ListView"), QStringLiteral("Field[45]"), false), true);
        QVERIFY(!settings.readSection(QStringLiteral("ListView")).contains(QStringLiteral("Field[46]")));
        QCOMPARE(settings.readBool(QStringLiteral("ListView"), QStringLiteral("Field[1]"), false), true);
    }
};

QTEST_GUILESS_MAIN(OptionalFieldsTest)
#include "tst_optionalfields.moc"
