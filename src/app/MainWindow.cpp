// The main window MainWindow: command bar, header, status bar, start-up, exit and the commands on the whole database.
#include "app/MainWindow.h"

#include "app/AboutBox.h"
#include "app/AccessKeys.h"
#include "app/CommandBar.h"
#include "app/Splash.h"
#include "app/Themes.h"
#include "biblio/CitationMaskWindow.h"
#include "bibtex/AbbreviationsWindow.h"
#include "bibtex/DatabaseWithSideFiles.h"
#include "bibtex/PreambleWindow.h"
#include "editor/RecordEditor.h"
#include "listview/ListWindow.h"
#include "platform/CommandLine.h"
#include "platform/Dialogs.h"
#include "platform/Help.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/ProcessValues.h"
#include "platform/Progress.h"
#include "platform/ScreenRules.h"
#include "platform/Settings.h"
#include "platform/Sounds.h"
#include "store/BackgroundLoad.h"
#include "store/Catalog.h"
#include "store/DataModule.h"
#include "store/DatabaseFile.h"
#include "store/DatabaseFileName.h"
#include "store/DatabaseFiles.h"
#include "store/Maintenance.h"
#include "store/Relabel.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QScopeGuard>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

// Set in the constructor and cleared in the destructor; RelabelAll checks it for null, so it can
// run before or after the window exists.
MainWindow* TheMainWindow = nullptr;

namespace {

const QString Default = QStringLiteral("Default");
// Appended to the header text in relabelOwnTexts.
const QString Version = QStringLiteral("7.5");
// startUp fixes the window to this width and to the height of its size hint.
constexpr int WindowWidth = 980;
// A fixed width keeps the progress bar beside the count in the same place as the number of digits
// changes.
constexpr int RecordCountWidth = 200;
// Left margin of the header row.
constexpr int HeaderLabelOffset = 30;
// "Opening %1..." in the catalogue.
constexpr int OpeningDatabaseText = 890;
// Delay between retries in takeLaterStart while a load is under way.
constexpr int LaterStartRetryMs = 200;

// "&Help" becomes "Help", "&&" stays a single ampersand.
QString WithoutMnemonic(QString caption)
{
    // Escaped pairs are parked as \x01 first so removing single ampersands cannot eat them: "Save
    // && &Quit" becomes "Save \x01 Quit", then "Save & Quit".
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    caption.remove(QLatin1Char('&'));
    return caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

QString ScreenTip(const QString& caption, const QString& hint)
{
    // Caption in bold with the hint on the next line. Both are HTML-escaped, so an ampersand or
    // angle bracket in a catalogue text shows literally in the rich-text tip.
    QString tip = QStringLiteral("<b>%1</b>").arg(WithoutMnemonic(caption).toHtmlEscaped());
    if (!hint.isEmpty())
        tip += QStringLiteral("<br>%1").arg(hint.toHtmlEscaped());
    return tip;
}

QString WithSeparator(const QString& folder)
{
    // Only a forward slash counts: "/data" becomes "/data/", "/data/" is returned unchanged.
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// A round badge with the language's letters, standing in for a flag.
QIcon LanguageIcon(const QString& letters, const QColor& colour)
{
    // A 64x64 transparent pixmap; the circle is inset 2 px, so its diameter is 60, and the letters
    // are centred on the whole pixmap.
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(2, 2, 60, 60));
    QFont font = painter.font();
    font.setPixelSize(24);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, letters);
    return QIcon(pixmap);
}

// A page with a folded corner and the format's letters, drawn at the size of the other large icons.
QIcon DocumentIcon(const QString& letters, const QColor& colour)
{
    // The page outline cuts its top-right corner from (42,4) to (54,16); the polyline draws the
    // fold. The coloured label spans x 4 to 54, so it overhangs the page's left edge at 12.
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPolygonF page({QPointF(12, 4), QPointF(42, 4), QPointF(54, 16), QPointF(54, 60), QPointF(12, 60)});
    painter.setPen(QPen(QColor(0x60, 0x66, 0x6e), 2));
    painter.setBrush(QColor(0xf6, 0xf7, 0xf9));
    painter.drawPolygon(page);
    painter.drawPolyline(QPolygonF({QPointF(42, 4), QPointF(42, 16), QPointF(54, 16)}));
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRoundedRect(QRectF(4, 30, 50, 22), 4, 4);
    QFont font = painter.font();
    // Labels longer than three letters drop to 13 px to fit the 50 px band; every call shown
    // passes three letters and gets 16 px.
    font.setPixelSize(letters.size() > 3 ? 13 : 16);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(4, 30, 50, 22), Qt::AlignCenter, letters);
    return QIcon(pixmap);
}

} // namespace

// rebuildScreenTips reads each action's text and shortcut, so it runs after the owned objects are
// relabelled. The record count is shown only once the data module exists and its table is active,
// which is not yet the case early in start-up.
void RelabelAll()
{
    RelabelOwned(qApp);
    if (!TheMainWindow)
        return;
    TheMainWindow->rebuildScreenTips();
    TheMainWindow->relabelOwnTexts();
    if (TheDataModule && TheDataModule->table.isActive())
        TheMainWindow->showRecordCount();
}

