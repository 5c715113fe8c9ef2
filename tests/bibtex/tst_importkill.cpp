// Kill test of the import's save: killed between any two steps of writing the database and its side files, the
// import leaves the whole old set or, once the next load has finished it, the whole new set.
#include "ProgramRun.h"
#include "platform/FileSetReplace.h"
#include "store/DataModule.h"
#include "store/DatabaseFile.h"
#include "store/DatabaseFiles.h"
#include "store/Table.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class ImportKillTest : public QObject {
    Q_OBJECT

    static QByteArray contents(const QString& file)
    {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    static void write(const QString& file, const QByteArray& bytes)
    {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size());
    }

private slots:
    // Steps: 0 temporaries written, 1 marker placed, 2 to 5 the four renames, 6 marker removed.
    void aKilledImportLeavesTheOldOrTheNewSet_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("newSet");
        // The old set remains only if the kill comes after step 0; from the marker on, the load
        // completes the new set, so step 0 gives false and step 3 gives true.
        for (int step = 0; step <= 6; ++step)
            QTest::addRow("killed after step %d", step) << step << (step >= 1);
    }
    void aKilledImportLeavesTheOldOrTheNewSet()
    {
        QFETCH(int, step);
        QFETCH(bool, newSet);
        QTemporaryDir folder;
        const QString db = folder.filePath(QStringLiteral("refs.qvd"));
        {
            Table table;
            DataModule::createSchema(table);
            table.append();
            table.setText(Field::Kuerzel, QStringLiteral("old"));
            QVERIFY(table.post());
            // Writes the starting database, which holds a single record keyed "old".
            SaveDatabase(table, db);
        }
        write(folder.filePath(QStringLiteral("strings.qvs")), "old=Kept\r\n");
        write(folder.filePath(QStringLiteral("quorvel.pre")), "old preamble\r\n");
        // Kept for a byte-for-byte comparison when the old set should remain.
        const QByteArray oldDatabase = contents(db);

        QProcess helper;
        PrepareProgram(helper, folder.path());
        // The helper runs the import on db and stops at the given step; the test requires it to
        // end by crashing, not by a normal exit.
        helper.start(QStringLiteral(IMPORT_KILL),
                     {db, QStringLiteral(QUORVEL_TEST_DATA "/bibtex/strings_and_preamble.bib"), QString::number(step)});
        QVERIFY(helper.waitForFinished(60000));
        QCOMPARE(helper.exitStatus(), QProcess::CrashExit);

        Table table;
        LoadDatabase(table, db); // the load finishes what the kill left
        // Whichever set results, the load leaves no commit marker behind.
        QVERIFY(!QFile::exists(DatabaseCommitMarker(db)));
        if (newSet) {
            // The new set has two records, and the strings file keeps its old line with the
            // imported string added after it.
            QCOMPARE(table.recordCount(), 2);
            QCOMPARE(contents(folder.filePath(QStringLiteral("strings.qvs"))),
                     QByteArray("old=Kept\r\npub-AW=Addison-Wesley\r\n"));
            QCOMPARE(contents(folder.filePath(QStringLiteral("quorvel.pre"))),
                     QByteArray("\"\\newcommand{\\noopsort}[1]{}\"\r\n"));
            // The replaced preamble survives as preambel.bak.
            QCOMPARE(contents(folder.filePath(QStringLiteral("preambel.bak"))), QByteArray("old preamble\r\n"));
        } else {
            QCOMPARE(contents(db), oldDatabase);
            QCOMPARE(contents(folder.filePath(QStringLiteral("strings.qvs"))), QByteArray("old=Kept\r\n"));
            QCOMPARE(contents(folder.filePath(QStringLiteral("quorvel.pre"))), QByteArray("old preamble\r\n"));
            QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("preambel.bak"))));
        }
        // In both cases no *.quorvel-new temporary may be left in the folder.
        QCOMPARE(QDir(folder.path()).entryList({QStringLiteral("*.quorvel-new")}, QDir::Files), QStringList());
    }
};

QTEST_MAIN(ImportKillTest)
#include "tst_importkill.moc"
