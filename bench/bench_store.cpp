// Benchmark of the reference table and the database file with 100,000 records; prints times and peak memory.
#include "platform/ScriptedDialogs.h"
#include "store/DataModule.h"
#include "store/DatabaseFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>

// Converts the process's CPU clock to milliseconds: 2 s and 500,000,000 ns give 2000 + 500 = 2500
// ms.
static double cpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// CPU reading at the last report, shared by main and report; main sets it right after starting the
// wall timer so that the first report measures from the same moment.
static double cpuStart = 0;

// Wall time and the process's CPU time: on a busy machine the second is the steadier figure.
static void report(const char* what, QElapsedTimer& timer)
{
    // Both figures cover only the step since the previous report, because the CPU mark is moved on
    // and the wall timer restarted after printing; the order of report calls is therefore the
    // order of the measured steps.
    const double cpu = cpuMilliseconds();
    std::printf("%-34s %8.1f ms  (CPU %8.1f ms)\n", what, double(timer.nsecsElapsed()) / 1e6, cpu - cpuStart);
    cpuStart = cpu;
    timer.restart();
}

static double residentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/statm"));
    status.open(QIODevice::ReadOnly);
    // The second field of statm is the resident size in pages, counted here as 4096 bytes each:
    // 25,600 pages give 25,600 × 4096 / 1,048,576 = 100 MB.
    return status.readAll().split(' ').value(1).toDouble() * 4096.0 / (1024.0 * 1024.0);
}

static QString words(QRandomGenerator& random, int count)
{
    // bounded(16) below draws from exactly these sixteen entries.
    static const char* vocabulary[] = {"analysis",  "of",      "the",    "theory",   "data",    "model",
                                       "über",      "systems", "study",  "learning", "history", "language",
                                       "structure", "method",  "Müller", "design"};
    QStringList result;
    for (int i = 0; i < count; ++i)
        result << QString::fromUtf8(vocabulary[random.bounded(16)]);
    return result.join(QLatin1Char(' '));
}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    // The temporary directory is deleted when home goes out of scope at the end of main;
    // QUORVEL_HOME and the saved database file both point into it.
    QTemporaryDir home;
    qputenv("QUORVEL_HOME", home.path().toUtf8());
    ScriptedServices script;
    // A fixed seed gives the same keys and values on every run, so runs can be compared.
    QRandomGenerator random(42);

    QStringList keys;
    // Keys read like "theory4217:12", a random word and number with the index after the colon,
    // which keeps every key distinct even when word and number repeat.
    for (int i = 0; i < count; ++i)
        keys << QStringLiteral("%1%2:%3").arg(words(random, 1)).arg(random.bounded(100000)).arg(i);

    DataModule module;
    DataModule::createSchema(module.table);
    DataModule::definePrimaryIndex(module.table);
    Table& main = module.table;

    // The values are made before the clock starts, so that only the table is timed.
    const std::vector<std::pair<int, QString>> shapes = {{Field::Autor, {}},
                                                         {Field::Titel, {}},
                                                         {Field::Jahr, {}},
                                                         {Field::Typ, QStringLiteral("article")},
                                                         {Field::Zeitschrift, {}},
                                                         {Field::Seiten, {}},
                                                         {Field::Volumen, {}},
                                                         {Field::Verlag, {}},
                                                         {Field::Ort, QStringLiteral("Berlin")},
                                                         {Field::Abstrakt, {}},
                                                         {Field::Schlagworte, {}}};
    // values[i][f] is written to shapes[f].first, so the entries below must stay in the order of
    // shapes; Typ and Ort reuse the fixed texts held in shapes.
    std::vector<QStringList> values(count);
    for (int i = 0; i < count; ++i)
        values[i] = {words(random, 2) + QStringLiteral(" and ") + words(random, 2),
                     words(random, 8),
                     QString::number(1950 + random.bounded(75)),
                     shapes[3].second,
                     words(random, 3),
                     QStringLiteral("%1--%2").arg(i % 300).arg(i % 300 + 12),
                     QString::number(i % 40),
                     words(random, 2),
                     shapes[8].second,
                     words(random, 40),
                     words(random, 3)};

    QElapsedTimer timer;
    timer.start();
    cpuStart = cpuMilliseconds();
    main.disableControls();
    // Each record is appended, given its key and the eleven fields, and posted before the next one
    // is appended.
    for (int i = 0; i < count; ++i) {
        main.append();
        main.setText(Field::Kuerzel, keys[i]);
        for (size_t f = 0; f < shapes.size(); ++f)
            main.setText(shapes[f].first, values[i][qsizetype(f)]);
        main.post();
    }
    main.enableControls();
    // The prepared values are not needed once posted and are cleared before the memory is read.
    values.clear();
    std::printf("records: %d\n", main.recordCount());
    report("append and post all", timer);
    std::printf("memory held with the table          %8.1f MB\n", residentMegabytes());

    int found = 0;
    // Keys are drawn by a random index below count, so each is one that was appended; the results
    // are summed into found, which is printed at the end.
    for (int i = 0; i < 10000; ++i)
        found += main.locate(Field::Kuerzel, keys[random.bounded(count)]);
    report("10,000 locates by key", timer);

    qint64 positions = 0;
    // allInOrder gives the records' bookmarks, and recNoOf maps randomly chosen ones back to their
    // positions, summed into positions.
    const std::vector<Bookmark> all = main.allInOrder();
    for (int i = 0; i < 10000; ++i)
        positions += main.recNoOf(all[random.bounded(count)]);
    report("record numbers of 10,000 records", timer);

    const QString path = home.filePath(QStringLiteral("bench.qvd"));
    SaveDatabase(main, path);
    report("save", timer);
    std::printf("database file                       %8.1f MB\n", double(QFileInfo(path).size()) / (1024.0 * 1024.0));
    main.emptyTable();
    report("emptying the table", timer);
    DataModule loaded;
    // The file is read into a second DataModule; the primary index is defined again and first()
    // called, and all of it is reported as the load.
    LoadDatabase(loaded.table, path);
    DataModule::definePrimaryIndex(loaded.table);
    loaded.table.first();
    report("load (with the first sort)", timer);

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("found %d, positions %lld, loaded %d records\n", found, positions, loaded.table.recordCount());
    // On Linux ru_maxrss is in kilobytes, so dividing by 1024 gives megabytes; it is the peak over
    // the whole run, including the time when both modules exist.
    std::printf("peak memory (two tables held)       %8.1f MB\n", double(usage.ru_maxrss) / 1024.0);
    return 0;
}