MainWindow::MainWindow(const QStringList& arguments, QWidget* parent)
    : QMainWindow(parent)
{
    // RelabelAll reaches the main window already while it is being created.
    TheMainWindow = this;
    // The program ends only through this window's close, which saves: a box closing while this window is hidden
    // behind the editor or the list must not end it.
    QApplication::setQuitOnLastWindowClosed(false);
    // Actions are made first because buildWindow places them in the command bar and connectActions
    // wires them; startUp comes last since its RelabelAll and applyStyle use the labels and the
    // style box built here.
    createActions();
    buildWindow();
    connectActions();
    // Yes/No with No as default; the closure returns true only on Yes.
    TheDataModule->setDeleteQuestion(
        [] { return dialogs().message(CatalogText(52), Buttons::YesNoDefaultNo, Beep::Question) == Answer::Yes; });
    startUp(arguments);
}

MainWindow::~MainWindow()
{
    TheMainWindow = nullptr;
}

QAction* MainWindow::makeAction(const char* name, int tag)
{
    // Parented to the window, so it is destroyed with it. The tag property feeds
    // rebuildScreenTips, and actions_ is the list that method walks.
    auto* action = new QAction(this);
    action->setObjectName(QString::fromLatin1(name));
    action->setProperty("tag", tag);
    actions_ << action;
    return action;
}

void MainWindow::createActions()
{
    QStyle* look = style();
    const auto icon = [look](QStyle::StandardPixmap pixmap) { return look->standardIcon(pixmap); };
    recordEditorAction = makeAction("recordEditorAction", 10);
    recordEditorAction->setIcon(icon(QStyle::SP_FileDialogContentsView));
    listWindowAction = makeAction("listWindowAction", 11);
    listWindowAction->setIcon(icon(QStyle::SP_FileDialogDetailedView));
    libraryValueAction = makeAction("libraryValueAction", 106);
    libraryValueAction->setIcon(icon(QStyle::SP_FileDialogInfoView));
    removeDuplicatesAction = makeAction("removeDuplicatesAction", 14);
    removeDuplicatesAction->setIcon(icon(QStyle::SP_DialogResetButton));
    deleteAllRecordsAction = makeAction("deleteAllRecordsAction", 13);
    deleteAllRecordsAction->setIcon(icon(QStyle::SP_TrashIcon));
    preambleAction = makeAction("preambleAction", 15);
    preambleAction->setIcon(icon(QStyle::SP_FileIcon));
    abbreviationsAction = makeAction("abbreviationsAction", 101);
    abbreviationsAction->setIcon(icon(QStyle::SP_FileDialogListView));
    importBibTeXAction = makeAction("importBibTeXAction", 4);
    importBibTeXAction->setIcon(icon(QStyle::SP_DialogOpenButton));
    importCsvAction = makeAction("importCsvAction", 126);
    importCsvAction->setIcon(icon(QStyle::SP_ArrowDown));
    exportBibTeXAction = makeAction("exportBibTeXAction", 5);
    exportBibTeXAction->setIcon(icon(QStyle::SP_DialogSaveButton));
    exportCsvAction = makeAction("exportCsvAction", 125);
    exportCsvAction->setIcon(icon(QStyle::SP_ArrowUp));
    importRisAction = makeAction("importRisAction", 165);
    importRisAction->setIcon(icon(QStyle::SP_ArrowDown));
    importCslJsonAction = makeAction("importCslJsonAction", 166);
    importCslJsonAction->setIcon(icon(QStyle::SP_ArrowDown));
    exportRisAction = makeAction("exportRisAction", 167);
    exportRisAction->setIcon(icon(QStyle::SP_ArrowUp));
    exportCslJsonAction = makeAction("exportCslJsonAction", 168);
    exportCslJsonAction->setIcon(icon(QStyle::SP_ArrowUp));
    newFromIdentifierAction = makeAction("newFromIdentifierAction", 169);
    newFromIdentifierAction->setIcon(icon(QStyle::SP_FileDialogNewFolder));
    htmlBibliographyAction = makeAction("htmlBibliographyAction", 36);
    // These two get no standard icon here; drawn document icons are set after the shortcut table.
    rtfBibliographyAction = makeAction("rtfBibliographyAction", 87);
    // The File page has more commands than its captions have letters for access keys: each answers a shortcut.
    const std::pair<QAction*, QKeyCombination> fileKeys[] = {{importBibTeXAction, Qt::CTRL | Qt::SHIFT | Qt::Key_B},
                                                             {importCsvAction, Qt::CTRL | Qt::SHIFT | Qt::Key_C},
                                                             {importRisAction, Qt::CTRL | Qt::SHIFT | Qt::Key_R},
                                                             {importCslJsonAction, Qt::CTRL | Qt::SHIFT | Qt::Key_J},
                                                             {exportBibTeXAction, Qt::CTRL | Qt::ALT | Qt::Key_B},
                                                             {exportCsvAction, Qt::CTRL | Qt::ALT | Qt::Key_C},
                                                             {exportRisAction, Qt::CTRL | Qt::ALT | Qt::Key_R},
                                                             {exportCslJsonAction, Qt::CTRL | Qt::ALT | Qt::Key_J},
                                                             {htmlBibliographyAction, Qt::CTRL | Qt::ALT | Qt::Key_H},
                                                             {rtfBibliographyAction, Qt::CTRL | Qt::ALT | Qt::Key_T}};
    for (const auto& [action, key] : fileKeys) {
        // rebuildScreenTips adds this key in brackets after the caption in the tooltip.
        action->setShortcut(key);
        addAction(action); // from every page, not only while the File page shows the button
    }
    htmlBibliographyAction->setIcon(DocumentIcon(QStringLiteral("HTM"), QColor(0xd0, 0x5a, 0x1e)));
    rtfBibliographyAction->setIcon(DocumentIcon(QStringLiteral("RTF"), QColor(0x2b, 0x57, 0x9a)));
    germanAction = makeAction("germanAction", 95);
    germanAction->setIcon(LanguageIcon(QStringLiteral("DE"), QColor(0xb0, 0x2a, 0x2a)));
    englishAction = makeAction("englishAction", 96);
    englishAction->setIcon(LanguageIcon(QStringLiteral("EN"), QColor(0x1f, 0x3f, 0x8a)));
    frenchAction = makeAction("frenchAction", 47);
    frenchAction->setIcon(LanguageIcon(QStringLiteral("FR"), QColor(0x2b, 0x5c, 0xb8)));
    spanishAction = makeAction("spanishAction", 76);
    spanishAction->setIcon(LanguageIcon(QStringLiteral("ES"), QColor(0xc8, 0x8a, 0x10)));
    citationMaskAction = makeAction("citationMaskAction", 81);
    citationMaskAction->setIcon(icon(QStyle::SP_FileLinkIcon));
    wordBibliographyAction = makeAction("wordBibliographyAction", 16);
    wordBibliographyAction->setIcon(icon(QStyle::SP_FileDialogListView));
    writerBibliographyAction = makeAction("writerBibliographyAction", 132);
    writerBibliographyAction->setIcon(DocumentIcon(QStringLiteral("ODT"), QColor(0x1e, 0x8a, 0x4a)));
    confirmDeleteAction = makeAction("confirmDeleteAction", -420);
    splashAction = makeAction("splashAction", 0);
    // Tag 0 gives this action a fixed caption tip with no hint line in rebuildScreenTips.
    splashAction->setText(QStringLiteral("Splashscreen"));
    confirmLookupAction = makeAction("confirmLookupAction", 58);
    soundsAction = makeAction("soundsAction", 128);
    helpAction = makeAction("helpAction", 18);
    helpAction->setIcon(icon(QStyle::SP_DialogHelpButton));
    aboutAction = makeAction("aboutAction", 19);
    aboutAction->setIcon(icon(QStyle::SP_MessageBoxInformation));
    openDatabaseAction = makeAction("openDatabaseAction", 60);
    openDatabaseAction->setIcon(icon(QStyle::SP_DialogOpenButton));
    saveDatabaseAsAction = makeAction("saveDatabaseAsAction", 88);
    saveDatabaseAsAction->setIcon(icon(QStyle::SP_DialogSaveButton));
    exitAction = makeAction("exitAction", 8);
    exitAction->setIcon(icon(QStyle::SP_DialogCloseButton));

    // Checked states come from checkLanguageAction and readToggles; for the four settings toggles,
    // triggered passes the new checked state to the handlers connected below.
    for (QAction* toggle : {germanAction, englishAction, frenchAction, spanishAction, confirmDeleteAction, splashAction,
                            confirmLookupAction, soundsAction})
        toggle->setCheckable(true);
}

