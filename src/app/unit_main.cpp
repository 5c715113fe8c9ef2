// The main window TForm1: command bar, header, status bar, start-up, exit and the commands on the whole database.
#include "app/unit_main.h"

#include "app/About.h"
#include "app/CommandBar.h"
#include "app/Splash.h"
#include "app/Themes.h"
#include "biblio/Unit_zitiermaske.h"
#include "bibtex/DatabaseWithSideFiles.h"
#include "bibtex/Unit_preambel.h"
#include "bibtex/Unit_strings.h"
#include "editor/Unit_dyn.h"
#include "listview/Unit_sort.h"
#include "platform/CommandLine.h"
#include "platform/Dialogs.h"
#include "platform/Help.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/ProcessValues.h"
#include "platform/ScreenRules.h"
#include "platform/Settings.h"
#include "platform/Sounds.h"
#include "bibtex/BibProgress.h"
#include "store/BackgroundLoad.h"
#include "store/Catalog.h"
#include "store/DatabaseFile.h"
#include "store/DatabaseFileName.h"
#include "store/DatabaseFiles.h"
#include "store/Maintenance.h"
#include "store/Relabel.h"
#include "store/Unit3.h"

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
#include <QTimer>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

// This points to the single main window from the start of its constructor until its destructor.
// RelabelAll and other code test it for null.
TForm1* Form1 = nullptr;

