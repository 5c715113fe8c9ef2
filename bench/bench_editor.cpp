// Benchmark of the record editor's table work at 100,000 records: a search that finds nothing, adding and
// removing an optional field, completion over the value lists.
#include "dbctrls/DbEdit.h"
#include "editor/RecordEditor.h"
#include "editor/RecordSearch.h"
#include "platform/IniFile.h"
#include "platform/ScriptedDialogs.h"
#include "platform/Settings.h"
#include "store/DataModule.h"
#include "store/OptionalFields.h"

#include <QApplication>
#include <QCompleter>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>

// Joins count words drawn from the sixteen-entry vocabulary with single spaces; bounded(16) yields
// 0 to 15, so every pick stays inside the array. The list mixes in non-ASCII words such as "über"
// and "Müller", decoded with fromUtf8.
static QString words(QRandomGenerator& random, int count)
{
    static const char* vocabulary[] = {"analysis",  "of",      "the",    "theory",   "data",    "model",
                                       "über",      "systems", "study",  "learning", "history", "language",
                                       "structure", "method",  "Müller", "design"};
    QStringList result;
    for (int i = 0; i < count; ++i)
        result << QString::fromUtf8(vocabulary[random.bounded(16)]);
    return result.join(QLatin1Char(' '));
}

static void fill(DataModule& module, int count)
{
    // A fixed seed makes every run build the same records, so timings of different runs compare
    // like for like.
    QRandomGenerator random(42);
    // Records are first loaded into a separate table with the same schema and then handed to the
    // module's table; the primary index is defined only after that.
    Table loaded;
    DataModule::createSchema(loaded);
    for (int i = 0; i < count; ++i) {
        // One empty string per field; fields not set below stay empty.
        QList<QString> values(loaded.fieldCount());
        // Zero-padded to six digits: record 42 gets "Key000042".
        values[Field::Kuerzel] = QStringLiteral("Key%1").arg(i, 6, 10, QLatin1Char('0'));
        values[Field::Autor] = words(random, 3);
        values[Field::Titel] = words(random, 8);
        // bounded(75) gives 0 to 74, so years run from 1950 to 2024.
        values[Field::Jahr] = QString::number(1950 + random.bounded(75));
        values[Field::Typ] = QStringLiteral("article");
        values[Field::Zeitschrift] = words(random, 2);
        // With count 10, record 3 gives 23757 % 10 = 7, so its publisher is "Verlag 7".
        values[Field::Verlag] = QStringLiteral("Verlag %1").arg(i * 7919 % count); // every publisher another
        // Pages repeat every 300 records: record 305 gets "5--17".
        values[Field::Seiten] = QStringLiteral("%1--%2").arg(i % 300).arg(i % 300 + 12);
        values[Field::Abstrakt] = words(random, 60);
        values[Field::Anmerkung] = words(random, 10);
        values[Field::Schlagworte] = words(random, 4);
        values[Field::Datum] = QStringLiteral("2024-01-01");
        loaded.loadRecord(std::move(values));
    }
    module.table.adoptContents(loaded);
    DataModule::definePrimaryIndex(module.table);
    module.table.first();
}

