// Benchmark of the list on 100,000 records (processor time): filter changes and sorts on the table, the keyword
// rules, then the list window's own actions with the keyword panel open: select all, status refresh, arrow key, delete
// all.
#include "biblio/TexText.h"
#include "dbctrls/DbGrid.h"
#include "listview/Keywords.h"
#include "listview/ListFilter.h"
#include "listview/ListWindow.h"
#include "platform/IniFile.h"
#include "platform/ScriptedDialogs.h"
#include "platform/Settings.h"
#include "store/DataModule.h"

#include <QApplication>
#include <QKeyEvent>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

static QString words(QRandomGenerator& random, int count)
{
    static const char* vocabulary[] = {"analysis", "of",     "the",      "Theory",   "data",      "model",     "über",
                                       "systems",  "study",  "learning", "History",  "language",  "structure", "method",
                                       "Müller",   "design", "Smyth",    "networks", "Évolution", "review"};
    QStringList result;
    for (int i = 0; i < count; ++i)
        result << QString::fromUtf8(vocabulary[random.bounded(20)]);
    return result.join(QLatin1Char(' '));
}

// One to three entries out of some thousands of keywords, a few of them of two words.
static QString keywords(QRandomGenerator& random)
{
    QStringList entries;
    for (int i = 1 + random.bounded(3); i > 0; --i) {
        const QString keyword = QStringLiteral("topic%1").arg(random.bounded(4000));
        entries << (random.bounded(4) == 0 ? words(random, 1) + QLatin1Char(' ') + keyword : keyword);
    }
    return entries.join(QStringLiteral(", "));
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

static void fill(Table& main, int count)
{
    QRandomGenerator random(7);
    main.beforePost = nullptr;
    main.disableControls();
    for (int i = 0; i < count; ++i) {
        main.append();
        main.setText(Field::Kuerzel, QStringLiteral("%1%2").arg(words(random, 1)).arg(i));
        main.setText(Field::Autor, words(random, 2) + QStringLiteral(" and ") + words(random, 2));
        main.setText(Field::Titel, words(random, 2 + random.bounded(12)));
        main.setText(Field::Jahr, QString::number(1950 + random.bounded(75)));
        main.setText(Field::Schlagworte, keywords(random));
        main.post();
    }
    main.enableControls();
    main.first(); // the records are put in key order before any timing
}

static void benchTable(Table& main)
{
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
        main.addIndex(IndexDef{QStringLiteral("index_") + name, {main.fieldIndex(name)}, true, false, DisplayText});
        main.setActiveIndex(QStringLiteral("index_") + name);
        main.first();
        std::printf("sort by %-6s (case-insensitive, shown)  %8.1f ms\n", field, timer.milliseconds());
    }

    filter.setText(QStringLiteral("Smith"));
    timer.start();
    main.setFiltered(true);
    main.first();
    std::printf("filter change while sorted by Autor     %8.1f ms\n", timer.milliseconds());
    main.setFiltered(false);
    filter.setText(QString());
    DataModule::definePrimaryIndex(main);
    main.first(); // back in key order before the next timings
}

// Runs the action, then lets the window repaint, and prints the time both took.
template <typename Action>
static void timed(const char* what, Action action)
{
    Stopwatch timer;
    timer.start();
    action();
    QCoreApplication::processEvents();
    std::printf("%-40s %8.1f ms\n", what, timer.milliseconds());
}

// The keyword rules behind the panel: rebuilding the list and marking the keywords of every record.
static void benchKeywords(DataModule& module)
{
    Stopwatch timer;
    timer.start();
    const QStringList keywords = BuildKeywordList(module);
    std::printf("keyword list rebuilt (%d keywords)       %8.1f ms\n", int(keywords.size()), timer.milliseconds());
    QStringList values;
    for (Bookmark record : module.table.allInOrder())
        values << module.table.valueAt(record, Field::Schlagworte);
    timer.start();
    const int marked = int(KeywordsToMark(keywords, values).size());
    std::printf("keywords of every record marked (%d)   %8.1f ms\n", marked, timer.milliseconds());
}

static void benchWindow(DataModule& module)
{
    std::printf("list window, keyword panel open:\n");
    ListWindow* form = nullptr;
    timed("  opening", [&] {
        form = new ListWindow;
        form->resize(1600, 1000);
        form->show();
    });
    timed("  showing the keyword panel", [&] { form->toggleKeywordPanel(); });
    timed("  selecting all (Ctrl+A)", [&] { form->selectAll(); });
    timed("  status refresh, all selected", [&] { form->showSelectionState(); });
    timed("  arrow key, all selected", [&] {
        QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
        QCoreApplication::sendEvent(form->grid, &up);
    });
    timed("  arrow key, one selected", [&] {
        QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
        QCoreApplication::sendEvent(form->grid, &up);
    });
    timed("  sort by Titel (title click)", [&] { form->sortByColumn(2); });
    form->selectAll();
    QCoreApplication::processEvents();
    timed("  deleting all selected records", [&] { form->deleteSelection(); });
    std::printf("  records left: %d\n", module.table.recordCount());
    delete form;
}

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home; // the window reads and writes its settings here, not in the user's folder
    qputenv("QUORVEL_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    ReopenSettingsFile();
    SettingsFile().writeBool(QStringLiteral("Default"), QStringLiteral("ConfirmDelete"), false);
    ScriptedServices quiet; // answers every question with Yes and plays no sound
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;

    DataModule module;
    TheDataModule = &module;
    DataModule::createSchema(module.table);
    DataModule::definePrimaryIndex(module.table);
    module.refreshBibFieldNames();
    fill(module.table, count);
    module.table.setFilterFunction(MainFilterRecord);
    std::printf("records: %d\n", module.table.recordCount());
    benchTable(module.table);
    benchKeywords(module);
    benchWindow(module);
    TheDataModule = nullptr;
    return 0;
}