namespace {

// This is the settings section for every key in this file except the one-time intro flag, which
// lives under "Intro".
const QString Default = QStringLiteral("Default");
const QString Version = QStringLiteral("7.5");
// Only the width is fixed here; FormCreate takes the height from the size hint once the texts are
// in place.
constexpr int WindowWidth = 980;
// A fixed width keeps the progress bar beside it from shifting as the record count gains or loses
// digits.
constexpr int RecordCountWidth = 200;
constexpr int HeaderLabelOffset = 30;
// "Opening %1..." in the catalogue.
constexpr int OpeningDatabaseText = 890;
// This is the polling interval TakeLaterStart uses while a database load keeps loading_ set.
constexpr int LaterStartRetryMs = 200;

// "&Help" becomes "Help", "&&" stays a single ampersand.
QString WithoutMnemonic(QString caption)
{
    // The double ampersand is parked on a control character so the removal below only drops single
    // ones: "Save && &Close" becomes "Save \x01 Close", then "Save & Close". A caption that
    // already holds \x01 would also come out with an ampersand there.
    caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    caption.remove(QLatin1Char('&'));
    return caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

QString ScreenTip(const QString& caption, const QString& hint)
{
    // Both parts are HTML-escaped because the tip is built as rich text; an ampersand or "<" in a
    // caption or hint shows literally.
    QString tip = QStringLiteral("<b>%1</b>").arg(WithoutMnemonic(caption).toHtmlEscaped());
    if (!hint.isEmpty())
        tip += QStringLiteral("<br>%1").arg(hint.toHtmlEscaped());
    return tip;
}

QString WithSeparator(const QString& folder)
{
    // A slash is added only when missing, so "C:/Data" and "C:/Data/" both give "C:/Data/" before
    // the file name is appended.
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

// A round badge with the language's letters, standing in for a flag.
QIcon LanguageIcon(const QString& letters, const QColor& colour)
{
    // Drawn at 64 px on a transparent background so the icon can be scaled down for every button
    // size, with the corners outside the circle left clear.
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.setPen(Qt::NoPen);
    // The circle is inset by 2 px on each side so its antialiased edge is not clipped at the
    // pixmap border.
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
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The page outline cuts its top-right corner from (42,4) to (54,16). The polyline below draws
    // the fold inside that cut.
    const QPolygonF page({QPointF(12, 4), QPointF(42, 4), QPointF(54, 16), QPointF(54, 60), QPointF(12, 60)});
    painter.setPen(QPen(QColor(0x60, 0x66, 0x6e), 2));
    painter.setBrush(QColor(0xf6, 0xf7, 0xf9));
    painter.drawPolygon(page);
    painter.drawPolyline(QPolygonF({QPointF(42, 4), QPointF(42, 16), QPointF(54, 16)}));
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    // The coloured band starts at x = 4 while the page starts at x = 12, so the label sticks out 8
    // px to the left of the page.
    painter.drawRoundedRect(QRectF(4, 30, 50, 22), 4, 4);
    QFont font = painter.font();
    // Four or more letters get the smaller 13 px font to fit the 50 px band; all three formats
    // used here have three letters and get 16 px.
    font.setPixelSize(letters.size() > 3 ? 13 : 16);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(4, 30, 50, 22), Qt::AlignCenter, letters);
    return QIcon(pixmap);
}

} // namespace

void RelabelAll()
{
    // Everything owned by the application is relabelled first. The main window's own texts and
    // tooltips follow, and they return early when there is no main window yet or any more.
    RelabelOwned(qApp);
    if (!Form1)
        return;
    Form1->RebuildScreenTips();
    Form1->RelabelOwnTexts();
    // The count is only refreshed while the main table is active; before a database is open there
    // is nothing to count.
    if (DataModule1 && DataModule1->Main.isActive())
        Form1->ShowRecordCount();
}

TForm1::TForm1(const QStringList& arguments, QWidget* parent) : QMainWindow(parent)
{
    // RelabelAll reaches the main window already while it is being created.
    Form1 = this;
    // The program ends only through this window's close, which saves: a box closing while this window is hidden
    // behind the editor or the list must not end it.
    QApplication::setQuitOnLastWindowClosed(false);
    // The actions must exist before the window, because the command bar places them. Connections
    // come next, and FormCreate comes last because it reads the settings into these actions and
    // widgets.
    createActions();
    buildWindow();
    connectActions();
    FormCreate(arguments);
}

TForm1::~TForm1()
{
    // Cleared so that a later RelabelAll skips the window instead of reaching a destroyed one.
    Form1 = nullptr;
}

// Every action is owned by the window and recorded in actions_, so RebuildScreenTips reaches each
// of them. The tag property is the number it turns into a hint.
QAction* TForm1::makeAction(const char* name, int tag)
{
    auto* action = new QAction(this);
    action->setObjectName(QString::fromLatin1(name));
    action->setProperty("tag", tag);
    actions_ << action;
    return action;
}

void TForm1::createActions()
{
    QStyle* look = style();
    const auto icon = [look](QStyle::StandardPixmap pixmap) { return look->standardIcon(pixmap); };
    // Each tag is read back as a catalogue hint at tag + 200; for example, EinzelnAct's 10 takes
    // its tooltip hint from entry 210. ActSplash's tag 0 gives a tooltip with its caption only.
    EinzelnAct = makeAction("EinzelnAct", 10);
    EinzelnAct->setIcon(icon(QStyle::SP_FileDialogContentsView));
    ListeAct = makeAction("ListeAct", 11);
    ListeAct->setIcon(icon(QStyle::SP_FileDialogDetailedView));
    WertBiblioAct = makeAction("WertBiblioAct", 106);
    WertBiblioAct->setIcon(icon(QStyle::SP_FileDialogInfoView));
    DeleteDuplikateAct = makeAction("DeleteDuplikateAct", 14);
    DeleteDuplikateAct->setIcon(icon(QStyle::SP_DialogResetButton));
    DeleteRecordsAct = makeAction("DeleteRecordsAct", 13);
    DeleteRecordsAct->setIcon(icon(QStyle::SP_TrashIcon));
    BibPreambleAct = makeAction("BibPreambleAct", 15);
    BibPreambleAct->setIcon(icon(QStyle::SP_FileIcon));
    BibStringsAct = makeAction("BibStringsAct", 101);
    BibStringsAct->setIcon(icon(QStyle::SP_FileDialogListView));
    BibImportAct = makeAction("BibImportAct", 4);
    BibImportAct->setIcon(icon(QStyle::SP_DialogOpenButton));
    ImportExcelAct = makeAction("ImportExcelAct", 126);
    ImportExcelAct->setIcon(icon(QStyle::SP_ArrowDown));
    BibExportAct = makeAction("BibExportAct", 5);
    BibExportAct->setIcon(icon(QStyle::SP_DialogSaveButton));
    ExportExcelAct = makeAction("ExportExcelAct", 125);
    ExportExcelAct->setIcon(icon(QStyle::SP_ArrowUp));
    ExportHTMAct = makeAction("ExportHTMAct", 36);
    ExportHTMAct->setIcon(DocumentIcon(QStringLiteral("HTM"), QColor(0xd0, 0x5a, 0x1e)));
    ExportRTFAct = makeAction("ExportRTFAct", 87);
    ExportRTFAct->setIcon(DocumentIcon(QStringLiteral("RTF"), QColor(0x2b, 0x57, 0x9a)));
    DeutschAct = makeAction("DeutschAct", 95);
    DeutschAct->setIcon(LanguageIcon(QStringLiteral("DE"), QColor(0xb0, 0x2a, 0x2a)));
    EnglischAct = makeAction("EnglischAct", 96);
    EnglischAct->setIcon(LanguageIcon(QStringLiteral("EN"), QColor(0x1f, 0x3f, 0x8a)));
    FrenchAct = makeAction("FrenchAct", 47);
    FrenchAct->setIcon(LanguageIcon(QStringLiteral("FR"), QColor(0x2b, 0x5c, 0xb8)));
    SpanischAct = makeAction("SpanischAct", 76);
    SpanischAct->setIcon(LanguageIcon(QStringLiteral("ES"), QColor(0xc8, 0x8a, 0x10)));
    ZitierWordAct = makeAction("ZitierWordAct", 81);
    ZitierWordAct->setIcon(icon(QStyle::SP_FileLinkIcon));
    LiteraturverzeichnisWordAct = makeAction("LiteraturverzeichnisWordAct", 16);
    LiteraturverzeichnisWordAct->setIcon(icon(QStyle::SP_FileDialogListView));
    LiteraturverzeichnisOOAct = makeAction("LiteraturverzeichnisOOAct", 132);
    LiteraturverzeichnisOOAct->setIcon(DocumentIcon(QStringLiteral("ODT"), QColor(0x1e, 0x8a, 0x4a)));
    ActConfirmDelete = makeAction("ActConfirmDelete", -420);
    ActSplash = makeAction("ActSplash", 0);
    ActSplash->setText(QStringLiteral("Splashscreen"));
    ActConfirmDownload = makeAction("ActConfirmDownload", 58);
    SoundsActn = makeAction("SoundsActn", 128);
    HelpAct = makeAction("HelpAct", 18);
    HelpAct->setIcon(icon(QStyle::SP_DialogHelpButton));
    AboutQuorvelAct = makeAction("AboutQuorvelAct", 19);
    AboutQuorvelAct->setIcon(icon(QStyle::SP_MessageBoxInformation));
    OpenDataBaseAct = makeAction("OpenDataBaseAct", 60);
    OpenDataBaseAct->setIcon(icon(QStyle::SP_DialogOpenButton));
    SaveDatabaseAct = makeAction("SaveDatabaseAct", 88);
    SaveDatabaseAct->setIcon(icon(QStyle::SP_DialogSaveButton));
    QvsCloseAct = makeAction("QvsCloseAct", 8);
    QvsCloseAct->setIcon(icon(QStyle::SP_DialogCloseButton));

    // The four language actions and the four option toggles are checkable. CheckLanguageAction
    // sets the language ones, and ReadToggles sets the options from the settings.
    for (QAction* toggle : {DeutschAct, EnglischAct, FrenchAct, SpanischAct, ActConfirmDelete, ActSplash,
                            ActConfirmDownload, SoundsActn})
        toggle->setCheckable(true);
}

void TForm1::connectActions()
{
    connect(EinzelnAct, &QAction::triggered, this, &TForm1::EinzelnActExecute);
    connect(ListeAct, &QAction::triggered, this, &TForm1::ListeActExecute);
    connect(WertBiblioAct, &QAction::triggered, this, &TForm1::WertBerechnen);
    connect(BibImportAct, &QAction::triggered, this, &TForm1::ImportBib);
    connect(BibExportAct, &QAction::triggered, this, &TForm1::ExportBibButtonClick);
    connect(ExportExcelAct, &QAction::triggered, this, &TForm1::Export2CSV);
    connect(ImportExcelAct, &QAction::triggered, this, &TForm1::ImportFromCSV);
    // The number passed picks one of the four bibliography outputs: 1 and 2 for the RTF and HTM
    // exports, and 0 and 3 for the two word-processor lists.
    connect(ExportRTFAct, &QAction::triggered, this, [this] { OpenBibliographyWindow(1); });
    connect(ExportHTMAct, &QAction::triggered, this, [this] { OpenBibliographyWindow(2); });
    connect(LiteraturverzeichnisWordAct, &QAction::triggered, this, [this] { OpenBibliographyWindow(0); });
    connect(LiteraturverzeichnisOOAct, &QAction::triggered, this, [this] { OpenBibliographyWindow(3); });
    // The preamble editor is a global that may not exist; without it the command does nothing.
    connect(BibPreambleAct, &QAction::triggered, this, [] {
        if (Form_preambel)
            Form_preambel->exec();
    });
    // The strings dialog lives on the stack only for its modal run and is destroyed right after.
    connect(BibStringsAct, &QAction::triggered, this, [this] { TForm_strings(this).exec(); });
    connect(ZitierWordAct, &QAction::triggered, this, [this] {
        TForm_zitiermaske form(DataModule1->Main, this);
        form.setWindowTitle(CatalogText(82));
        form.exec();
    });
    connect(DeleteDuplikateAct, &QAction::triggered, this, &TForm1::Duplikateentfernen1Click);
    connect(DeleteRecordsAct, &QAction::triggered, this, &TForm1::AlleDatenstzelschen1Click);
    connect(HelpAct, &QAction::triggered, this, &TForm1::HelpActExecute);
    connect(AboutQuorvelAct, &QAction::triggered, this, &TForm1::AboutQuorvelActExecute);
    connect(OpenDataBaseAct, &QAction::triggered, this, &TForm1::Datenbankffnen1Click);
    connect(SaveDatabaseAct, &QAction::triggered, this, &TForm1::Datenbankspeichernunter1Click);
    connect(QvsCloseAct, &QAction::triggered, this, &QWidget::close);

    // Clicking a checked language would let Qt uncheck it, but SetLanguage calls
    // CheckLanguageAction, which checks the chosen one again and clears the other three.
    const std::pair<QAction*, int> languages[] = {{DeutschAct, 0}, {EnglischAct, 1000}, {FrenchAct, 2000}, {SpanischAct, 3000}};
    for (const auto& [action, offset] : languages)
        connect(action, &QAction::triggered, this, [this, offset = offset] { SetLanguage(offset); });

    const std::pair<QAction*, QString> toggles[] = {{ActConfirmDelete, QStringLiteral("ConfirmDelete")},
                                                    {ActSplash, QStringLiteral("SplashScreen")},
                                                    {ActConfirmDownload, QStringLiteral("ConfirmAmazon")},
                                                    {SoundsActn, QStringLiteral("PlaySounds")}};
    for (const auto& [action, key] : toggles)
        connect(action, &QAction::triggered, this, [key = key](bool checked) { SettingsFile().writeBool(Default, key, checked); });
}

void TForm1::buildWindow()
{
    // The command bar has to exist before the column below adds it.
    buildCommandBar();

    auto* header = new QFrame;
    // The object name ties this frame to the gradient rule for QFrame#HeaderPanel in the
    // application style sheet, and the label's name ties it to the header text rule.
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
    // The header takes all spare height under the command bar.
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
    // The bar shows only while its value is above the minimum. Setting it back to 0 of 100, as
    // LoadDatabaseShowingProgress does at the end, hides it again.
    connect(progressBar_, &QProgressBar::valueChanged, progressBar_,
            [bar = progressBar_](int value) { bar->setVisible(value > bar->minimum()); });
    statusBar()->addWidget(recordCount_);
    statusBar()->addWidget(progressBar_, 1);
    // There is no size grip because FormCreate fixes the window size.
    statusBar()->setSizeGripEnabled(false);
}

void TForm1::buildCommandBar()
{
    commandBar_ = new CommandBar(this);
    CommandBar& bar = *commandBar_;

    QWidget* database = bar.addPage(2);
    bar.addButtons(bar.addGroup(database, 6), {{EinzelnAct, true}, {ListeAct, true}, {WertBiblioAct, false},
                                               {DeleteDuplikateAct, false}, {DeleteRecordsAct, false}});
    bar.addButtons(bar.addGroup(database, 5), {{BibPreambleAct, false}, {BibStringsAct, false}});

    QWidget* file = bar.addPage(1);
    bar.addButtons(bar.addGroup(file, 23), {{BibImportAct, true}, {ImportExcelAct, true}});
    bar.addButtons(bar.addGroup(file, 22), {{BibExportAct, true}, {ExportExcelAct, true}, {ExportHTMAct, true},
                                            {ExportRTFAct, true}});

    QWidget* language = bar.addPage(30);
    bar.addButtons(bar.addGroup(language, 3), {{DeutschAct, true}, {EnglischAct, true}, {FrenchAct, true},
                                               {SpanischAct, true}});

    QWidget* references = bar.addPage(16);
    bar.addButtons(bar.addGroup(references, 63), {{ZitierWordAct, true}, {LiteraturverzeichnisWordAct, true},
                                                  {LiteraturverzeichnisOOAct, true}});

    QWidget* options = bar.addPage(127);
    QFrame* settings = bar.addGroup(options, 0, QStringLiteral("Einstellungen"));
    styleBox_ = new QComboBox;
    styleBox_->setObjectName(QStringLiteral("StyleBox"));
    // The entries follow ThemeNames, so an entry's index equals both the stored Style value and
    // the Theme value it applies.
    styleBox_->addItems(ThemeNames());
    bar.addWidget(settings, styleBox_);
    bar.addCheckItems(settings, {ActConfirmDelete, ActSplash, ActConfirmDownload, SoundsActn});

    QWidget* help = bar.addPage(12);
    bar.addButtons(bar.addGroup(help, 17), {{HelpAct, true}, {AboutQuorvelAct, false}});
    // This runs once, after the last page has been added.
    bar.finishPages();

    auto* menu = new QMenu(this);
    // The submenu gets an icon but no caption here; it carries a tag property like the actions do.
    QMenu* databaseMenu = menu->addMenu(OpenDataBaseAct->icon(), QString());
    databaseMenu->setProperty("tag", 2);
    databaseMenu->addActions({OpenDataBaseAct, SaveDatabaseAct});
    menu->addSeparator();
    menu->addAction(QvsCloseAct);

    applicationMenu_ = new QToolButton;
    applicationMenu_->setObjectName(QStringLiteral("ApplicationMenu"));
    applicationMenu_->setMenu(menu);
    // InstantPopup opens the menu on any click, since the button has no action of its own.
    applicationMenu_->setPopupMode(QToolButton::InstantPopup);
    applicationMenu_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* quickAccess = new QToolButton;
    quickAccess->setObjectName(QStringLiteral("QuickAccess"));
    // The quick-access button shares EinzelnAct, so its icon, tooltip and trigger are the action's
    // own.
    quickAccess->setDefaultAction(EinzelnAct);
    quickAccess->setAutoRaise(true);
    auto* corner = new QWidget;
    auto* cornerLayout = new QHBoxLayout(corner);
    cornerLayout->setContentsMargins(2, 0, 8, 0);
    cornerLayout->addWidget(applicationMenu_);
    cornerLayout->addWidget(quickAccess);
    bar.setCornerWidget(corner, Qt::TopLeftCorner);

    connect(&bar, &QTabWidget::currentChanged, this, [] { PlaySoundResource(QStringLiteral("CLICK")); });
    // activated fires only on a user's choice, so the setCurrentIndex in ApplyStyle does not write
    // the setting back.
    connect(styleBox_, &QComboBox::activated, this, &TForm1::StyleBoxChanged);
}

void TForm1::FormCreate(const QStringList& arguments)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, LargeScreen stays false.
    LargeScreen = screen && IsLargeScreen(screen->size().height(), screen->logicalDotsPerInch());
    // Both markers start false. HandleCommandLine sets one of them so that the import or open uses
    // CommandLineFile instead of asking.
    ImportMarker = false;
    OpenMarker = false;
    PendingRecordNumber = 0;