void MainWindow::connectActions()
{
    connect(recordEditorAction, &QAction::triggered, this, &MainWindow::openRecordEditor);
    connect(listWindowAction, &QAction::triggered, this, &MainWindow::openListWindow);
    connect(libraryValueAction, &QAction::triggered, this, &MainWindow::showLibraryValue);
    connect(importBibTeXAction, &QAction::triggered, this, &MainWindow::ImportBib);
    connect(exportBibTeXAction, &QAction::triggered, this, &MainWindow::exportAllToBibTeX);
    connect(exportCsvAction, &QAction::triggered, this, &MainWindow::exportCsv);
    connect(importCsvAction, &QAction::triggered, this, &MainWindow::importCsv);
    // Each lambda has this window as its context, so the connection ends when the window is
    // destroyed.
    connect(importRisAction, &QAction::triggered, this, [this] { importForeign(ForeignFormatKind::Ris); });
    connect(importCslJsonAction, &QAction::triggered, this, [this] { importForeign(ForeignFormatKind::CslJson); });
    connect(exportRisAction, &QAction::triggered, this, [this] { exportForeign(ForeignFormatKind::Ris); });
    connect(exportCslJsonAction, &QAction::triggered, this, [this] { exportForeign(ForeignFormatKind::CslJson); });
    connect(newFromIdentifierAction, &QAction::triggered, this, &MainWindow::addFromIdentifiers);
    connect(rtfBibliographyAction, &QAction::triggered, this, [this] { openBibliographyWindow(1); });
    connect(htmlBibliographyAction, &QAction::triggered, this, [this] { openBibliographyWindow(2); });
    connect(wordBibliographyAction, &QAction::triggered, this, [this] { openBibliographyWindow(0); });
    connect(writerBibliographyAction, &QAction::triggered, this, [this] { openBibliographyWindow(3); });
    connect(preambleAction, &QAction::triggered, this, [] {
        if (ThePreambleWindow)
            ThePreambleWindow->exec();
    });
    // A modal box on the stack, destroyed as soon as exec returns.
    connect(abbreviationsAction, &QAction::triggered, this, [this] { AbbreviationsWindow(this).exec(); });
    connect(citationMaskAction, &QAction::triggered, this, [this] {
        CitationMaskWindow form(TheDataModule->table, this);
        form.setWindowTitle(CatalogText(82));
        form.exec();
    });
    connect(removeDuplicatesAction, &QAction::triggered, this, &MainWindow::removeDuplicates);
    connect(deleteAllRecordsAction, &QAction::triggered, this, &MainWindow::deleteAllRecords);
    connect(helpAction, &QAction::triggered, this, &MainWindow::showHelp);
    connect(aboutAction, &QAction::triggered, this, &MainWindow::showAbout);
    connect(openDatabaseAction, &QAction::triggered, this, &MainWindow::openDatabase);
    connect(saveDatabaseAsAction, &QAction::triggered, this, &MainWindow::saveDatabaseAs);
    connect(exitAction, &QAction::triggered, this, &QWidget::close);

    // The same four offsets that checkLanguageAction compares against.
    const std::pair<QAction*, int> languages[] = {
        {germanAction, 0}, {englishAction, 1000}, {frenchAction, 2000}, {spanishAction, 3000}};
    for (const auto& [action, offset] : languages)
        connect(action, &QAction::triggered, this, [this, offset = offset] { setLanguage(offset); });

    const std::pair<QAction*, QString> toggles[] = {{confirmDeleteAction, QStringLiteral("ConfirmDelete")},
                                                    {splashAction, QStringLiteral("SplashScreen")},
                                                    {confirmLookupAction, QStringLiteral("ConfirmAmazon")},
                                                    {soundsAction, QStringLiteral("PlaySounds")}};
    for (const auto& [action, key] : toggles)
        connect(action, &QAction::triggered, this,
                [key = key](bool checked) { SettingsFile().writeBool(Default, key, checked); });
}

