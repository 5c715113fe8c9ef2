// Benchmark of the BibTeX import's phases on one file: read and preparation, reader, and the database save's
// serialising with compressing, and writing. Prints processor time per phase (steadier than wall time on a busy
// machine), the page faults it caused and the resident memory after it.
#include "bibtex/BibImport.h"
#include "platform/ScriptedDialogs.h"
#include "store/DataModule.h"
#include "store/DatabaseFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>

static double processorSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

static double residentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/statm"));
    status.open(QIODevice::ReadOnly);
    return status.readAll().split(' ').value(1).toDouble() * 4096.0 / 1e6;
}

static long pageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

static void report(const char* what, double& since, long& faultsSince)
{
    const double now = processorSeconds();
    const long faults = pageFaults();
    std::printf("%-20s %7.0f ms  %7ld page faults  %6.0f MB resident\n", what, (now - since) * 1000,
                faults - faultsSince, residentMegabytes());
    since = now;
    faultsSince = faults;
}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_bibimport FILE.bib\n");
        return 2;
    }
    QTemporaryDir home;
    qputenv("QUORVEL_HOME", home.path().toUtf8());
    ScriptedServices script;
    DataModule& module = *new DataModule; // left to the process's end, as quorvel-cli does
    DataModule::createSchema(module.table);
    DataModule::definePrimaryIndex(module.table);
    module.refreshBibFieldNames();

    double since = processorSeconds();
    long faultsSince = pageFaults();
    bool readable = false;
    BibText text = ReadBibText(QString::fromLocal8Bit(argv[1]), &readable);
    report("read and prepare", since, faultsSince);
    const BibReadResult read = BibReader(module.table, module.bibFieldNames, {}).read(text);
    report("reader", since, faultsSince);
    text = {};
    const QByteArray packed = PackTable(module.table);
    report("serialise, compress", since, faultsSince);
    QFile out(home.filePath(QStringLiteral("refs.qvd")));
    out.open(QIODevice::WriteOnly);
    out.write(packed);
    out.close();
    report("write", since, faultsSince);
    std::printf("%d entries\n", read.entries);
    return 0;
}