    IniFile& settings = SettingsFile();
    // Both parts fall back to defaults when stored empty. Data "" with Filename "x.qvd" gives
    // QuorvelFolder() + "/" + "x.qvd".
    QString folder = settings.readString(Default, QStringLiteral("Data"), QuorvelFolder());
    QString fileName = settings.readString(Default, QStringLiteral("Filename"), DefaultDatabaseFileName());
    SetDatabasePath(WithSeparator(folder.isEmpty() ? QuorvelFolder() : folder)
                    + (fileName.isEmpty() ? DefaultDatabaseFileName() : fileName));

    // The run file is held only when the start-up load reports success; otherwise runFile_ stays
    // empty for the exit's save decision.
    if (LoadDatabaseAtStartup(*DataModule1))
        HoldRunFile(QFileInfo(DatabasePath).absoluteFilePath());
    PlaySoundResource(QStringLiteral("START"));
    // The language offset defaults to 1000 when the setting is missing.
    LanguageOffset = settings.readInteger(Default, QStringLiteral("Language"), 1000);
    // The splash returns at once and closes itself, so start-up carries on under it.
    if (settings.readBool(Default, QStringLiteral("SplashScreen"), true))
        ShowSplash(this);
    for (int list = 0; list < ValueListCount; ++list)
        DataModule1->UpdateQuelle(list);
    // The language action is checked and every text relabelled before the style is applied and the
    // window is sized, so the size hint below sees the final captions.
    CheckLanguageAction(LanguageOffset);
    RelabelAll();
    // An unknown stored style leaves the style box on no entry and falls back to the dark theme.
    ApplyStyle(settings.readInteger(Default, QStringLiteral("Style"), 0));
    ShowRecordCount();

