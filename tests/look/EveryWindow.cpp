// Opens every window of the program, one after the other, in each of its views, for checks that look at them all.
#include "EveryWindow.h"

#include "app/AboutBox.h"
#include "app/MainWindow.h"
#include "app/Themes.h"
#include "biblio/BibliographyWindow.h"
#include "biblio/CitationMaskWindow.h"
#include "bibtex/AbbreviationsWindow.h"
#include "bibtex/PreambleWindow.h"
#include "dbctrls/DbNavigator.h"
#include "editor/FieldLayout.h"
#include "editor/RecordEditor.h"
#include "editor/SpecialCharacters.h"
#include "listview/ListWindow.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/ProcessValues.h"
#include "platform/ScreenRules.h"
#include "platform/ScriptedDialogs.h"
#include "platform/Settings.h"
#include "store/Catalog.h"
#include "store/DataModule.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QTabWidget>
#include <QToolBox>

namespace {

// The settings section that every option below is written under.
const QString Default = QStringLiteral("Default");

// Lets the window lay itself out and drops the controls it replaced.
void Settle()
{
    // Deferred deletions run first, so the checks' findChildren no longer sees widgets that a
    // window has dropped with deleteLater. Processing events then runs the pending layout and
    // paint.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

void ShowWindow(QWidget* window)
{
    window->show();
    Settle();
}

// The screen of that size, or the primary one where there is none.
QScreen* ScreenOfSize(const QSize& size)
{
    // Sizes must match exactly. When the sizes come from UseOffscreenScreens, each one exists;
    // otherwise the primary screen stands in for every size.
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->size() == size)
            return screen;
    return QGuiApplication::primaryScreen();
}

} // namespace

void UseOffscreenScreens(const QList<QSize>& sizes, const QString& configFile)
{
    // Only the offscreen platform reads this screen file; on any other platform the real screens
    // are kept and nothing is written.
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen")
        return;
    QJsonArray screens;
    // Screens are placed left to right, each starting where the one before ends. For example,
    // sizes 1920x1080 and 1280x800 give x values of 0 and 1920.
    int x = 0;
    for (const QSize& size : sizes) {
        // Each name uses the number of screens described so far: Screen0, Screen1 and so on.
        screens.append(QJsonObject{{QStringLiteral("name"), QStringLiteral("Screen%1").arg(screens.size())},
                                   {QStringLiteral("x"), x},
                                   {QStringLiteral("y"), 0},
                                   {QStringLiteral("width"), size.width()},
                                   {QStringLiteral("height"), size.height()},
                                   {QStringLiteral("logicalDpi"), 96},
                                   {QStringLiteral("logicalBaseDpi"), 96},
                                   {QStringLiteral("dpr"), 1}});
        x += size.width();
    }
    QFile file(configFile);
    if (file.open(QIODevice::WriteOnly))
        file.write(QJsonDocument(QJsonObject{{QStringLiteral("screens"), screens}}).toJson());
    file.close();
    // The platform string carries the file's path. It only affects an application created after
    // this call.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(configFile));
}

void ForEachPage(QWidget* window, const QString& view, const std::function<void(const QString& page)>& visit)
{
    // paged records whether any page set was turned; a window with none is visited once, under its
    // plain view name.
    bool paged = false;
    // Tab widgets and tool boxes alike: each page made current in turn, the first one current again at the end.
    const auto turnPages = [&](auto* pages, auto caption) {
        // A page set that belongs to a child window, or that sits on a page not currently shown,
        // is skipped. A nested set is therefore turned only when it lies on its outer set's
        // current page.
        if (pages->window() != window || !pages->isVisibleTo(window))
            return;
        paged = true;
        // The current page is put back afterwards, so later page sets and the window's next views
        // start from the state the window was shown in.
        const int first = pages->currentIndex();
        for (int i = 0; i < pages->count(); ++i) {
            pages->setCurrentIndex(i);
            Settle();
            // For example, view "record editor" and tab "&General" give "record editor, page
            // General".
            visit(view + QStringLiteral(", page ") + caption(pages, i).remove(QLatin1Char('&')));
        }
        pages->setCurrentIndex(first);
        Settle();
    };
    // Tab widgets are turned before tool boxes. Each page of each set is visited, but not every
    // combination of pages across sets.
    for (auto* tabs : window->findChildren<QTabWidget*>())
        turnPages(tabs, [](QTabWidget* pages, int i) { return pages->tabText(i); });
    for (auto* box : window->findChildren<QToolBox*>())
        turnPages(box, [](QToolBox* pages, int i) { return pages->itemText(i); });
    if (!paged)
        visit(view);
}

