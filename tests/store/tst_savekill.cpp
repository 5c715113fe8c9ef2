// Kill test of the program's save: a process saving its database in a loop is killed with SIGKILL at moments
// spread over its run, and every time the file left behind loads with one whole generation of records.
#include "ProgramRun.h"
#include "store/DataModule.h"
#include "store/DatabaseFile.h"
#include "store/Schema.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

class SaveKillTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder;

    static constexpr int LoadedRecords = 4000;
    static constexpr int ExtraRecords = 500; // as save_loop adds in its odd generations
    static constexpr int Saves = 30;

    QString path(const QString& name) const { return folder.filePath(name); }

    // The generation the whole table belongs to, or -1 when its records mix generations or their count does not
    // match the generation's.
    static int generationOf(const Table& table)
    {
        static const QRegularExpression title(QStringLiteral("^generation (\\d+)$"));
        int generation = -1;
        for (int record = 0; record < table.recordCount(); ++record) {
            const QRegularExpressionMatch match = title.match(table.valueAt(table.bookmarkAt(record), Field::Titel));
            if (!match.hasMatch() || (generation >= 0 && match.captured(1).toInt() != generation))
                return -1;
            generation = match.captured(1).toInt();
        }
        return table.recordCount() == LoadedRecords + (generation % 2) * ExtraRecords ? generation : -1;
    }

private slots:
    void aKilledSaveLeavesOneWholeGeneration()
    {
        const QString original = path(QStringLiteral("original.qvd"));
        {
            Table table;
            DataModule::createSchema(table);
            for (int record = 0; record < LoadedRecords; ++record) {
                QList<QString> values(table.fieldCount());
                values[Field::Kuerzel] = QStringLiteral("key%1").arg(record);
                values[Field::Autor] = QStringLiteral("Müller, Jürgen %1 and Doe, Jane").arg(record);
                values[Field::Titel] = QStringLiteral("generation 0");
                values[Field::Jahr] = QString::number(1900 + record % 120);
                table.loadRecord(std::move(values));
            }
            SaveDatabase(table, original);
        }
        const QString db = path(QStringLiteral("refs.qvd"));
        QFile::copy(original, db);
        QElapsedTimer whole;
        whole.start();
        const ProgramRun full = RunProgram(QStringLiteral(SAVE_LOOP), {db, QString::number(Saves)}, folder.path());
        const qint64 runTime = whole.elapsed();
        QVERIFY2(full.exitCode == 0, qPrintable(full.err));

        constexpr int Kills = 20;
        QStringList generationsLeft;
        for (int kill = 0; kill < Kills; ++kill) {
            QFile::remove(db);
            QFile::copy(original, db);
            QVERIFY(RunKilledAfter(QStringLiteral(SAVE_LOOP), {db, QString::number(Saves)}, folder.path(),
                                   runTime * (kill + 1) / (Kills + 1)));
            Table table;
            try {
                LoadDatabase(table, db);
            } catch (const DatabaseError& error) {
                QFAIL(qPrintable(QStringLiteral("kill %1: %2").arg(kill).arg(QString::fromUtf8(error.what()))));
            }
            const int generation = generationOf(table);
            QVERIFY2(
                generation >= 0,
                qPrintable(QStringLiteral("kill %1: a mixed table of %2 records").arg(kill).arg(table.recordCount())));
            generationsLeft << QString::number(generation);
        }
        // The kills fell during the run, not all before the first save or after the last.
        QVERIFY2(std::any_of(generationsLeft.begin(), generationsLeft.end(),
                             [](const QString& g) { return g.toInt() > 0 && g.toInt() < Saves; }),
                 qPrintable(QStringLiteral("generations left: ") + generationsLeft.join(u' ')));
    }
};

QTEST_GUILESS_MAIN(SaveKillTest)
#include "tst_savekill.moc"