    // The height comes from the size hint of the filled window. The move places the window's
    // centre on the centre of the primary screen's usable area.
    setFixedSize(WindowWidth, sizeHint().height());
    if (screen)
        move(screen->availableGeometry().center() - rect().center());

    // Run from the event loop: the import hands its preamble to the preamble editor, created after this window.
    QMetaObject::invokeMethod(this, [this, arguments] { HandleCommandLine(arguments); }, Qt::QueuedConnection);
    // This still runs before the queued command-line handling, so the toggles show the settings
    // before any import starts.
    ReadToggles();
}

void TForm1::HandleCommandLine(const QStringList& arguments)
{
    // Only the first argument is used; any further ones are ignored.
    if (arguments.isEmpty())
        return;
    // This is stored for ImportBib or Datenbankffnen1Click, which read it when their marker is
    // set.
    CommandLineFile = arguments.first();
    switch (ClassifyCommandLineArgument(CommandLineFile)) {
    case CommandLineRequest::ImportBibTeX:
        ImportMarker = true;
        ImportBib();
        break;
    case CommandLineRequest::OpenDatabase:
        OpenMarker = true;
        Datenbankffnen1Click();
        break;
    case CommandLineRequest::None:
        break;
    }
}

void TForm1::TakeLaterStart(const QStringList& arguments)
{
    // A file asked for while a database loads is taken up once the load is over.
    if (loading_) {
        // The arguments are copied into each retry, which repeats every 200 ms until loading_ is
        // cleared.
        QTimer::singleShot(LaterStartRetryMs, this, [this, arguments] { TakeLaterStart(arguments); });
        return;
    }
    QWidget* front = QApplication::activeModalWidget();
    // When the window is hidden and no modal box is open, the request is dropped.
    if (!front && !isVisible())
        return;
    if (!front) {
        front = this;
        // showNormal also brings a minimised window back.
        showNormal();
    }
    front->raise();
    front->activateWindow();
    // When a modal box (editor, list or dialog) is in front, it is only raised; the file is not
    // handled, because opening it there would run under that box.
    if (front == this)
        HandleCommandLine(arguments);
}

