// Benchmark of the spreadsheet exchange with 100,000 records: the table's CSV export and import and the list's
// .xlsx workbook; prints the times.
#include "exchange/ListExport.h"
#include "exchange/TableCsv.h"
#include "platform/ScriptedDialogs.h"
#include "store/DataModule.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

static double cpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    // Seconds and nanoseconds in milliseconds: 2 s and 500,000,000 ns give 2500 ms.
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Wall time and the process's CPU time: on a busy machine the second is the steadier figure.
static void report(const char* what, QElapsedTimer& timer, double& cpuStart)
{
    // Both clocks restart after printing, so each report covers only the phase since the previous
    // report.
    const double cpu = cpuMilliseconds();
    std::printf("%-34s %8.1f ms  (CPU %8.1f ms)\n", what, double(timer.nsecsElapsed()) / 1e6, cpu - cpuStart);
    cpuStart = cpu;
    timer.restart();
}

static QString words(QRandomGenerator& random, int count)
{
    // Includes a word in double quotes and one ending in a semicolon, so the exported text holds
    // quote and semicolon characters.
    static const char* vocabulary[] = {"analysis",  "of",      "the",    "theory",   "data",    "model",
                                       "über",      "systems", "study",  "learning", "history", "\"language\"",
                                       "structure", "method;", "Müller", "design"};
    QStringList result;
    for (int i = 0; i < count; ++i)
        result << QString::fromUtf8(vocabulary[random.bounded(16)]);
    return result.join(QLatin1Char(' '));
}

// A dozen filled fields per record, as most references have, an abstract of two lines and a purchase date.
static void fill(Table& table, int count)
{
    QRandomGenerator random(42);
    // Appends are bracketed by disableControls and enableControls; each record is appended, filled
    // and posted on its own.
    table.disableControls();
    for (int i = 0; i < count; ++i) {
        table.append();
        table.setText(Field::Kuerzel, QStringLiteral("key%1").arg(i, 6, 10, QLatin1Char('0')));
        table.setText(Field::Typ, QStringLiteral("article"));
        table.setText(Field::Autor, words(random, 4));
        table.setText(Field::Titel, words(random, 8));
        table.setText(Field::Jahr, QString::number(1950 + random.bounded(70)));
        table.setText(Field::Zeitschrift, words(random, 3));
        table.setText(Field::Seiten, QStringLiteral("%1--%2").arg(i % 300).arg(i % 300 + 12));
        table.setText(Field::Verlag, words(random, 2));
        table.setText(Field::Ort, words(random, 1));
        // The abstract carries a CR LF line break in the middle.
        table.setText(Field::Abstrakt, words(random, 20) + QStringLiteral("\r\n") + words(random, 20));
        table.setText(Field::Schlagworte, words(random, 3));
        // A leap day as the purchase date.
        table.setText(Field::Erwerbsdatum, QStringLiteral("2020-02-29"));
        table.post();
    }
    table.enableControls();
}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    QTemporaryDir home;
    qputenv("QUORVEL_HOME", home.path().toUtf8());
    ScriptedServices script;
    DataModule module;
    DataModule::createSchema(module.table);
    DataModule::definePrimaryIndex(module.table);
    module.refreshBibFieldNames();

    // The CPU start and the wall timer begin together, just before the fill.
    double cpuStart = cpuMilliseconds();
    QElapsedTimer timer;
    timer.start();
    fill(module.table, count);
    std::printf("%d records\n", count);
    report("fill the table", timer, cpuStart);

    const QString csv = home.filePath(QStringLiteral("table.csv"));
    // An empty string means the export succeeded; the phase is reported either way.
    if (const QString error = ExportTableCsv(module, csv); !error.isEmpty())
        std::printf("export failed: %s\n", qPrintable(error));
    report("CSV export", timer, cpuStart);
    // Size in mebibytes, dividing by 1024 * 1024.
    std::printf("%-34s %8.1f MB\n", "CSV file", double(QFileInfo(csv).size()) / (1024.0 * 1024.0));
    // Only the wall timer restarts here; cpuStart is left as it is, so the import's CPU figure
    // also includes printing the file size.
    timer.restart();
    // The import goes into the same module, which still holds the exported records.
    const CsvImportResult imported = ImportTableCsv(module, csv);
    if (!imported.imported())
        std::printf("import failed: %s\n", qPrintable(imported.message));
    report("CSV import", timer, cpuStart);

    // The workbook of the list with every filled column, as the list window writes it.
    const QList<int> columns{Field::Kuerzel, Field::Typ,         Field::Autor,       Field::Titel,
                             Field::Jahr,    Field::Zeitschrift, Field::Seiten,      Field::Verlag,
                             Field::Ort,     Field::Abstrakt,    Field::Schlagworte, Field::Erwerbsdatum};
    QStringList titles;
    // Titles are the schema's field names, in the same order as the columns.
    for (int field : columns)
        titles << module.table.fields()[field].name;
    const QString workbook = home.filePath(QStringLiteral("list.xlsx"));
    if (const QString error =
            WriteShownXlsx(module.table, ShownTableOf(module.table, columns, titles, nullptr), workbook);
        !error.isEmpty())
        std::printf("workbook failed: %s\n", qPrintable(error));
    report(".xlsx export, 12 columns", timer, cpuStart);
    std::printf("%-34s %8.1f MB\n", ".xlsx file", double(QFileInfo(workbook).size()) / (1024.0 * 1024.0));
    return 0;
}
