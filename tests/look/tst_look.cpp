// Every window in every language and theme on a small and a large screen: texts whole, readable, in the interface
// language, and commands with keys and captions of their own.
#include "EveryWindow.h"
#include "FaultLog.h"
#include "LookChecks.h"
#include "app/Themes.h"
#include "store/Catalog.h"

#include <QApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Every window is shown on both sizes, and main hands the same list to UseOffscreenScreens so that
// the offscreen platform offers one screen of each size.
const QList<QSize> Screens{QSize(1280, 800), QSize(1920, 1080)};

} // namespace

class LookTest : public QObject {
    Q_OBJECT

private slots:
    // Maximised windows and fitted editors take their size from a screen of each size.
    void screensOfEachSize()
    {
        // The sizes of all screens the application has; each size in Screens must be among them,
        // and a missing one is named in the failure as width x height, e.g. "1920x1080".
        QList<QSize> sizes;
        for (const QScreen* screen : QGuiApplication::screens())
            sizes << screen->size();
        for (const QSize& size : Screens)
            QVERIFY2(sizes.contains(size), qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
    }

    // Each row gives a language offset, German 0, English 1000, French 2000 and Spanish 3000, and
    // is named after its language so that currentDataTag puts that name into every fault line.
    void everyWindowLooksRight_data()
    {
        QTest::addColumn<int>("language");
        for (const auto& [offset, name] :
             {std::pair{0, "German"}, {1000, "English"}, {2000, "French"}, {3000, "Spanish"}})
            QTest::addRow("%s", name) << offset;
    }

    void everyWindowLooksRight()
    {
        QFETCH(int, language);
        // Set before the walk, so each window shown during it is built under this language.
        LanguageOffset = language;
        EveryWindow windows;
        FaultLog faults;
        // Every window is walked on each of the two screen sizes in each of these three themes.
        const QList<int> themes{int(Theme::Silver), int(Theme::Blue), int(Theme::Dark)};
        windows.walk(Screens, themes, [&](const WindowView& shown) {
            // The place appended to each fault, e.g. " [French, Dark, 1280x800, view]"; a view
            // with an empty screen size is labelled "any screen".
            const QString where =
                QStringLiteral(" [%1, %2, %3, %4]")
                    .arg(QTest::currentDataTag(), ThemeNames()[shown.theme],
                         shown.screen.isEmpty()
                             ? QStringLiteral("any screen")
                             : QStringLiteral("%1x%2").arg(shown.screen.width()).arg(shown.screen.height()),
                         shown.view);
            // The four checks each give one line per fault, starting with the widget's object
            // path, and are joined into one list.
            QStringList found = TextsThatDoNotFit(shown.window) + UnreadableTexts(shown.window)
                                + TextsInOtherLanguages(shown.window, language) + SharedAccessKeys(shown.window);
            faults.add(found, where);
        });
        QVERIFY2(faults.report().isEmpty(),
                 "the faults are listed above, each with its window, language, theme and screen");
    }
};

int main(int argc, char* argv[])
{
    QTemporaryDir folder;
    // This must come before the QApplication is built, since the platform and its screens are set
    // up when it is; the temporary folder holds the screen file until main returns.
    UseOffscreenScreens(Screens, folder.filePath(QStringLiteral("screens.json")));
    QApplication application(argc, argv);
    LookTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_look.moc"