void TForm1::ReadToggles()
{
    const IniFile& settings = SettingsFile();
    // All four default to true, the same default FormCreate uses for the splash.
    ActSplash->setChecked(settings.readBool(Default, QStringLiteral("SplashScreen"), true));
    ActConfirmDownload->setChecked(settings.readBool(Default, QStringLiteral("ConfirmAmazon"), true));
    ActConfirmDelete->setChecked(settings.readBool(Default, QStringLiteral("ConfirmDelete"), true));
    SoundsActn->setChecked(settings.readBool(Default, QStringLiteral("PlaySounds"), true));
}

void TForm1::ApplyStyle(int style)
{
    // ApplyStyleSetting returns -1 for a value with no theme, which leaves the box with no entry
    // selected.
    styleBox_->setCurrentIndex(ApplyStyleSetting(style));
}

void TForm1::StyleBoxChanged(int index)
{
    ApplyStyle(index);
    // The index comes from a user's choice in the box, so it always names a theme when stored.
    SettingsFile().writeInteger(Default, QStringLiteral("Style"), index);
}

void TForm1::CheckLanguageAction(int offset)
{
    // Any offset other than the four clears all four actions.
    DeutschAct->setChecked(offset == 0);
    EnglischAct->setChecked(offset == 1000);
    FrenchAct->setChecked(offset == 2000);
    SpanischAct->setChecked(offset == 3000);
}