void MainWindow::buildWindow()
{
    buildCommandBar();

    // The header gets stretch 1 below, so it takes the height the command bar leaves.
    auto* header = new QFrame;
    header->setObjectName(QStringLiteral("HeaderPanel"));
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(HeaderLabelOffset, 16, 24, 16);
    headerLabel_ = new QLabel;
    headerLabel_->setObjectName(QStringLiteral("HeaderLabel"));
    headerLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    headerLayout->addWidget(headerLabel_);

    auto* central = new QWidget;
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(commandBar_);
    column->addWidget(header, 1);
    setCentralWidget(central);

    recordCount_ = new QLabel;
    recordCount_->setObjectName(QStringLiteral("RecordCount"));
    recordCount_->setFixedWidth(RecordCountWidth);
    progressBar_ = new QProgressBar;
    progressBar_->setObjectName(QStringLiteral("ProgressBar"));
    progressBar_->setTextVisible(false);
    progressBar_->setValue(0);
    // Shown only while an import or export moves it, not as an empty box the rest of the time.
    progressBar_->hide();
    // A value back at the minimum hides the bar: with the default minimum 0, progress(0, 100) at
    // the end of a load hides it and any later value above 0 shows it.
    connect(progressBar_, &QProgressBar::valueChanged, progressBar_,
            [bar = progressBar_](int value) { bar->setVisible(value > bar->minimum()); });
    statusBar()->addWidget(recordCount_);
    statusBar()->addWidget(progressBar_, 1);
    // No size grip, since startUp fixes the window's size.
    statusBar()->setSizeGripEnabled(false);
}

void MainWindow::buildCommandBar()
{
    commandBar_ = new CommandBar(this);
    CommandBar& bar = *commandBar_;

    QWidget* database = bar.addPage(2);
    bar.addButtons(bar.addGroup(database, 6), {{recordEditorAction, true},
                                               {listWindowAction, true},
                                               {libraryValueAction, false},
                                               {removeDuplicatesAction, false},
                                               {deleteAllRecordsAction, false}});
    bar.addButtons(bar.addGroup(database, 5), {{preambleAction, false}, {abbreviationsAction, false}});

    QWidget* file = bar.addPage(1);
    bar.addButtons(bar.addGroup(file, 23), {{importBibTeXAction, true},
                                            {importCsvAction, true},
                                            {importRisAction, true},
                                            {importCslJsonAction, true},
                                            {newFromIdentifierAction, true}});
    bar.addButtons(bar.addGroup(file, 22), {{exportBibTeXAction, true},
                                            {exportCsvAction, true},
                                            {exportRisAction, true},
                                            {exportCslJsonAction, true},
                                            {htmlBibliographyAction, true},
                                            {rtfBibliographyAction, true}});

    QWidget* language = bar.addPage(30);
    bar.addButtons(bar.addGroup(language, 3),
                   {{germanAction, true}, {englishAction, true}, {frenchAction, true}, {spanishAction, true}});

    QWidget* references = bar.addPage(16);
    bar.addButtons(bar.addGroup(references, 63),
                   {{citationMaskAction, true}, {wordBibliographyAction, true}, {writerBibliographyAction, true}});

    QWidget* options = bar.addPage(127);
    QFrame* settings = bar.addGroup(options, 140);
    styleBox_ = new QComboBox;
    styleBox_->setObjectName(QStringLiteral("StyleBox"));
    styleBox_->addItems(ThemeNames());
    bar.addWidget(settings, styleBox_);
    bar.addCheckItems(settings, {confirmDeleteAction, splashAction, confirmLookupAction, soundsAction});

    QWidget* help = bar.addPage(12);
    bar.addButtons(bar.addGroup(help, 17), {{helpAction, true}, {aboutAction, false}});
    bar.finishPages();

    auto* menu = new QMenu(this);
    // Its caption is left empty here; giveMenuAccessKeys reaches this submenu through the entry's
    // menu().
    QMenu* databaseMenu = menu->addMenu(openDatabaseAction->icon(), QString());
    databaseMenu->setProperty("tag", 2);
    databaseMenu->addActions({openDatabaseAction, saveDatabaseAsAction});
    menu->addSeparator();
    menu->addAction(exitAction);

    applicationMenu_ = new QToolButton;
    applicationMenu_->setObjectName(QStringLiteral("ApplicationMenu"));
    applicationMenu_->setMenu(menu);
    applicationMenu_->setPopupMode(QToolButton::InstantPopup);
    applicationMenu_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* quickAccess = new QToolButton;
    quickAccess->setObjectName(QStringLiteral("QuickAccess"));
    // The default action gives the button the editor action's icon, tooltip and enabled state and
    // triggers it on click.
    quickAccess->setDefaultAction(recordEditorAction);
    quickAccess->setAutoRaise(true);
    quickAccess->setFocusPolicy(Qt::NoFocus); // a mouse's shortcut to the Database page's first command
    auto* corner = new QWidget;
    auto* cornerLayout = new QHBoxLayout(corner);
    cornerLayout->setContentsMargins(2, 0, 8, 0);
    cornerLayout->addWidget(applicationMenu_);
    cornerLayout->addWidget(quickAccess);
    bar.setCornerWidget(corner, Qt::TopLeftCorner);

    // A click sound on every page change.
    connect(&bar, &QTabWidget::currentChanged, this, [] { PlaySoundResource(QStringLiteral("CLICK")); });
    // activated fires only on a user's choice, not on the setCurrentIndex in applyStyle, so
    // restoring the style at start-up writes nothing back.
    connect(styleBox_, &QComboBox::activated, this, &MainWindow::styleChosen);
}