EveryWindow::EveryWindow()
{
    // The program's home points at the temporary folder, and the settings file is reopened so that
    // what the walk writes goes there. QTemporaryDir removes the folder when the object is
    // destroyed.
    qputenv("QUORVEL_HOME", home_.path().toUtf8());
    ReopenSettingsFile();
    DataFolder = home_.path() + QLatin1Char('/');
    IniFile& settings = SettingsFile();
    // Both options are written before any window is made.
    settings.writeBool(Default, QStringLiteral("SplashScreen"), false);
    settings.writeBool(Default, QStringLiteral("PlaySounds"), false);
    scripted_ = std::make_unique<ScriptedServices>();
    module_ = std::make_unique<DataModule>();
    Table& table = module_->table;
    // The schema and the primary index are made before any record is appended.
    DataModule::createSchema(table);
    DataModule::definePrimaryIndex(table);
    module_->refreshBibFieldNames();
    // There is one record per entry type, in type order; walkRecordEditor relies on that order
    // when it presses Next. All fields except the code and the type are the same in every record.
    for (int type = 0; type < EntryTypeCount; ++type) {
        table.append();
        // Two digits with leading zeros: type 7 gives "Type07".
        table.setText(Field::Kuerzel, QStringLiteral("Type%1").arg(type, 2, 10, QLatin1Char('0')));
        table.setText(Field::Typ, QString::fromLatin1(EntryTypes[type].value));
        table.setText(Field::Autor, QStringLiteral("Knuth, Donald E."));
        table.setText(Field::Titel, QStringLiteral("The Art of Computer Programming"));
        table.setText(Field::Jahr, QStringLiteral("1968"));
        table.setText(Field::Schlagworte, QStringLiteral("Algorithms, Programming"));
        table.post();
    }
}

EveryWindow::~EveryWindow()
{
    // TheDataModule is cleared only while it still points at this object's module, so it is not
    // left pointing at a destroyed module. A pointer set elsewhere is left alone.
    if (TheDataModule == module_.get())
        TheDataModule = nullptr;
}

void EveryWindow::walk(const QList<QSize>& screens, const QList<int>& themes,
                       const std::function<void(const WindowView&)>& visit)
{
    // The main window runs on a module of its own. TheDataModule is set back to module_ for the
    // other windows.
    walkMainWindow(themes, visit);
    TheDataModule = module_.get();
    // The other windows are modal: a theme is chosen before they open, never while they are open.
    for (int theme : themes) {
        // The theme is applied before any of the walks below makes its window.
        ApplyTheme(Theme(theme));
        // Adds the current theme to each visit of the modal windows.
        const auto visitInTheme = [&](QWidget* window, const QString& view, const QSize& screen) {
            visit({window, view, theme, screen});
        };
        walkRecordEditor(screens, visitInTheme);
        walkListWindow(screens, visitInTheme);
        walkBoxes(visitInTheme);
    }
}

// The main window keeps one size on every screen and changes its theme while open; it starts on a database of its
// own, in the current language.
void EveryWindow::walkMainWindow(const QList<int>& themes, const std::function<void(const WindowView&)>& visit)
{
    SettingsFile().writeInteger(Default, QStringLiteral("Language"), LanguageOffset);
    // The local module outlives the window, because the window lives only in the inner block.
    // TheDataModule points at the local module only while that block runs.
    DataModule module;
    TheDataModule = &module;
    {
        MainWindow window(QStringList{});
        ShowWindow(&window);
        for (int theme : themes) {
            ApplyTheme(Theme(theme));
            Settle();
            ForEachPage(&window, QStringLiteral("main window"), [&](const QString& page) {
                // The screen is empty because the main window keeps one size on every screen.
                visit({&window, page, theme, {}});
            });
        }
    }
    TheDataModule = module_.get();
}

