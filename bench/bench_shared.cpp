// Benchmark of a shared library on PostgreSQL: 100,000 records shared to a throw-away server of its own
// (tests/pg/pg_server.sh), then loaded whole by a new client, then one changed record saved.
#include "store/DataModule.h"
#include "store/SharedLibrary.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

namespace {
double cpuMilliseconds()
{
    timespec now{};
    // Process CPU time in milliseconds, which leaves out other work on the machine.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

QString words(QRandomGenerator& random, int count)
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

void fill(Table& table, int count)
{
    QRandomGenerator random(42);
    DataModule::createSchema(table);
    for (int i = 0; i < count; ++i) {
        QList<QString> values(table.fieldCount());
        // The ":i" suffix keeps every key distinct even when the word and random number repeat,
        // e.g. "data123:7".
        values[Field::Kuerzel] = QStringLiteral("%1%2:%3").arg(words(random, 1)).arg(random.bounded(100000)).arg(i);
        values[Field::Autor] = words(random, 2) + QStringLiteral(" and ") + words(random, 2);
        values[Field::Titel] = words(random, 8);
        values[Field::Jahr] = QString::number(1950 + random.bounded(75));
        values[Field::Typ] = QStringLiteral("article");
        values[Field::Zeitschrift] = words(random, 3);
        values[Field::Seiten] = QStringLiteral("%1--%2").arg(i % 300).arg(i % 300 + 12);
        values[Field::Abstrakt] = words(random, 40);
        values[Field::Schlagworte] = words(random, 3);
        // Records are loaded directly, without append and post.
        table.loadRecord(std::move(values));
    }
}

// The server the benchmark starts, stopped however the benchmark ends.
struct Server {
    // Declared before address; the destructor's body runs before the members are destroyed, so the
    // folder still exists when the stop command gets its path.
    QTemporaryDir state;
    QString address;

    // Runs the script's start command in the state folder and waits without a time limit. On a
    // non-zero exit or a missing password file, address stays empty, and main checks for that.
    Server()
    {
        QProcess start;
        start.start(QStringLiteral("bash"), {QStringLiteral(PG_SERVER_SCRIPT), QStringLiteral("start"), state.path()});
        start.waitForFinished(-1);
        QFile password(state.filePath(QStringLiteral("password")));
        if (start.exitCode() != 0 || !password.open(QIODevice::ReadOnly))
            return;
        // The password goes into the environment, where PostgreSQL's client library reads
        // PGPASSWORD for the connections that follow.
        qputenv("PGPASSWORD", password.readAll().trimmed());
        // The address is the start script's trimmed standard output.
        address = QString::fromUtf8(start.readAllStandardOutput()).trimmed();
    }
    // Stops the server whenever the Server object goes out of scope, on the early return as well.
    ~Server()
    {
        QProcess::execute(QStringLiteral("bash"),
                          {QStringLiteral(PG_SERVER_SCRIPT), QStringLiteral("stop"), state.path()});
    }
};

double elapsed(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    const int count = arguments.isEmpty() ? 100000 : arguments.first().toInt();
    Server server;
    // Returning here still runs the destructor, which stops whatever server was started.
    if (server.address.isEmpty()) {
        std::fprintf(stderr, "no PostgreSQL server could be started (Debian packages postgresql, libpq-dev)\n");
        return 1;
    }
    Table table;
    fill(table, count);
    QElapsedTimer timer;
    timer.start();
    // The default SharedSideData{} is passed along with the table.
    SharedLibrary(server.address).share(table, SharedSideData{});
    std::printf("records                             %8d\n", count);
    std::printf("share (one transaction)             %8.1f ms\n", elapsed(timer));

    // Each run makes a new table and a new library, so every timing covers connecting as well as
    // loading.
    for (int run = 1; run <= 3; ++run) {
        Table loaded;
        timer.restart();
        const double cpuStart = cpuMilliseconds();
        SharedLibrary library(server.address);
        library.load(loaded);
        std::printf("connect and load, run %d             %8.1f ms  (CPU %8.1f ms)  %d records\n", run, elapsed(timer),
                    cpuMilliseconds() - cpuStart, loaded.recordCount());
        if (run == 3) {
            // On the last run the first record's title is changed and posted, then saving through
            // that run's library is timed.
            loaded.first();
            loaded.setText(Field::Titel, QStringLiteral("changed"));
            loaded.post();
            timer.restart();
            library.save(loaded, SharedSideData{});
            std::printf("save of one changed record          %8.1f ms\n", elapsed(timer));
        }
    }
    return 0;
}