void MainWindow::startUp(const QStringList& arguments)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the window is not treated as large.
    LargeScreen = screen && IsLargeScreen(screen->size().height(), screen->logicalDotsPerInch());
    // Markers and the pending record are reset before any command line is handled.
    ImportMarker = false;
    OpenMarker = false;
    PendingRecordNumber = 0;

    IniFile& settings = SettingsFile();
    QString folder = settings.readString(Default, QStringLiteral("Data"), QuorvelFolder());
    QString fileName = settings.readString(Default, QStringLiteral("Filename"), DefaultDatabaseFileName());
    // An empty stored folder or file name falls back to the default: Data "" and Filename "" give
    // the default folder, a slash, then the default file name.
    setDatabasePath(WithSeparator(folder.isEmpty() ? QuorvelFolder() : folder)
                    + (fileName.isEmpty() ? DefaultDatabaseFileName() : fileName));

    // A load problem is shown as a warning and start-up goes on. Only a completed load records the
    // run file; otherwise runFile_ stays as it was for saveBeforeLeaving to pass to
    // ExitSaveTarget.
    const StartupLoad startupLoad = LoadDatabaseAtStartup(*TheDataModule);
    if (!startupLoad.problem.isEmpty())
        dialogs().message(startupLoad.problem, Buttons::Ok, Beep::Warning);
    if (startupLoad.loaded)
        holdRunFile(QFileInfo(DatabasePath).absoluteFilePath());
    PlaySoundResource(QStringLiteral("START"));
    // English, offset 1000, when no language is stored.
    LanguageOffset = settings.readInteger(Default, QStringLiteral("Language"), 1000);
    if (settings.readBool(Default, QStringLiteral("SplashScreen"), true))
        ShowSplash(this);
    for (int list = 0; list < ValueListCount; ++list)
        TheDataModule->refreshValueList(list);
    // The language check and value lists are set before RelabelAll, which reads LanguageOffset for
    // every text.
    checkLanguageAction(LanguageOffset);
    RelabelAll();
    applyStyle(settings.readInteger(Default, QStringLiteral("Style"), 0));
    showRecordCount();

    // Fixed after relabelling and styling, so the size hint already fits the current texts.
    setFixedSize(WindowWidth, sizeHint().height());
    if (screen)
        move(screen->availableGeometry().center() - rect().center());

    // Run from the event loop: the import hands its preamble to the preamble editor, created after this window.
    QMetaObject::invokeMethod(
        this, [this, arguments] { handleCommandLine(arguments); }, Qt::QueuedConnection);
    // Runs now, before the queued command-line handling.
    readToggles();
}

void MainWindow::handleCommandLine(const QStringList& arguments)
{
    // Only the first argument is used; any further ones are ignored.
    if (arguments.isEmpty())
        return;
    CommandLineFile = arguments.first();
    // CommandLineFile is set even when the argument is classified as None.
    switch (ClassifyCommandLineArgument(CommandLineFile)) {
    case CommandLineRequest::ImportBibTeX:
        // The marker tells the command to take CommandLineFile instead of asking; openDatabase
        // clears OpenMarker on use.
        ImportMarker = true;
        ImportBib();
        break;
    case CommandLineRequest::OpenDatabase:
        OpenMarker = true;
        openDatabase();
        break;
    case CommandLineRequest::None:
        break;
    }
}

void MainWindow::takeLaterStart(const QStringList& arguments)
{
    // A file asked for while a database loads is taken up once the load is over.
    if (loading_) {
        // Retried every 200 ms for as long as loading_ stays true, with no limit.
        QTimer::singleShot(LaterStartRetryMs, this, [this, arguments] { takeLaterStart(arguments); });
        return;
    }
    QWidget* front = QApplication::activeModalWidget();
    // With no modal box and this window hidden, the request is dropped. With a modal box in front,
    // that box is raised but the file is not handled.
    if (!front && !isVisible())
        return;
    if (!front) {
        front = this;
        // showNormal also restores a minimised window before it is raised.
        showNormal();
    }
    front->raise();
    front->activateWindow();
    if (front == this)
        handleCommandLine(arguments);
}