void EveryWindow::walkRecordEditor(const QList<QSize>& screens, const Visit& visit)
{
    for (const QSize& screen : screens) {
        QScreen* display = ScreenOfSize(screen);
        // LargeScreen is set from the screen's height and dpi before the editor is made for that
        // screen.
        LargeScreen = IsLargeScreen(display->size().height(), display->logicalDotsPerInch());
        // The editor starts on the first record, and PendingRecordNumber is set to that record's
        // number.
        module_->table.first();
        PendingRecordNumber = module_->table.recNo();
        // returnPoint is declared before the editor, so it exists for the editor's whole life.
        Bookmark returnPoint = 0;
        RecordEditor editor(*module_, returnPoint);
        editor.setScreen(display);
        editor.fitToScreen(display->size(), display->availableGeometry().size());
        ShowWindow(&editor);
        // Records are stored in entry-type order, so pressing Next before each visit after the
        // first shows the next type.
        for (int type = 0; type < EntryTypeCount; ++type) {
            if (type > 0)
                editor.navigator->press(NavigatorButton::Next);
            Settle();
            visit(&editor, QStringLiteral("record editor, ") + QString::fromLatin1(EntryTypes[type].value), screen);
        }
        // Going back to the first record means the pages are turned on the first entry type.
        editor.navigator->press(NavigatorButton::First);
        ForEachPage(&editor, QStringLiteral("record editor"),
                    [&](const QString& page) { visit(&editor, page, screen); });
        // The palette is a child of the editor, and its callbacks do nothing. Each range in its
        // range box is visited in turn.
        SpecialCharacterPalette palette(
            &editor, [](const QString&) {}, [] {});
        palette.setScreen(display);
        ShowWindow(&palette);
        for (int range = 0; range < palette.rangeBox->count(); ++range) {
            palette.rangeBox->setCurrentIndex(range);
            Settle();
            visit(&palette, QStringLiteral("special characters, ") + palette.rangeBox->currentText(), screen);
        }
    }
}

void EveryWindow::walkListWindow(const QList<QSize>& screens, const Visit& visit)
{
    for (const QSize& screen : screens) {
        QScreen* display = ScreenOfSize(screen);
        // LargeScreen is set from each screen before that screen's list window is made.
        LargeScreen = IsLargeScreen(display->size().height(), display->logicalDotsPerInch());
        ListWindow window;
        window.setScreen(display);
        ShowWindow(&window);
        visit(&window, QStringLiteral("list window"), screen);
        // The panel is opened once, and the filter is then typed with the panel still open, so the
        // three views build on each other.
        window.toggleKeywordPanel();
        Settle();
        visit(&window, QStringLiteral("list window, keyword panel"), screen);
        // "Knuth" is the author of every record.
        window.filterEdit->setText(QStringLiteral("Knuth"));
        Settle();
        visit(&window, QStringLiteral("list window, keyword panel, filtered"), screen);
    }
}

// Boxes whose size does not follow the screen: each of their pages.
void EveryWindow::walkBoxes(const Visit& visit)
{
    // Each box is visited with an empty screen, because its size does not follow the screen.
    const auto walkBox = [&](QWidget* box, const QString& view) {
        ShowWindow(box);
        ForEachPage(box, view, [&](const QString& page) { visit(box, page, {}); });
    };
    // Targets 0 to 3. BibTarget is set before each bibliography window is made.
    for (int target = 0; target < 4; ++target) {
        BibTarget = target;
        BibliographyWindow window;
        const QString view = QStringLiteral("bibliography window for target %1").arg(target);
        walkBox(&window, view);
        // A text the style file cannot hold is refused under the lists.
        const QString refused(60, QLatin1Char('x'));
        // Row 2 is chosen before the text is set. textEdited is emitted by hand because setText
        // does not emit it.
        window.orderList->setCurrentRow(2);
        window.textAfterEdit->setText(refused);
        emit window.textAfterEdit->textEdited(refused);
        Settle();
        visit(&window, view + QStringLiteral(", text refused"), {});
    }
    CitationMaskWindow citationMask(module_->table);
    walkBox(&citationMask, QStringLiteral("citation mask"));
    AbbreviationsWindow abbreviations;
    walkBox(&abbreviations, QStringLiteral("abbreviations"));
    PreambleWindow preamble;
    walkBox(&preamble, QStringLiteral("preamble"));
    // The about box is made without a parent.
    AboutBox about(nullptr);
    walkBox(&about, QStringLiteral("about box"));
}
