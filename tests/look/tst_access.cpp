// Every window by keyboard and for a screen reader, in every language: inputs and buttons named, no two controls
// of a window named alike, Tab through every control and back, and a key for every command of the main and list
// windows.
#include "AccessChecks.h"
#include "EveryWindow.h"
#include "FaultLog.h"
#include "app/Themes.h"
#include "store/Catalog.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QList<QSize> Screens{QSize(1280, 800)};

} // namespace

class AccessTest : public QObject {
    Q_OBJECT

private slots:
    void everyWindowByKeyboardAndByName_data()
    {
        QTest::addColumn<int>("language");
        for (const auto& [offset, name] :
             {std::pair{0, "German"}, {1000, "English"}, {2000, "French"}, {3000, "Spanish"}})
            QTest::addRow("%s", name) << offset;
    }

    void everyWindowByKeyboardAndByName()
    {
        QFETCH(int, language);
        LanguageOffset = language;
        EveryWindow windows;
        FaultLog faults;
        windows.walk(Screens, {int(Theme::Silver)}, [&](const WindowView& shown) {
            QStringList found =
                UnnamedControls(shown.window) + ControlsSharingAName(shown.window) + TabTraps(shown.window);
            if (shown.window->inherits("MainWindow") || shown.window->inherits("ListWindow"))
                found += CommandsWithoutKeys(shown.window);
            faults.add(found, QStringLiteral(" [%1, %2]").arg(QTest::currentDataTag(), shown.view));
        });
        QVERIFY2(faults.report().isEmpty(), "the faults are listed above, each with its window, language and view");
    }
};

int main(int argc, char* argv[])
{
    QTemporaryDir folder;
    UseOffscreenScreens(Screens, folder.filePath(QStringLiteral("screens.json")));
    QApplication application(argc, argv);
    AccessTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_access.moc"