void MainWindow::readToggles()
{
    // Each toggle defaults to checked when its key is missing.
    const IniFile& settings = SettingsFile();
    splashAction->setChecked(settings.readBool(Default, QStringLiteral("SplashScreen"), true));
    confirmLookupAction->setChecked(settings.readBool(Default, QStringLiteral("ConfirmAmazon"), true));
    confirmDeleteAction->setChecked(settings.readBool(Default, QStringLiteral("ConfirmDelete"), true));
    soundsAction->setChecked(settings.readBool(Default, QStringLiteral("PlaySounds"), true));
}

void MainWindow::applyStyle(int style)
{
    // The box shows the index ApplyStyleSetting returns rather than the requested one.
    styleBox_->setCurrentIndex(ApplyStyleSetting(style));
}

void MainWindow::styleChosen(int index)
{
    applyStyle(index);
    // The index is stored so startUp restores it on the next run.
    SettingsFile().writeInteger(Default, QStringLiteral("Style"), index);
}

void MainWindow::checkLanguageAction(int offset)
{
    // Exactly one language is checked for 0, 1000, 2000 or 3000; any other offset leaves all four
    // unchecked.
    germanAction->setChecked(offset == 0);
    englishAction->setChecked(offset == 1000);
    frenchAction->setChecked(offset == 2000);
    spanishAction->setChecked(offset == 3000);
}

void MainWindow::setLanguage(int offset)
{
    checkLanguageAction(offset);
    // Set before RelabelAll, whose catalogue lookups depend on it.
    LanguageOffset = offset;
    RelabelAll();
}

void MainWindow::rebuildScreenTips()
{
    for (QAction* action : actions_) {
        // The hint is catalogue text tag + 200: helpAction, tag 18, gets text 218, and tag 0 gets
        // none. A shortcut is appended in brackets, as in "Import (Ctrl+Shift+B)" in native key
        // text.
        const int tag = action->property("tag").toInt();
        const QString key = action->shortcut().toString(QKeySequence::NativeText);
        action->setToolTip(
            ScreenTip(key.isEmpty() ? action->text() : QStringLiteral("%1 (%2)").arg(action->text(), key),
                      tag == 0 ? QString() : CatalogText(tag + 200)));
    }
}

void MainWindow::relabelOwnTexts()
{
    applicationMenu_->setText(CatalogText(48));
    // The letters of its caption are taken by the pages' commands; F10 opens it, as on other desktops.
    applicationMenu_->setShortcut(Qt::Key_F10);
    applicationMenu_->setToolTip(QStringLiteral("%1 (F10)").arg(CatalogText(48)));
    headerLabel_->setText(CatalogText(582) + QStringLiteral("  -  Version ") + Version);
    // Access keys are given after the captions change, since they are chosen from the new
    // captions.
    commandBar_->assignAccessKeys();
    giveMenuAccessKeys(applicationMenu_->menu());
}

void MainWindow::giveMenuAccessKeys(QMenu* menu)
{
    QList<QAction*> entries;
    QStringList captions;
    // Separators are skipped so the caption list lines up index by index with entries.
    for (QAction* entry : menu->actions())
        if (!entry->isSeparator()) {
            entries << entry;
            captions << entry->text();
        }
    // Each menu level starts with an empty set, so a submenu may reuse a letter of its parent.
    QSet<QChar> taken;
    captions = WithDistinctAccessKeys(captions, taken);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        entries[i]->setText(captions[i]);
        if (entries[i]->menu())
            giveMenuAccessKeys(entries[i]->menu());
    }
}

void MainWindow::showRecordCount()
{
    // Left unchanged during a load; the load's scope guard calls this again once loading_ is
    // false.
    if (loading_)
        return;
    // For 22 records: "22 " followed by catalogue text 7.
    recordCount_->setText(QString::number(TheDataModule->table.recordCount()) + QLatin1Char(' ') + CatalogText(7));
}

void MainWindow::setDatabasePath(const QString& path)
{
    // The real file, once: its lock, its side files and its save never follow a link's place.
    DatabasePath = ResolvedFilePath(path);
    // The folder and the title use the path as given, while DatabasePath holds the resolved one.
    DataFolder = FolderOf(path);
    setWindowTitle(QStringLiteral("Quorvel - ") + QFileInfo(path).fileName());
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // shown_ keeps the intro to the first show, not the later show calls after the editor or list
    // window closes.
    if (!shown_) {
        shown_ = true;
        showIntroOnce();
    }
}

void MainWindow::showIntroOnce()
{
    const QString intro = QStringLiteral("Intro");
    if (!SettingsFile().readBool(intro, QStringLiteral("Show"), true))
        return;
    // Cleared before the help opens, so it appears once even if opening it fails.
    SettingsFile().writeBool(intro, QStringLiteral("Show"), false);
    showHelp();
}

void MainWindow::paintEvent(QPaintEvent* event)
{
    QMainWindow::paintEvent(event);
    // The windows open after the paint has finished, not inside it.
    if (PendingRecordNumber != 0)
        QMetaObject::invokeMethod(this, &MainWindow::openPendingWindow, Qt::QueuedConnection);
    // Called on every paint; it returns at once while a load is under way.
    showRecordCount();
}

void MainWindow::openRecordEditor()
{
    // The editor starts on the table's first record.
    TheDataModule->table.first();
    auto* editor = new RecordEditor(*TheDataModule, returnPoint, this);
    connect(editor, &RecordEditor::lookupEnded, this, &MainWindow::showRecordCount);
    // The editor gets a frame like this window's: the area it may fill is what the screen leaves inside it.
    const QSize frame = frameGeometry().size() - geometry().size();
    // Hidden while the modal editor runs; since the constructor turned off quitting on the last
    // window, the program goes on when the editor closes.
    hide();
    editor->fitToScreen(editor->screen()->size(), editor->screen()->availableGeometry().size() - frame);
    editor->exec();
    // Deleted at once rather than left to the parent, which would keep it until the main window is
    // destroyed.
    delete editor;
    show();
    showRecordCount();
}