// The lists built from the table, the publishers' list given to the editor's completion as entering its edit does,
// and prefixes looked up in it as typing does.
static void completion(DataModule& module)
{
    QElapsedTimer timer;
    timer.start();
    // Builds every value list, 0 to ValueListCount - 1; list 2 is the one reported and used as the
    // publishers' list below.
    for (int list = 0; list < ValueListCount; ++list)
        module.refreshValueList(list);
    std::printf("%-36s %8.1f ms (%lld publishers)\n", "completion: value lists built",
                double(timer.nsecsElapsed()) / 1e6, static_cast<long long>(module.valueLists[2].size()));
    module.table.first();
    // The type is changed and posted before the editor is made, so the editor starts on a book
    // record.
    module.table.edit();
    module.table.setText(Field::Typ, QStringLiteral("book")); // a type whose panel holds the publisher
    module.table.post();
    Bookmark returnPoint = 0;
    RecordEditor editor(module, returnPoint);
    editor.show(); // the panel is laid out for the record when the window shows
    DbEdit* publisher = nullptr;
    // If several edits are bound to "Verlag", the last one found is kept.
    for (DbEdit* edit : editor.findChildren<DbEdit*>())
        if (edit->dataField() == QLatin1String("Verlag"))
            publisher = edit;
    // Without that edit the remaining completion timings are skipped.
    if (!publisher) {
        std::printf("completion: no publisher's edit\n");
        return;
    }
    timer.restart();
    editor.attachCompletion(publisher);
    std::printf("%-36s %8.1f ms\n", "completion: publishers' edit entered", double(timer.nsecsElapsed()) / 1e6);
    // The second timed attach runs after the list has grown by one value.
    module.valueLists[2] << QStringLiteral("Verlag neu"); // as leaving a record with a new publisher does
    timer.restart();
    editor.attachCompletion(publisher);
    std::printf("%-36s %8.1f ms\n", "completion: entered after a new value", double(timer.nsecsElapsed()) / 1e6);
    QCompleter* completer = editor.completer;
    constexpr int Lookups = 1000;
    int offered = 0;
    timer.restart();
    for (int i = 0; i < Lookups; ++i) {
        // Because 37 and 1000 share no factor, i * 37 % 1000 visits each number from 0 to 999
        // once: i = 27 gives "verlag 999".
        completer->setCompletionPrefix(QStringLiteral("verlag %1").arg(i * 37 % 1000));
        offered += completer->completionCount();
    }
    // Total time divided by the lookups gives one lookup's time; offered / Lookups is the integer
    // average of matches per prefix.
    std::printf("%-36s %8.3f ms (%d offered)\n", "completion: one prefix looked up",
                double(timer.nsecsElapsed()) / 1e6 / Lookups, offered / Lookups);
}

int main(int argc, char* argv[])
{
    // Offscreen only when the caller set no platform, so the benchmark needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home; // the editor reads and writes its settings here, not in the user's folder
    qputenv("QUORVEL_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    ReopenSettingsFile();
    // A count that is not a number converts to 0 and leaves the table empty.
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    ScriptedServices script;
    DataModule module;
    fill(module, count);
    std::printf("%d records\n", module.table.recordCount());

    const struct {
        const char* what;
        const char* text;
        bool wholeWords;
    } searches[] = {
        {"search, nothing found, inside", "nirgendwo", false},
        {"search, nothing found, whole", "nirgendwo", true},
        {"search, nothing found, wildcards", "n?rg*wo", false},
    };
    for (const auto& search : searches) {
        // A new search object per case, so no case starts from the previous one's state.
        RecordSearch state;
        QElapsedTimer timer;
        timer.start();
        const auto alwaysWrap = [] { return true; };
        const bool found =
            state.find(module.table, QString::fromUtf8(search.text), search.wholeWords, alwaysWrap).has_value();
        std::printf("%-36s %8.1f ms%s\n", search.what, double(timer.nsecsElapsed()) / 1e6, found ? " (found!)" : "");
    }

    // Runs one restructure with the given plan and prints the table's field count afterwards.
    const auto timed = [&](const char* what, const OptionalFieldPlan& plan) {
        QElapsedTimer timer;
        timer.start();
        RestructureOptionalFields(module, plan);
        std::printf("%-36s %8.1f ms (%d fields)\n", what, double(timer.nsecsElapsed()) / 1e6,
                    module.table.fieldCount());
    };
    // The current record is moved to the middle of the table before the first restructure.
    module.table.setRecNo(count / 2);
    timed("add an optional field", OptionalFieldPlan::current(module.table).adding(QStringLiteral("Signatur")));
    module.table.first();
    module.table.edit();
    // Fills the first optional field in the first record, so the next two restructures work on a
    // table holding an optional value.
    module.table.setText(FirstOptionalField, QStringLiteral("B 12"));
    module.table.post();
    timed("add a second optional field", OptionalFieldPlan::current(module.table).adding(QStringLiteral("Regal")));
    timed("remove the first optional field", OptionalFieldPlan::current(module.table).removing(0));
    // A default-made plan, used here to remove every optional field.
    timed("remove all optional fields", OptionalFieldPlan());
    // Completion is measured last, on the table after all optional fields have been removed.
    completion(module);
    return 0;
}