void TForm1::SetLanguage(int offset)
{
    CheckLanguageAction(offset);
    LanguageOffset = offset;
    // Relabelling runs after the new offset is stored.
    RelabelAll();
}

void TForm1::RebuildScreenTips()
{
    // Each tip is built from the action's current text, so this must follow the relabelling of the
    // actions, which is the order RelabelAll keeps.
    for (QAction* action : actions_) {
        const int tag = action->property("tag").toInt();
        action->setToolTip(ScreenTip(action->text(), tag == 0 ? QString() : CatalogText(tag + 200)));
    }
}

void TForm1::RelabelOwnTexts()
{
    applicationMenu_->setText(CatalogText(48));
    // For example, the header reads "<entry 582>  -  Version 7.5".
    headerLabel_->setText(CatalogText(582) + QStringLiteral("  -  Version ") + Version);
    // Access keys are reassigned because the captions just changed and their letters may clash
    // anew.
    commandBar_->assignAccessKeys();
}

void TForm1::ShowRecordCount()
{
    // During a load the table is being refilled, so the old count is left standing until the
    // load's scope guard refreshes it.
    if (loading_)
        return;
    recordCount_->setText(QString::number(DataModule1->Main.recordCount()) + QLatin1Char(' ') + CatalogText(7));
}

void TForm1::SetDatabasePath(const QString& path)
{
    // The real file, once: its lock, its side files and its save never follow a link's place.
    DatabasePath = ResolvedFilePath(path);
    // The folder comes from the path as given, not the resolved one, so the open and save dialogs
    // start in the folder the user chose.
    DataFolder = FolderOf(path);
    setWindowTitle(QStringLiteral("Quorvel - ") + QFileInfo(path).fileName());
}

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // shown_ makes FormShow run on the first show only, not each time the window comes back after
    // the editor or the list.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TForm1::FormShow()
{
    const QString intro = QStringLiteral("Intro");
    // The flag is written false before the help opens, so the intro appears once even if opening
    // help fails.
    if (!SettingsFile().readBool(intro, QStringLiteral("Show"), true))
        return;
    SettingsFile().writeBool(intro, QStringLiteral("Show"), false);
    HelpActExecute();
}

void TForm1::paintEvent(QPaintEvent* event)
{
    QMainWindow::paintEvent(event);
    // The windows open after the paint has finished, not inside it.
    if (PendingRecordNumber != 0)
        QMetaObject::invokeMethod(this, &TForm1::OpenPendingWindow, Qt::QueuedConnection);
    ShowRecordCount();
}

void TForm1::EinzelnActExecute()
{
    // The editor starts on the first record.
    DataModule1->Main.first();
    auto* editor = new TForm_dyn(*DataModule1, lesezeichen1, this);
    connect(editor, &TForm_dyn::lookupEnded, this, &TForm1::ShowRecordCount);
    // The editor gets a frame like this window's: the area it may fill is what the screen leaves inside it.
    const QSize frame = frameGeometry().size() - geometry().size();
    hide();
    editor->FitToScreen(editor->screen()->size(), editor->screen()->availableGeometry().size() - frame);
    editor->exec();
    // The editor is deleted right after its modal run. The window comes back and recounts, since
    // the editor may have added or removed records.
    delete editor;
    show();
    ShowRecordCount();
}

void TForm1::ListeActExecute()
{
    auto* list = new TForm_sort(this);
    // The list lives only for its modal run; its export request reaches ExportBib while it is
    // open.
    connect(list, &TForm_sort::exportSelection, this, &TForm1::ExportBib);
    hide();
    list->exec();
    delete list;
    show();
}

void TForm1::OpenPendingWindow()
{
    // A pending value of zero opens nothing.
    if (PendingRecordNumber > 0)
        EinzelnAct->trigger();
    else if (PendingRecordNumber < 0)
        ListeAct->trigger();
}