void MainWindow::openListWindow()
{
    auto* list = new ListWindow(this);
    // The list's exported selection goes through ExportBib.
    connect(list, &ListWindow::exportSelection, this, &MainWindow::ExportBib);
    hide();
    list->exec();
    delete list;
    show();
}

void MainWindow::openPendingWindow()
{
    if (PendingRecordNumber > 0)
        recordEditorAction->trigger();
    else if (PendingRecordNumber < 0)
        listWindowAction->trigger();
}

void MainWindow::openDatabase()
{
    QString chosen;
    // A command-line path is used once; the marker is cleared so later opens ask again.
    if (OpenMarker) {
        OpenMarker = false;
        chosen = CommandLineFile;
    } else {
        FileRequest request;
        request.filter = CatalogText(11);
        request.defaultExtension = QStringLiteral("qvd");
        request.folder = DataFolder;
        request.mustExist = true;
        chosen = dialogs().openFile(request).value_or(QString());
    }
    // A cancelled dialog gives an empty string, whose file name is empty, so nothing changes.
    if (QFileInfo(chosen).fileName().isEmpty())
        return;

    Table& main = TheDataModule->table;
    // The current records are saved or dropped before they are replaced; Stay leaves everything as
    // it was.
    const Leaving leaving = saveBeforeLeaving(QStringLiteral("open %1").arg(QFileInfo(chosen).fileName()));
    if (leaving == Leaving::Stay)
        return;
    try {
        LoadDatabaseShowingProgress(chosen);
        // The path moves only after a successful load, so in the catch DatabasePath still names
        // the previous file to reload.
        useDatabasePath(QFileInfo(chosen).absoluteFilePath());
        // The side files follow the database: the preamble shown is the open database's.
        if (ThePreambleWindow)
            ThePreambleWindow->openDataFolder();
    } catch (const DatabaseError& error) {
        dialogs().message(CatalogText(12) + QStringLiteral("\n\n") + QString::fromUtf8(error.what()));
        try {
            LoadDatabaseShowingProgress(DatabasePath);
        } catch (const DatabaseError&) {
            // The table was left as it was, so the previous data stays in use all the same.
        }
    }
    // Runs after both a successful and a failed open, so the index, field names and optional-field
    // settings match whatever the table now holds.
    DataModule::definePrimaryIndex(main);
    TheDataModule->refreshBibFieldNames();
    ReconcileOptionalFieldSettings(SettingsFile(), TheDataModule->bibFieldNames);
    showRecordCount();
}

void MainWindow::LoadDatabaseShowingProgress(const QString& path)
{
    // Set first: a paint of this window shows the record count unless a load is under way.
    loading_ = true;
    const Progress shown = progressReport();
    shown.status(CatalogText(OpeningDatabaseText).arg(QFileInfo(path).fileName()));
    // The guard also runs when the load throws, so loading_ is cleared, the bar reset and the
    // count shown before the error reaches openDatabase.
    const auto over = qScopeGuard([this, &shown] {
        loading_ = false;
        shown.progress(0, 100);
        showRecordCount();
    });
    LoadDatabaseInBackground(TheDataModule->table, path, [&shown](int percent) { shown.progress(percent, 100); });
}

void MainWindow::saveDatabaseAs()
{
    saveAs();
}

bool MainWindow::saveAs()
{
    FileRequest request;
    request.filter = CatalogText(11);
    request.folder = DataFolder;
    const QString chosen = dialogs().saveFile(request).value_or(QString());
    // A cancel returns false, so saveBeforeLeaving asks its question again.
    if (QFileInfo(chosen).fileName().isEmpty())
        return false;
    // The path changes only once the file is written, so a failed save-as leaves the exit on the previous file.
    const QString path = QFileInfo(WithDatabaseExtension(chosen)).absoluteFilePath();
    const QString error = saveTable(path);
    if (!error.isEmpty()) {
        dialogs().message(error, Buttons::Ok, Beep::Warning);
        return false;
    }
    // Path, run-file hold and settings move to the new file only here, after the write.
    useDatabasePath(path);
    return true;
}

void MainWindow::deleteAllRecords()
{
    // No is the default answer.
    if (dialogs().message(CatalogText(13), Buttons::YesNoDefaultNo, Beep::Question) == Answer::Yes) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        DeleteAllRecords(*TheDataModule);
        QApplication::restoreOverrideCursor();
    }
    // Refreshed whatever the answer.
    showRecordCount();
}

void MainWindow::removeDuplicates()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int deleted = RemoveDuplicates(*TheDataModule);
    QApplication::restoreOverrideCursor();
    // Catalogue text 15 when at least one record went, 16 when none did; 3 removed gives 15.
    dialogs().message(CatalogText(deleted > 0 ? 15 : 16), Buttons::Ok, Beep::Warning);
    showRecordCount();
}

void MainWindow::showLibraryValue()
{
    const PriceSum sum = PriceSumText(*TheDataModule);
    // Invalid prices are reported first, then the sum.
    if (!sum.invalidPrices.isEmpty())
        dialogs().message(sum.invalidPrices);
    dialogs().message(CatalogText(607) + QLatin1Char(' ') + sum.text);
}

void MainWindow::showHelp()
{
    // The help page is chosen by the current language offset.
    shell().openDocument(HelpPageAddress(LanguageOffset));
}

