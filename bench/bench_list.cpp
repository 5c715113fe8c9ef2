// Benchmark of the list window's work on 100,000 records: one filter change at tolerance 3 and one sort by Titel (processor time).
#include "listview/ListFilter.h"
#include "store/Unit3.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <cstdio>
#include <ctime>

static QString words(QRandomGenerator& random, int count)
{
    static const char* vocabulary[] = {"analysis", "of", "the", "Theory", "data", "model", "über", "systems", "study",
                                       "learning", "History", "language", "structure", "method", "Müller", "design",
                                       "Smyth", "networks", "Évolution", "review"};
    QStringList result;
    for (int i = 0; i < count; ++i)
        result << QString::fromUtf8(vocabulary[random.bounded(20)]);
    return result.join(QLatin1Char(' '));
}

// Processor time of this process, so that other work on the machine does not count.
class Stopwatch {
public:
    void start() { started_ = now(); }
    double milliseconds() const { return now() - started_; }

private:
    static double now()
    {
        timespec cpu{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
        return double(cpu.tv_sec) * 1e3 + double(cpu.tv_nsec) / 1e6;
    }
    double started_ = 0;
};

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    QRandomGenerator random(7);

    TDataModule1 module;
    TDataModule1::CreateMainSchema(module.Main);
    TDataModule1::DefinePrimaryIndex(module.Main);
    Table& main = module.Main;
    main.beforePost = nullptr;
    main.disableControls();
    for (int i = 0; i < count; ++i) {
        main.append();
        main.setText(Field::Kuerzel, QStringLiteral("%1%2").arg(words(random, 1)).arg(i));
        main.setText(Field::Autor, words(random, 2) + QStringLiteral(" and ") + words(random, 2));
        main.setText(Field::Titel, words(random, 2 + random.bounded(12)));
        main.setText(Field::Jahr, QString::number(1950 + random.bounded(75)));
        main.post();
    }
    main.enableControls();
    main.first(); // the records are put in key order before any timing
    main.setFilterFunction(MainFilterRecord);
    std::printf("records: %d\n", main.recordCount());

    Stopwatch timer;
    ListFilterState& filter = ListFilter();
    filter.setField(QStringLiteral("Titel"));
    filter.setTolerance(3);
    for (const char* text : {"Smith", "analysis", "Evolution of networks"}) {
        filter.setText(QString::fromUtf8(text));
        timer.start();
        main.setFiltered(true);
        const int shown = main.recordCount();
        std::printf("filter change, Titel ~ %-22s %8.1f ms (%d shown)\n", text, timer.milliseconds(), shown);
        main.setFiltered(false);
    }

    for (const char* field : {"Titel", "Autor"}) {
        const QString name = QString::fromLatin1(field);
        timer.start();
        main.clearIndexes();
        main.addIndex(IndexDef{QStringLiteral("index_") + name, {main.fieldIndex(name)}, true});
        main.setActiveIndex(QStringLiteral("index_") + name);
        main.first();
        std::printf("sort by %-6s (case-insensitive)         %8.1f ms\n", field, timer.milliseconds());
    }

    filter.setText(QStringLiteral("Smith"));
    timer.start();
    main.setFiltered(true);
    main.first();
    std::printf("filter change while sorted by Autor     %8.1f ms\n", timer.milliseconds());
    return 0;
}
