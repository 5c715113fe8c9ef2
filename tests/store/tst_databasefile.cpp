// Tests of the database file: packing, save and load, start-up fallback, protection of unreadable files, optional-field settings.
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/ScriptedDialogs.h"
#include "platform/Settings.h"
#include "store/DatabaseFile.h"
#include "store/Unit3.h"
#include "store/u_Packer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class DatabaseFileTest : public QObject {
    Q_OBJECT

    QTemporaryDir home;
    std::unique_ptr<TDataModule1> module;

    QString path(const QString& name) const { return home.filePath(name); }

    void writeFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    void fillSample(Table& table)
    {
        QList<FieldDef> fields = table.fields();
        fields << FieldDef{"Stars", FieldType::Text, 5};
        table.setFields(fields);
        TDataModule1::DefinePrimaryIndex(table);
        const char* keys[] = {"zeta", "Alpha", "mu"};
        for (const char* key : keys) {
            table.append();
            table.setText(Field::Kuerzel, key);
            table.setText(Field::Autor, QStringLiteral("Müller, Jürgen → %1").arg(key));
            table.setText(Field::Erwerbsdatum, "2019-03-04");
            table.setText(45, "*****");
            table.post();
        }
    }

private slots:
    void initTestCase() { qputenv("QUORVEL_HOME", home.path().toUtf8()); }

    void init()
    {
        ReopenSettingsFile();
        module = std::make_unique<TDataModule1>();
        TDataModule1::CreateMainSchema(module->Main);
    }

    void packingRoundTripsAndRejectsOtherData()
    {
        QByteArray data = QByteArray("Quorvel ").repeated(5000);
        const QByteArray original = data;
        CompressStream(data);
        QCOMPARE(quint8(data[0]), quint8(0x78)); // zlib header
        QVERIFY(data.size() < original.size() / 10);
        DecompressStream(data);
        QCOMPARE(data, original);

        QByteArray notZlib("PK\x03\x04 not a zlib stream");
        QVERIFY_THROWS_EXCEPTION(PackError, DecompressStream(notZlib));
        QByteArray truncated = original;
        CompressStream(truncated);
        truncated.chop(10);
        QVERIFY_THROWS_EXCEPTION(PackError, DecompressStream(truncated));
    }

    void savedDatabaseLoadsBackTheSame()
    {
        fillSample(module->Main);
        SaveDatabase(module->Main, path("same.qvd"));

        TDataModule1 other;
        LoadDatabase(other.Main, path("same.qvd"));
        TDataModule1::DefinePrimaryIndex(other.Main);
        QCOMPARE(other.Main.fields(), module->Main.fields());
        QCOMPARE(other.Main.recordCount(), 3);
        QStringList keys;
        for (other.Main.first(); !other.Main.eof(); other.Main.next()) {
            keys << other.Main.text(Field::Kuerzel);
            QCOMPARE(other.Main.text(Field::Autor), QStringLiteral("Müller, Jürgen → %1").arg(keys.last()));
            QCOMPARE(other.Main.date(Field::Erwerbsdatum), QDate(2019, 3, 4));
            QCOMPARE(other.Main.date(Field::Datum), QDate::currentDate());
            QCOMPARE(other.Main.text(45), QStringLiteral("*****"));
        }
        QCOMPARE(keys, (QStringList{"Alpha", "mu", "zeta"}));
    }

    void loadingBadFilesFailsAndKeepsTheTable_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QByteArray notTable("just some text");
        CompressStream(notTable);
        QTest::newRow("not zlib") << QByteArray("\x00\x01 hello", 8);
        QTest::newRow("zlib but not a table") << notTable;
        QTest::newRow("empty") << QByteArray();
    }

    void loadingBadFilesFailsAndKeepsTheTable()
    {
        QFETCH(QByteArray, bytes);
        fillSample(module->Main);
        writeFile("bad.qvd", bytes);
        QVERIFY_THROWS_EXCEPTION(DatabaseError, LoadDatabase(module->Main, path("bad.qvd")));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, LoadDatabase(module->Main, path("missing.qvd")));
        QCOMPARE(module->Main.recordCount(), 3);
        QCOMPARE(module->Main.fieldCount(), 46);
    }

    void startupFallsBackToAnEmptyStandardTable()
    {
        DatabasePath = path("nothing-here.qvd");
        fillSample(module->Main);
        LoadDatabaseAtStartup(*module);
        QCOMPARE(module->Main.fieldCount(), 45);
        QCOMPARE(module->Main.recordCount(), 0);
        QCOMPARE(module->Main.activeIndex(), QStringLiteral("index_Kuerzel"));
        QCOMPARE(module->BibFieldNames.size(), 45);
    }

    void unreadableFileIsMovedAsideBeforeTheFirstSave()
    {
        ScriptedServices script;
        writeFile("precious.qvd", "not a database but the user's only copy");
        DatabasePath = path("precious.qvd");
        LoadDatabaseAtStartup(*module);
        QCOMPARE(module->Main.recordCount(), 0);

        SaveDatabase(module->Main, DatabasePath);
        const QStringList backups = QDir(home.path()).entryList({"precious.unreadable-*.qvd"});
        QCOMPARE(backups.size(), 1);
        QFile backup(path(backups.first()));
        QVERIFY(backup.open(QIODevice::ReadOnly));
        QCOMPARE(backup.readAll(), QByteArray("not a database but the user's only copy"));
        QCOMPARE(script.messages().size(), 1);
        QVERIFY(script.messages().first().contains(backups.first()));

        // the new file is ours now: saving again moves nothing
        SaveDatabase(module->Main, DatabasePath);
        QCOMPARE(QDir(home.path()).entryList({"precious.unreadable-*.qvd"}).size(), 1);
        QCOMPARE(script.messages().size(), 1);
    }

    void optionalFieldSettingsFollowTheOpenedTable()
    {
        IniFile& settings = SettingsFile();
        settings.writeInteger("OptFelder", "AnzOptFelder", 1);
        settings.writeString("OptFelder", "OptFeld0", "ONE");
        module->init_alle_felder();
        QStringList names = module->BibFieldNames;
        names << "ONE" << "TWO" << "THREE";
        ReconcileOptionalFieldSettings(settings, names);
        QCOMPARE(settings.readString("OptFelder", "OptFeld1", ""), QStringLiteral("TWO"));
        QCOMPARE(settings.readString("OptFelder", "OptFeld2", ""), QStringLiteral("THREE"));
        QVERIFY(!settings.valueExists("ListView", "Field[45]"));
        QCOMPARE(settings.readString("ListView", "Field[46]", ""), QStringLiteral("0"));
        QCOMPARE(settings.readString("ListView", "Field[47]", ""), QStringLiteral("0"));
        QCOMPARE(settings.readInteger("OptFelder", "AnzOptFelder", -1), 3);

        settings.writeInteger("OptFelder", "AnzOptFelder", 2);
        settings.writeBool("ListView", "Field[45]", true);
        ReconcileOptionalFieldSettings(settings, module->BibFieldNames);
        QVERIFY(!settings.valueExists("OptFelder", "OptFeld0"));
        QVERIFY(!settings.valueExists("OptFelder", "OptFeld1"));
        QVERIFY(!settings.valueExists("ListView", "Field[45]"));
        QVERIFY(!settings.valueExists("ListView", "Field[46]"));
        QVERIFY(settings.valueExists("OptFelder", "OptFeld2")); // beyond the old count: not touched
        QCOMPARE(settings.readInteger("OptFelder", "AnzOptFelder", -1), 0);
    }
};

QTEST_GUILESS_MAIN(DatabaseFileTest)
#include "tst_databasefile.moc"