void MainWindow::showAbout()
{
    AboutBox box(this);
    box.exec();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The close is accepted only after saveAtExit succeeds, and the program is ended explicitly
    // since the last window closing does not end it; ignoring keeps both open.
    if (saveAtExit()) {
        event->accept();
        QCoreApplication::quit();
    } else
        event->ignore();
}

bool MainWindow::saveAtExit()
{
    // The settings below are written for both Saved and Discarded, only Stay skips them.
    const Leaving leaving = saveBeforeLeaving(QStringLiteral("quit"));
    if (leaving == Leaving::Stay)
        return false;
    IniFile& settings = SettingsFile();
    settings.writeInteger(Default, QStringLiteral("Language"), LanguageOffset);
    settings.writeString(Default, QStringLiteral("Data"), DataFolder);
    // Only the file name is stored; startUp joins it with the separately stored folder.
    settings.writeString(Default, QStringLiteral("Filename"), QFileInfo(DatabasePath).fileName());
    return true;
}

MainWindow::Leaving MainWindow::saveBeforeLeaving(const QString& next)
{
    // An empty target means no file may be saved over.
    const QString target = ExitSaveTarget(runFile_, DatabasePath, DefaultDatabasePath());
    QString problem;
    if (target.isEmpty()) {
        // The message names DatabasePath when that file exists, else the default path.
        problem = QStringLiteral("%1 holds a database that Quorvel did not load in this run; it is not saved over.")
                      .arg(QFileInfo(DatabasePath).exists() ? DatabasePath : DefaultDatabasePath());
    } else if (!maySaveOver(target)) {
        problem = QStringLiteral("%1 was changed by another program after Quorvel loaded it.").arg(target);
    } else {
        problem = saveTable(target);
        if (problem.isEmpty()) {
            // Saving to a target other than DatabasePath moves the window's path and title to that
            // target.
            if (QFileInfo(target).absoluteFilePath() != QFileInfo(DatabasePath).absoluteFilePath())
                setDatabasePath(target);
            // The hold is taken again on the file just written, so a later maySaveOver compares
            // against this save.
            holdRunFile(QFileInfo(target).absoluteFilePath());
            return Leaving::Saved;
        }
    }
    // Yes with a failed or cancelled save-as asks again; No drops the records; Cancel or any other
    // answer stays.
    for (;;) {
        const QString question = QStringLiteral("%1\n\nSave the database under another name?\n"
                                                "No: %2 without saving. Cancel: return to Quorvel.")
                                     .arg(problem, next);
        switch (dialogs().message(question, Buttons::YesNoCancel, Beep::Warning)) {
        case Answer::Yes:
            if (saveAs())
                return Leaving::Saved;
            break;
        case Answer::No:
            UnsavedAbbreviations.reset(); // they came with the records now dropped
            return Leaving::Discarded;
        default:
            return Leaving::Stay;
        }
    }
}

// Another writer's change (a second computer on a shared folder, a copy over the file) is replaced only when asked.
bool MainWindow::maySaveOver(const QString& path)
{
    // An unchanged file is saved over without asking.
    if (!hold_.changedSince(path))
        return true;
    const QString question = QStringLiteral("%1 was changed by another program after Quorvel loaded it.\n\n"
                                            "Save over it with the records shown here?")
                                 .arg(path);
    // No is the default, so Enter keeps the other program's file.
    return dialogs().message(question, Buttons::YesNoDefaultNo, Beep::Warning) == Answer::Yes;
}

void MainWindow::holdRunFile(const QString& path)
{
    // The file this run loaded or saved, passed to ExitSaveTarget in saveBeforeLeaving.
    runFile_ = path;
    hold_.take(path);
}

void MainWindow::useDatabasePath(const QString& path)
{
    setDatabasePath(path);
    holdRunFile(path);
    // Written at once, not only at exit.
    SettingsFile().writeString(Default, QStringLiteral("Data"), DataFolder);
    SettingsFile().writeString(Default, QStringLiteral("Filename"), QFileInfo(DatabasePath).fileName());
}

QString MainWindow::saveTable(const QString& path)
{
    // On a first run the Quorvel folder does not exist yet; no other folder is made, so a missing drive stays missing.
    if (FolderOf(QFileInfo(path).absoluteFilePath()) == FolderOf(QFileInfo(DefaultDatabasePath()).absoluteFilePath()))
        QDir().mkpath(FolderOf(path));
    // The lock object lives until the function returns; when it is not held, its error is returned
    // and nothing is written.
    const SideFilesLock sideFiles(path);
    if (!sideFiles.held())
        return sideFiles.error();
    try {
        // A notice is shown and the save goes on; a DatabaseError stops the save with its text.
        if (const QString notice = ProtectUnreadableDatabase(path); !notice.isEmpty())
            dialogs().message(notice, Buttons::Ok, Beep::Warning);
    } catch (const DatabaseError& error) {
        return QString::fromUtf8(error.what());
    }
    // Abbreviations and, when the preamble window exists, its unsaved text are saved with the
    // records.
    const SideFileChanges changes{UnsavedAbbreviations,
                                  ThePreambleWindow ? ThePreambleWindow->unsavedText() : std::nullopt};
    const QString error = SaveDatabaseWithSideFiles(TheDataModule->table, changes, path);
    if (!error.isEmpty())
        return CatalogText(664).arg(path, error);
    // Cleared only after a successful save, so a failed one keeps the pending changes for the next
    // try.
    UnsavedAbbreviations.reset();
    if (ThePreambleWindow)
        ThePreambleWindow->markSaved();
    return {};
}
