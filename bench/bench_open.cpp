// Benchmark of opening a large database: writes one of a million records, then times its load in a fresh process
// and prints that process's peak memory beside the size of the file's content.
#include "platform/ScriptedDialogs.h"
#include "store/Compression.h"
#include "store/DataModule.h"
#include "store/DatabaseFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <ctime>

static double cpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

static double megabytes(double bytes)
{
    return bytes / (1024.0 * 1024.0);
}

// A line of /proc/self/status in megabytes: VmHWM is the peak of the resident set, VmRSS the present one.
static double statusMegabytes(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qsizetype(std::strlen(key)) + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

static QString words(QRandomGenerator& random, int count)
{
    static const char* vocabulary[] = {"analysis",  "of",      "the",    "theory",   "data",    "model",
                                       "über",      "systems", "study",  "learning", "history", "language",
                                       "structure", "method",  "Müller", "design"};
    QString result;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            result += QLatin1Char(' ');
        result += QString::fromUtf8(vocabulary[random.bounded(16)]);
    }
    return result;
}

static void writeDatabase(const QString& path, int count)
{
    QRandomGenerator random(42);
    DataModule module;
    DataModule::createSchema(module.table);
    DataModule::definePrimaryIndex(module.table); // saved in the order of the key, as the program saves
    Table& main = module.table;
    main.disableControls();
    for (int i = 0; i < count; ++i) {
        main.append();
        main.setText(Field::Kuerzel,
                     QStringLiteral("%1%2:%3").arg(words(random, 1)).arg(random.bounded(100000)).arg(i));
        main.setText(Field::Autor, words(random, 2) + QStringLiteral(" and ") + words(random, 2));
        main.setText(Field::Titel, words(random, 8));
        main.setText(Field::Jahr, QString::number(1950 + random.bounded(75)));
        main.setText(Field::Typ, QStringLiteral("article"));
        main.setText(Field::Zeitschrift, words(random, 3));
        main.setText(Field::Seiten, QStringLiteral("%1--%2").arg(i % 300).arg(i % 300 + 12));
        main.setText(Field::Abstrakt, words(random, 40));
        main.setText(Field::Schlagworte, words(random, 3));
        main.post();
    }
    main.enableControls();
    SaveDatabase(main, path);
}

// The measured part, alone in its process so that its peak is the load's own.
static int loadAndReport(const QString& path)
{
    const double before = statusMegabytes("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = cpuMilliseconds();
    DataModule module;
    LoadDatabase(module.table, path);
    const double loaded = double(timer.nsecsElapsed()) / 1e6;
    const double loadedCpu = cpuMilliseconds() - cpuStart;
    DataModule::definePrimaryIndex(module.table);
    module.table.first();
    // On a busy machine the process's CPU time is the steadier figure.
    std::printf("records                             %8d\n", module.table.recordCount());
    std::printf("load                                %8.1f ms  (CPU %8.1f ms)\n", loaded, loadedCpu);
    std::printf("load and first sort                 %8.1f ms  (CPU %8.1f ms)\n", double(timer.nsecsElapsed()) / 1e6,
                cpuMilliseconds() - cpuStart);
    std::printf("resident before the load            %8.1f MB\n", before);
    std::printf("resident with the table             %8.1f MB\n", statusMegabytes("VmRSS:"));
    std::printf("peak resident                       %8.1f MB\n", statusMegabytes("VmHWM:"));
    return 0;
}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.value(0) == QLatin1String("--load"))
        return loadAndReport(arguments.value(1));

    // Arguments: the record count, and a file to keep the database in for later runs (reused when it exists).
    const int count = arguments.isEmpty() ? 1000000 : arguments.first().toInt();
    QTemporaryDir home;
    qputenv("QUORVEL_HOME", home.path().toUtf8());
    ScriptedServices script;
    const QString path = arguments.size() > 1 ? arguments[1] : home.filePath(QStringLiteral("open.qvd"));
    if (!QFileInfo::exists(path))
        writeDatabase(path, count);
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    QByteArray content = file.readAll();
    std::printf("database file                       %8.1f MB\n", megabytes(double(content.size())));
    DecompressStream(content, qsizetype(1) << 40);
    std::printf("inflated content                    %8.1f MB\n", megabytes(double(content.size())));
    content.clear();

    QProcess load;
    load.setProcessChannelMode(QProcess::ForwardedChannels);
    load.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--load"), path});
    load.waitForFinished(-1);
    return load.exitCode();
}