void TForm1::Datenbankffnen1Click()
{
    QString chosen;
    if (OpenMarker) {
        // The marker is cleared at once, so the next use of the menu asks for a file again.
        OpenMarker = false;
        chosen = CommandLineFile;
    } else {
        FileRequest request;
        request.filter = CatalogText(11);
        request.defaultExtension = QStringLiteral("qvd");
        request.folder = DataFolder;
        request.mustExist = true;
        // A cancelled dialog gives an empty string, which the check below treats like no choice.
        chosen = dialogs().openFile(request).value_or(QString());
    }
    // An empty file name covers both a cancel and a path that names only a folder.
    if (QFileInfo(chosen).fileName().isEmpty())
        return;

    Table& main = DataModule1->Main;
    // The text becomes the No choice in the question, for example "No: open refs.qvd without
    // saving."
    const Leaving leaving = SaveBeforeLeaving(QStringLiteral("open %1").arg(QFileInfo(chosen).fileName()));
    if (leaving == Leaving::Stay)
        return;
    try {
        LoadDatabaseShowingProgress(chosen);
        // The path, the held run file and the stored settings change only after a successful load;
        // a failed file never becomes the database in use.
        UseDatabasePath(QFileInfo(chosen).absoluteFilePath());
        // The side files follow the database: the preamble shown is the open database's.
        if (Form_preambel)
            Form_preambel->openDataFolder();
    } catch (const DatabaseError& error) {
        dialogs().message(CatalogText(12) + QStringLiteral("\n\n") + QString::fromUtf8(error.what()));
        try {
            // The previous database is loaded again; a second failure is swallowed below.
            LoadDatabaseShowingProgress(DatabasePath);
        } catch (const DatabaseError&) {
            // The table was left as it was, so the previous data stays in use all the same.
        }
    }
    // The index, the fields and the optional field settings are rebuilt after either outcome,
    // since the table may have changed in both.
    TDataModule1::DefinePrimaryIndex(main);
    DataModule1->init_alle_felder();
    ReconcileOptionalFieldSettings(SettingsFile(), DataModule1->BibFieldNames);
    ShowRecordCount();
}

void TForm1::LoadDatabaseShowingProgress(const QString& path)
{
    // Set first: a paint of this window shows the record count unless a load is under way.
    loading_ = true;
    const BibProgress shown = StatusAndProgress();
    shown.status(CatalogText(OpeningDatabaseText).arg(QFileInfo(path).fileName()));
    // The guard runs on a normal return and when a DatabaseError leaves for the caller's catch.
    // Either way loading_ is cleared, the progress bar is hidden and the count is shown again.
    const auto over = qScopeGuard([this, &shown] {
        loading_ = false;
        shown.progress(0, 100);
        ShowRecordCount();
    });
    LoadDatabaseInBackground(DataModule1->Main, path, [&shown](int percent) { shown.progress(percent, 100); });
}

void TForm1::Datenbankspeichernunter1Click()
{
    SaveAs();
}

bool TForm1::SaveAs()
{
    FileRequest request;
    request.filter = CatalogText(11);
    request.folder = DataFolder;
    // A cancelled dialog gives an empty name and false, leaving the path unchanged.
    const QString chosen = dialogs().saveFile(request).value_or(QString());
    if (QFileInfo(chosen).fileName().isEmpty())
        return false;
    // The path changes only once the file is written, so a failed save-as leaves the exit on the previous file.
    const QString path = QFileInfo(WithDatabaseExtension(chosen)).absoluteFilePath();
    // The extension is added first, so the name chosen and the file written agree.
    const QString error = SaveTable(path);
    if (!error.isEmpty()) {
        dialogs().message(error, Buttons::Ok, Beep::Warning);
        return false;
    }
    UseDatabasePath(path);
    return true;
}

void TForm1::AlleDatenstzelschen1Click()
{
    // The question defaults to No. The count is refreshed whatever the answer.
    if (dialogs().message(CatalogText(13), Buttons::YesNoDefaultNo, Beep::Question) == Answer::Yes) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        DeleteAllRecords(*DataModule1);
        QApplication::restoreOverrideCursor();
    }
    ShowRecordCount();
}

void TForm1::Duplikateentfernen1Click()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int deleted = RemoveDuplicates(*DataModule1);
    QApplication::restoreOverrideCursor();
    // Entry 15 is shown when at least one record was removed, and entry 16 when none was.
    dialogs().message(CatalogText(deleted > 0 ? 15 : 16), Buttons::Ok, Beep::Warning);
    ShowRecordCount();
}

void TForm1::WertBerechnen()
{
    dialogs().message(CatalogText(607) + QLatin1Char(' ') + BerechnePreissumme(*DataModule1));
}

void TForm1::HelpActExecute()
{
    shell().openDocument(HelpPageAddress(LanguageOffset));
}

void TForm1::AboutQuorvelActExecute()
{
    TAboutBox box(this);
    box.exec();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // The application has to quit here explicitly, since quitting on the last window close is
    // turned off. An ignored close keeps the window and the program running.
    if (SaveAtExit()) {
        event->accept();
        QCoreApplication::quit();
    } else
        event->ignore();
}

bool TForm1::SaveAtExit()
{
    // The settings are written after either a save or a discard; only Stay leaves them untouched.
    const Leaving leaving = SaveBeforeLeaving(QStringLiteral("quit"));
    if (leaving == Leaving::Stay)
        return false;
    IniFile& settings = SettingsFile();
    settings.writeInteger(Default, QStringLiteral("Language"), LanguageOffset);
    settings.writeString(Default, QStringLiteral("Data"), DataFolder);
    // Only the file name is stored; the folder goes in Data, and FormCreate joins them again.
    settings.writeString(Default, QStringLiteral("Filename"), QFileInfo(DatabasePath).fileName());
    return true;
}

TForm1::Leaving TForm1::SaveBeforeLeaving(const QString& next)
{
    // An empty target means there is no file this run may save over; the question below then names
    // DatabasePath when it exists, or the default path otherwise.
    const QString target = ExitSaveTarget(runFile_, DatabasePath, DefaultDatabasePath());
    QString problem;
    if (target.isEmpty()) {
        problem = QStringLiteral("%1 holds a database that Quorvel did not load in this run; it is not saved over.")
                      .arg(QFileInfo(DatabasePath).exists() ? DatabasePath : DefaultDatabasePath());
    } else if (!MaySaveOver(target)) {
        problem = QStringLiteral("%1 was changed by another program after Quorvel loaded it.").arg(target);
    } else {
        problem = SaveTable(target);
        if (problem.isEmpty()) {
            // A save to a target other than DatabasePath makes that target the database in use.
            if (QFileInfo(target).absoluteFilePath() != QFileInfo(DatabasePath).absoluteFilePath())
                SetDatabasePath(target);
            HoldRunFile(QFileInfo(target).absoluteFilePath());
            return Leaving::Saved;
        }
    }
    // The loop repeats until a save-as succeeds, the user discards or the user cancels. A
    // cancelled or failed save-as asks again.
    for (;;) {
        const QString question = QStringLiteral("%1\n\nSave the database under another name?\n"
                                                "No: %2 without saving. Cancel: return to Quorvel.").arg(problem, next);
        switch (dialogs().message(question, Buttons::YesNoCancel, Beep::Warning)) {
        case Answer::Yes:
            if (SaveAs())
                return Leaving::Saved;
            break;
        case Answer::No:
            // Discarding drops the unsaved abbreviations as well.
            UnsavedAbbreviations.reset(); // they came with the records now dropped
            return Leaving::Discarded;
        default:
            return Leaving::Stay;
        }
    }
}

// Another writer's change (a second computer on a shared folder, a copy over the file) is replaced only when asked.
bool TForm1::MaySaveOver(const QString& path)
{
    // With no change by another writer since it was held, the file is saved over without asking.
    if (!hold_.changedSince(path))
        return true;
    const QString question = QStringLiteral("%1 was changed by another program after Quorvel loaded it.\n\n"
                                            "Save over it with the records shown here?").arg(path);
    // The question defaults to No, so a stray Enter keeps the other program's version.
    return dialogs().message(question, Buttons::YesNoDefaultNo, Beep::Warning) == Answer::Yes;
}

void TForm1::HoldRunFile(const QString& path)
{
    runFile_ = path;
    // runFile_ and hold_ are always updated together, so the exit saves to the file held in this
    // run.
    hold_.take(path);
}

void TForm1::UseDatabasePath(const QString& path)
{
    SetDatabasePath(path);
    HoldRunFile(path);
    // The choice is written at once, not only at exit.
    SettingsFile().writeString(Default, QStringLiteral("Data"), DataFolder);
    SettingsFile().writeString(Default, QStringLiteral("Filename"), QFileInfo(DatabasePath).fileName());
}

QString TForm1::SaveTable(const QString& path)
{
    // On a first run the Quorvel folder does not exist yet; no other folder is made, so a missing drive stays missing.
    if (FolderOf(QFileInfo(path).absoluteFilePath()) == FolderOf(QFileInfo(DefaultDatabasePath()).absoluteFilePath()))
        QDir().mkpath(FolderOf(path));
    const SideFilesLock sideFiles(path);
    // The side-file lock's error is returned as the message when the lock is not held.
    if (!sideFiles.held())
        return sideFiles.error();
    try {
        ProtectUnreadableDatabase(path);
    } catch (const DatabaseError& error) {
        return QString::fromUtf8(error.what());
    }
    // Without a preamble window there is no preamble change to write.
    const SideFileChanges changes{UnsavedAbbreviations, Form_preambel ? Form_preambel->unsavedText() : std::nullopt};
    const QString error = SaveDatabaseWithSideFiles(DataModule1->Main, changes, path);
    if (!error.isEmpty())
        return QStringLiteral("Cannot save %1 with its side files: %2").arg(path, error);
    // The pending changes are cleared only after a successful save, so a failed one keeps them for
    // the next attempt.
    UnsavedAbbreviations.reset();
    if (Form_preambel)
        Form_preambel->markSaved();
    return {};
}
