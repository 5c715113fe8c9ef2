// The record editor TForm_dyn: one reference at a time, its field panel built for the record's entry type.
#include "editor/Unit_dyn.h"

#include "bibtex/Strings.h"
#include "bibtex/Unit_strings.h"
#include "biblio/RichTextEdit.h"
#include "biblio/WordProcessorLink.h"
#include "dbctrls/TDBComboBox.h"
#include "dbctrls/TDBDateEdit.h"
#include "dbctrls/TDBEdit.h"
#include "dbctrls/TDBMemo.h"
#include "dbctrls/TDBRadioGroup.h"
#include "editor/CaptionFit.h"
#include "editor/CitationHandOff.h"
#include "editor/EditorRules.h"
#include "editor/EnterClicks.h"
#include "editor/KeyRename.h"
#include "editor/ToolIcons.h"
#include "editor/UrlOpening.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/ProcessValues.h"
#include "platform/ScreenRules.h"
#include "platform/Sounds.h"
#include "store/Catalog.h"
#include "store/Relabel.h"
#include "store/Unit3.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QTextEdit>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The tags of the popup menu's actions are their catalog numbers minus this base.
constexpr int CaptionBase = 500;
// The least width that the Abstract, More and Optional pages ask for before any scaling.
constexpr int PageWidth = 590;

// The indices of the four pages in the navigation pane, in the order buildPages adds them.
enum Page { General, Abstract, More, Optional };

void Place(QWidget* widget, int x, int y, int w, int h) { widget->setGeometry(x, y, w, h); }

} // namespace

// The pages and the bottom bar are built before FormCreate fills their captions, and before the
// layout that stacks them.
TForm_dyn::TForm_dyn(TDataModule1& module, Bookmark& returnPoint, QWidget* owner)
    : QDialog(owner)
    , module_(module)
    , main_(module.Main)
    , returnPoint_(returnPoint)
    , metrics_(LayoutMetricsFor(LargeScreen))
{
    setObjectName(QStringLiteral("Form_dyn"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(614, 743);
    setAcceptDrops(true);
    buildPopupMenu();
    buildCompletion();
    buildPages();
    buildBottomBar();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The pages take all the extra height, while the bottom bar keeps its fixed height.
    column->addWidget(JvNavigationPane1, 1);
    column->addWidget(Panel4);
    FormCreate();
    // Files dropped anywhere on the window reach the window itself.
    for (QWidget* child : findChildren<QWidget*>())
        child->setAcceptDrops(false);
    // The filter is application-wide. eventFilter sees the events of every widget but acts only on
    // those that ownsWidget counts as this window's, apart from the focus events of RichEdit1 and
    // CbKreuzRef.
    qApp->installEventFilter(this);
    // On every focus change this notes whether the focus is in the field panel, which decides the
    // popup menu's extra entries, and remembers the last field typed in. For the panel's edits and
    // the keyword edit it also runs EnterAutoVervoll.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        inPanel_ = now && Panel1->isAncestorOf(now);
        rememberTyping(now);
        if (auto* edit = qobject_cast<TDBEdit*>(now); edit && (edit->parentWidget() == Panel1 || edit == DBEdit13))
            EnterAutoVervoll(edit);
    });
}

TForm_dyn::~TForm_dyn()
{
    // The filter belongs to the whole application, so it has to be removed together with the
    // window.
    qApp->removeEventFilter(this);
    // The focus moves while the child widgets go; the window is no longer a TForm_dyn by then.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

// ---- building the window

void TForm_dyn::FormCreate()
{
    PlaySoundResource(QStringLiteral("OPEN"));
    // PickedAbbreviation carries a chosen abbreviation into the field after the picker or the F4
    // lookup, and it starts empty.
    PickedAbbreviation.clear();
    RelabelOwned(this);
    // Entry types that have a catalog number take their caption in the program's language, and the
    // others keep their fixed caption.
    for (int i = 0; i < EntryTypeCount; ++i)
        DBRadioGroup1->item(i)->setText(EntryTypes[i].captionId ? CatalogText(EntryTypes[i].captionId)
                                                                : QString::fromLatin1(EntryTypes[i].caption));
    // Each status value pairs with a caption numbered from FirstStatusCaption on, in the same
    // order.
    const QStringList status = StatusValues();
    for (int i = 0; i < status.size(); ++i)
        DBRadioGroupStatus->addItem(CatalogText(FirstStatusCaption + i), status[i]);
    JvNavigationPane1->setItemText(General, CatalogText(611));
    JvNavigationPane1->setItemText(Abstract, CatalogText(612));
    JvNavigationPane1->setItemText(More, CatalogText(613));
    JvNavigationPane1->setItemText(Optional, CatalogText(624));
    JvNavigationPane1->setItemToolTip(Optional, CatalogText(71));
    arrangeCaptions();
    applyTheme();
    OptFelderZeigen();
    // The change signal is connected only after General is chosen, so this setCurrentIndex runs no
    // JvNavigationPane1Change with its click sound and record loading.
    JvNavigationPane1->setCurrentIndex(General);
    connect(JvNavigationPane1, &QToolBox::currentChanged, this, &TForm_dyn::JvNavigationPane1Change);
}

// The pages' background runs from a lighter to a darker shade of the theme's window colour (the theme
// chosen by the setting Style is applied to the whole program at start), so captions keep their contrast.
void TForm_dyn::applyTheme()
{
    // A lightness below 128 counts as a dark theme, which gets the stronger shading from
    // lighter(115) to darker(115). A light theme gets the milder lighter(104) to darker(108).
    const QColor window = palette().color(QPalette::Window);
    const bool dark = window.lightness() < 128;
    for (QWidget* page : pages()) {
        QLinearGradient gradient(0, 0, 0, 700);
        gradient.setColorAt(0, dark ? window.lighter(115) : window.lighter(104));
        gradient.setColorAt(1, dark ? window.darker(115) : window.darker(108));
        QPalette colours = page->palette();
        colours.setBrush(QPalette::Window, gradient);
        page->setPalette(colours);
        // Without autofill the page would not paint the gradient brush set in its palette.
        page->setAutoFillBackground(true);
    }
}

// The four pages in pane order, for the loops that theme, scale and measure them.
QList<QWidget*> TForm_dyn::pages() const { return {JvNavPanelPage1, JvNavPanelPage2, JvNavPanelPage3, JvNavPanelPage4}; }

// Every bound edit made here shares the main data source and refuses drops, so that drops reach
// the window. On a right click it opens PopupMenu1, after PopupMenu1Popup has added or removed the
// field panel's extra entries.
TDBEdit* TForm_dyn::boundEdit(QWidget* parent, const QString& field)
{
    auto* edit = new TDBEdit(parent);
    edit->setDataSource(&module_.DataSourceMain);
    edit->setDataField(field);
    edit->setAcceptDrops(false);
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(edit, &QWidget::customContextMenuRequested, this, [this, edit](const QPoint& at) {
        PopupMenu1Popup();
        PopupMenu1->exec(edit->mapToGlobal(at));
    });
    return edit;
}

// The caption's catalog number is kept as the label's tag property, and the label gets no text
// here.
QLabel* TForm_dyn::fixedLabel(QWidget* parent, int tag)
{
    auto* label = new QLabel(parent);
    label->setProperty("tag", tag);
    return label;
}

// The hint is a catalog number, shown as the button's tool tip.
QToolButton* TForm_dyn::toolButton(QWidget* parent, const QString& name, int hint)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(CatalogText(hint));
    button->setAutoRaise(true);
    return button;
}

void TForm_dyn::buildPages()
{
    // The pages are created without a parent, and addItem places them in the tool box.
    JvNavigationPane1 = new QToolBox(this);
    JvNavigationPane1->setObjectName(QStringLiteral("JvNavigationPane1"));
    JvNavPanelPage1 = new QWidget;
    JvNavPanelPage2 = new QWidget;
    JvNavPanelPage3 = new QWidget;
    JvNavPanelPage4 = new QWidget;
    JvNavPanelPage1->setObjectName(QStringLiteral("JvNavPanelPage1"));
    JvNavPanelPage2->setObjectName(QStringLiteral("JvNavPanelPage2"));
    JvNavPanelPage3->setObjectName(QStringLiteral("JvNavPanelPage3"));
    JvNavPanelPage4->setObjectName(QStringLiteral("JvNavPanelPage4"));
    buildGeneralPage();
    buildAbstractPage();
    buildMorePage();
    buildOptionalPage();
    for (QWidget* page : {JvNavPanelPage1, JvNavPanelPage2, JvNavPanelPage3, JvNavPanelPage4})
        JvNavigationPane1->addItem(page, QString());
}

void TForm_dyn::buildGeneralPage()
{
    QWidget* p = JvNavPanelPage1;
    // Room for eleven rows of the field panel plus 5 above and 4 below: with a rowHeight of 24
    // this gives 273.
    const int panelHeight = 5 + 11 * metrics_.rowHeight + 4;
    const int right = metrics_.x0() + metrics_.editWidth; // the fixed rows end where the field panel's edits end
    Label1 = fixedLabel(p, 26);
    Place(Label1, 5, 8, 85, 22);
    EditKuerzel = boundEdit(p, QStringLiteral("Kuerzel"));
    EditKuerzel->setObjectName(QStringLiteral("EditKuerzel"));
    // The key starts disabled, and enableKeyForEmptyKey and the navigator's insert decide later
    // whether it may be typed.
    EditKuerzel->setEnabled(false);
    Place(EditKuerzel, 90, 8, 220, 22);
    BtEditKuerzel = toolButton(p, QStringLiteral("BtEditKuerzel"), 67);
    BtEditKuerzel->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    Place(BtEditKuerzel, 314, 8, 24, 22);
    connect(BtEditKuerzel, &QToolButton::clicked, this, &TForm_dyn::EditKuerzelClick);
    Label6 = fixedLabel(p, 28);
    Label6->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The year row ends at right: the edit takes the last 70, and its caption is 60 wide and ends
    // 6 before the edit.
    Place(Label6, right - 136, 8, 60, 22);
    EditJahr = boundEdit(p, QStringLiteral("Jahr"));
    EditJahr->setObjectName(QStringLiteral("EditJahr"));
    Place(EditJahr, right - 70, 8, 70, 22);

    // The entry type group is bound to Typ, and each change of it rebuilds the field panel through
    // DBRadioGroup1Change.
    DBRadioGroup1 = new TDBRadioGroup(p);
    DBRadioGroup1->setObjectName(QStringLiteral("DBRadioGroup1"));
    DBRadioGroup1->setColumns(4);
    for (const EntryType& type : EntryTypes)
        DBRadioGroup1->addItem(QString::fromLatin1(type.caption), QString::fromLatin1(type.value));
    DBRadioGroup1->setDataSource(&module_.DataSourceMain);
    DBRadioGroup1->setDataField(QStringLiteral("Typ"));
    Place(DBRadioGroup1, 5, 36, right - 5, 108);
    connect(DBRadioGroup1, &TDBRadioGroup::changed, this, &TForm_dyn::DBRadioGroup1Change);

    Label5 = fixedLabel(p, 27);
    Place(Label5, 5, 150, 85, 22);
    EditNotiz = boundEdit(p, QStringLiteral("Notiz"));
    EditNotiz->setObjectName(QStringLiteral("EditNotiz"));
    Place(EditNotiz, 90, 150, 200, 22);
    Label14 = fixedLabel(p, 29);
    Place(Label14, 300, 150, 40, 22);
    EditAblagecode = boundEdit(p, QStringLiteral("Ablagecode"));
    EditAblagecode->setObjectName(QStringLiteral("EditAblagecode"));
    // The language box takes right - 130 to right and the filing code right - 240 to right - 140.
    // arrangeCaptions then places Label14 before the code and shortens EditNotiz to fit.
    Place(EditAblagecode, right - 240, 150, 100, 22);
    SprachBox = new TDBComboBox(p);
    SprachBox->setObjectName(QStringLiteral("SprachBox"));
    SprachBox->addItems(LanguageEntries());
    SprachBox->setDataSource(&module_.DataSourceMain);
    SprachBox->setDataField(QStringLiteral("Sprache"));
    SprachBox->setToolTip(CatalogText(503));
    Place(SprachBox, right - 130, 150, 130, 22);

    Panel1 = new QWidget(p);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // The field panel starts empty. DBRadioGroup1Change fills it for the record's entry type on
    // the first show and on every change of type.
    Place(Panel1, 0, 178, metrics_.x0() + metrics_.editWidth + 10, panelHeight);

    // The rows below the field panel follow its height, 4 below it.
    int y = 178 + panelHeight + 4;
    Label12 = new QLabel(p);
    // The caption is aligned to the top and sits 3 lower than the 54-high memo, so it stands
    // beside the memo's first line.
    Label12->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Place(Label12, 5, y + 3, 85, 22);
    DBMemo1 = new TDBMemo(p);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->setDataSource(&module_.DataSourceMain);
    DBMemo1->setDataField(QStringLiteral("Anmerkung"));
    DBMemo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    DBMemo1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The memo gets the same popup menu as the bound edits, refreshed by PopupMenu1Popup before it
    // opens.
    connect(DBMemo1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        PopupMenu1Popup();
        PopupMenu1->exec(DBMemo1->mapToGlobal(at));
    });
    Place(DBMemo1, 90, y, metrics_.editWidth, 54);
    y += 60;
    URL = fixedLabel(p, 33);
    URL->setObjectName(QStringLiteral("URL"));
    Place(URL, 5, y, 85, 22);
    EditUrl = boundEdit(p, QStringLiteral("URL"));
    EditUrl->setObjectName(QStringLiteral("EditUrl"));
    // The URL edit looks like a link, and a left-button release on it opens the URL through
    // eventFilter and EditUrlClick.
    EditUrl->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    EditUrl->setCursor(Qt::PointingHandCursor);
    Place(EditUrl, 90, y, metrics_.editWidth - 30, 22);
    BtEditURL = toolButton(p, QStringLiteral("BtEditURL"), 605);
    BtEditURL->setIcon(style()->standardIcon(QStyle::SP_DirLinkIcon));
    // The edit stops 30 short of the full edit width, and the button fills 24 of that gap, 4 after
    // the edit.
    Place(BtEditURL, 90 + metrics_.editWidth - 26, y, 24, 22);

    y += 30;
    // The row is split into three equal groups. With right at 580, groupStep is 195: each label is
    // 40 wide, each edit 115 wide from x + 42, and each button starts at x + 159.
    const int groupStep = (right + 7) / 3;
    const auto lookupGroup = [&](int group, QLabel*& label, const QString& text, TDBEdit*& edit, const QString& field,
                                 QToolButton*& button) {
        const int x = 5 + group * groupStep;
        const int editWidth = groupStep - 80;
        label = new QLabel(text, p);
        label->setObjectName(QStringLiteral("Label") + field);
        Place(label, x, y, 40, 22);
        edit = boundEdit(p, field);
        edit->setObjectName(QStringLiteral("Edit") + field);
        edit->setToolTip(CatalogText(25));
        Place(edit, x + 42, y, editWidth, 22);
        button = toolButton(p, QStringLiteral("Bt") + field, 30);
        button->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
        Place(button, x + 44 + editWidth, y, 24, 22);
    };
    lookupGroup(0, LabelEAN, QStringLiteral("EAN"), EditEAN, QStringLiteral("EAN"), BtEAN);
    lookupGroup(1, LabelISBN, CatalogText(59), EditISBN, QStringLiteral("ISBN"), BtISBN);
    lookupGroup(2, LabelISSN, CatalogText(60), EditISSN, QStringLiteral("ISSN"), BtISSN);
    connect(BtEAN, &QToolButton::clicked, this, &TForm_dyn::LookUpEANClick);
    connect(BtISBN, &QToolButton::clicked, this, &TForm_dyn::LookUpISBNClick);
    connect(BtISSN, &QToolButton::clicked, this, &TForm_dyn::LookUpISSNClick);
    // Enter in a number's edit runs its lookup when its button may.
    new EnterClicks(EditEAN, BtEAN);
    new EnterClicks(EditISBN, BtISBN);
    new EnterClicks(EditISSN, BtISSN);

    y += 34;
    BtLyX = toolButton(p, QStringLiteral("BtLyX"), 94);
    BtLyX->setText(QStringLiteral("LyX"));
    BtClipBoard = toolButton(p, QStringLiteral("BtClipBoard"), 69);
    BtClipBoard->setText(QStringLiteral("\\cite"));
    BtWord = toolButton(p, QStringLiteral("BtWord"), 68);
    BtWord->setText(QStringLiteral("Word"));
    BtOO = toolButton(p, QStringLiteral("BtOO"), 79);
    BtOO->setText(QStringLiteral("Writer"));
    connect(BtLyX, &QToolButton::clicked, this, &TForm_dyn::BtLyXClick);
    connect(BtClipBoard, &QToolButton::clicked, this, &TForm_dyn::AlsTeXKopieren);
    // The word processors' buttons work where the program has installed its office link.
    for (QToolButton* wordProcessor : {BtWord, BtOO})
        wordProcessor->setEnabled(WordProcessorLink() != nullptr);
    connect(BtWord, &QToolButton::clicked, this, &TForm_dyn::ToWord);
    connect(BtOO, &QToolButton::clicked, this, &TForm_dyn::ToOO);
    int x = 90;
    // The four hand-off buttons stand 70 apart from x 90, at 90, 160, 230 and 300.
    for (QToolButton* handOff : {BtLyX, BtClipBoard, BtWord, BtOO}) {
        Place(handOff, x, y, 64, 26);
        x += 70;
    }
    BtListenansicht = toolButton(p, QStringLiteral("BtListenansicht"), 521);
    BtListenansicht->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
    BtListenansicht->setText(CatalogText(521));
    BtListenansicht->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The list view button ends at right, and arrangeCaptions widens it to the left when its text
    // needs more room.
    Place(BtListenansicht, right - 110, y, 110, 26);
    connect(BtListenansicht, &QToolButton::clicked, this, &TForm_dyn::Listenansicht);
    // The page asks for the field panel's width plus 5 more and for the height down to the last
    // row plus 8.
    p->setMinimumSize(metrics_.x0() + metrics_.editWidth + 15, y + 26 + 8);
}

void TForm_dyn::buildAbstractPage()
{
    QWidget* p = JvNavPanelPage2;
    // This page, and the two built after it, ask for at least PageWidth x 470 before any scaling.
    p->setMinimumSize(PageWidth, 470);
    Label24 = fixedLabel(p, 114);
    Place(Label24, 5, 8, 85, 22);
    DBEdit13 = boundEdit(p, QStringLiteral("Schlagworte"));
    DBEdit13->setObjectName(QStringLiteral("DBEdit13"));
    Place(DBEdit13, 90, 8, 480, 22);
    Label_Abstract = fixedLabel(p, 112);
    Place(Label_Abstract, 5, 38, 480, 22);
    RichEdit1 = new QTextEdit(p);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A large screen gets a point size for the abstract's font, and other screens an 11-pixel
    // size.
    QFont font(QStringLiteral("Arial"));
    if (LargeScreen)
        font.setPointSize(10);
    else
        font.setPixelSize(11);
    RichEdit1->setFont(font);
    Place(RichEdit1, 5, 62, 575, 340);
    // When the abstract loses the focus, eventFilter writes it back into the record through
    // RichEdit1Exit.
    RichEdit1->installEventFilter(this);
    buildAbstractToolBar();
}

void TForm_dyn::buildAbstractToolBar()
{
    // The tool bar sits in no layout, and placeToolBar centres it below the abstract.
    ToolBar1 = new QToolBar(JvNavPanelPage2);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setIconSize(QSize(20, 20));
    struct Button { const char* name; ToolPicture picture; int text; };
    // Each entry gives the action's object name, its picture and the catalog number of its text,
    // in display order.
    static const Button buttons[] = {
        {"BtSchrift", ToolPicture::Font, 680},        {"BtFett", ToolPicture::Bold, 570},
        {"BtUnterstreichen", ToolPicture::Underline, 572}, {"BtKursiv", ToolPicture::Italic, 571},
        {"BtAlLeft", ToolPicture::AlignLeft, 681},    {"BtAlCenter", ToolPicture::AlignCenter, 682},
        {"BtAlignRt", ToolPicture::AlignRight, 683},  {"BtPaste", ToolPicture::Paste, 630},
        {"BtCopy", ToolPicture::Copy, 507},           {"BtCut", ToolPicture::Cut, 629}};
    // The icons are drawn in the palette's button text colour as ink.
    const QColor ink = palette().color(QPalette::ButtonText);
    for (const Button& button : buttons) {
        // The access-key ampersand is removed, because the text is used as a plain tool tip.
        const QString text = QString(CatalogText(button.text)).remove(QLatin1Char('&'));
        QAction* action = ToolBar1->addAction(ToolIcon(button.picture, ink, 20), text);
        action->setObjectName(QString::fromLatin1(button.name));
        action->setToolTip(text);
        // A separator follows Italic and AlignRight, which groups text style, alignment and
        // clipboard.
        if (button.picture == ToolPicture::Italic || button.picture == ToolPicture::AlignRight)
            ToolBar1->addSeparator();
    }
    // This connects the action found by its object name, so the names here must match those in the
    // table above.
    const auto on = [this](const char* name, auto handler) {
        connect(ToolBar1->findChild<QAction*>(QString::fromLatin1(name)), &QAction::triggered, this, handler);
    };
    on("BtSchrift", &TForm_dyn::Schrift);
    on("BtFett", &TForm_dyn::Fett);
    on("BtUnterstreichen", &TForm_dyn::Unterstreichen);
    on("BtKursiv", &TForm_dyn::Kursiv);
    on("BtAlLeft", [this] { alignAbstract(Qt::AlignLeft); });
    on("BtAlCenter", [this] { alignAbstract(Qt::AlignHCenter); });
    on("BtAlignRt", [this] { alignAbstract(Qt::AlignRight); });
    on("BtPaste", &TForm_dyn::Einfgen1Click);
    on("BtCopy", &TForm_dyn::Kopieren1Click);
    on("BtCut", &TForm_dyn::Ausschneiden1Click);
}

void TForm_dyn::buildMorePage()
{
    QWidget* p = JvNavPanelPage3;
    p->setMinimumSize(PageWidth, 470);
    // A grid, so the caption column is as wide as the longest caption of the language.
    auto* grid = new QGridLayout(p);
    grid->setContentsMargins(8, 4, 14, 4);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(4);
    grid->setColumnStretch(1, 1);
    int row = 0;
    // Each call adds a caption and its control as one grid row. With a minimum width, the control
    // keeps that width at the left instead of spanning the column.
    const auto addRow = [&](QLabel* label, QWidget* field, int minimumWidth = 0) {
        if (label)
            grid->addWidget(label, row, 0);
        if (minimumWidth > 0) {
            field->setMinimumWidth(minimumWidth);
            grid->addWidget(field, row, 1, Qt::AlignLeft);
        } else {
            grid->addWidget(field, row, 1);
        }
        ++row;
    };
    // A bold heading spans both columns of the first row.
    grid->addWidget(new QLabel(QStringLiteral("<b>JuraBib</b>"), p), row++, 0, 1, 2);
    struct Row { const char* field; int text; };
    // Each row pairs a field name with its caption number, and the edit's object name is DBEdit
    // followed by the field name.
    static const Row rows[] = {{"Kurzautor", 54}, {"Kurztitel", 55}, {"Titelzusatz", 57}, {"Buchtitelzusatz", 64},
                               {"SAusgabe", 63}, {"Textausgabe", 62}, {"Wiezitiert", 58}};
    for (const Row& text : rows) {
        TDBEdit* edit = boundEdit(p, QString::fromLatin1(text.field));
        edit->setObjectName(QStringLiteral("DBEdit") + QString::fromLatin1(text.field));
        addRow(new QLabel(CatalogText(text.text), p), edit);
    }
    CbGender = new QComboBox(p);
    CbGender->setObjectName(QStringLiteral("CbGender"));
    CbGender->addItems(GenderCaptions());
    // No gender is shown until showSelectorsOfRecord sets it from the record.
    CbGender->setCurrentIndex(-1);
    CbGender->setToolTip(QStringLiteral("JuraBib 'Gender'"));
    // It connects to activated and not to a change of index, so only a choice by the user writes
    // Geschlecht, never the setting done by showSelectorsOfRecord.
    connect(CbGender, &QComboBox::activated, this, &TForm_dyn::CbGenderChange);
    addRow(new QLabel(CatalogText(56), p), CbGender, 160);
    grid->setRowMinimumHeight(row++, 6);

    Label_Kreuzreferenz = fixedLabel(p, 35);
    CbKreuzRef = new QComboBox(p);
    CbKreuzRef->setObjectName(QStringLiteral("CbKreuzRef"));
    CbKreuzRef->setEditable(true);
    // Typed text never becomes an item, because CbKreuzRefEnter refills the list from the records'
    // keys.
    CbKreuzRef->setInsertPolicy(QComboBox::NoInsert);
    // Its focus-in reaches eventFilter, which rebuilds the key list through CbKreuzRefEnter.
    CbKreuzRef->installEventFilter(this);
    connect(CbKreuzRef, &QComboBox::activated, this, &TForm_dyn::CbKreuzRefChange);
    addRow(Label_Kreuzreferenz, CbKreuzRef, 250);
    EditModDatum = new TDBDateEdit(p);
    EditModDatum->setObjectName(QStringLiteral("EditModDatum"));
    // Datum is shown here but cannot be edited.
    EditModDatum->setReadOnlyDate(true);
    EditModDatum->setDataSource(&module_.DataSourceMain);
    EditModDatum->setDataField(QStringLiteral("Datum"));
    addRow(fixedLabel(p, 24), EditModDatum, 110);
    DBRadioGroupStatus = new TDBRadioGroup(p);
    DBRadioGroupStatus->setObjectName(QStringLiteral("DBRadioGroupStatus"));
    DBRadioGroupStatus->setColumns(4);
    DBRadioGroupStatus->setDataSource(&module_.DataSourceMain);
    DBRadioGroupStatus->setDataField(QStringLiteral("Erworben"));
    // The status group is connected to DBRadioGroup1Change as well, so a status change also
    // rebuilds the field panel.
    connect(DBRadioGroupStatus, &TDBRadioGroup::changed, this, &TForm_dyn::DBRadioGroup1Change);
    addRow(fixedLabel(p, 139), DBRadioGroupStatus);

    Label25 = fixedLabel(p, 445);
    // Label25 takes the purchase row's caption cell but stays hidden.
    Label25->hide();
    EditErwerbsDatum = new TDBDateEdit(p);
    EditErwerbsDatum->setObjectName(QStringLiteral("EditErwerbsDatum"));
    EditErwerbsDatum->setDataSource(&module_.DataSourceMain);
    EditErwerbsDatum->setDataField(QStringLiteral("Erwerbsdatum"));
    EditErwerbsDatum->setMinimumWidth(110);
    Label11 = fixedLabel(p, 108);
    DBEdit12 = boundEdit(p, QStringLiteral("Preis"));
    DBEdit12->setObjectName(QStringLiteral("DBEdit12"));
    DBEdit12->setMinimumWidth(80);
    // The purchase date, the price caption and the price share one row of the field column, pushed
    // to the left by the stretch.
    auto* purchase = new QHBoxLayout;
    purchase->setSpacing(10);
    purchase->addWidget(EditErwerbsDatum);
    purchase->addSpacing(10);
    purchase->addWidget(Label11);
    purchase->addWidget(DBEdit12);
    purchase->addStretch(1);
    grid->addWidget(Label25, row, 0);
    grid->addLayout(purchase, row++, 1);

    CoverImage = new QLabel(p);
    CoverImage->setObjectName(QStringLiteral("CoverImage"));
    CoverImage->setFrameShape(QFrame::StyledPanel);
    CoverImage->setToolTip(CatalogText(36));
    CoverImage->setFixedSize(120, 160);
    grid->addWidget(CoverImage, row, 1, Qt::AlignLeft | Qt::AlignTop);
    // The cover row takes the page's spare height.
    grid->setRowStretch(row, 1);
    CoverLabel = new QLabel(CoverImage);
    CoverLabel->setObjectName(QStringLiteral("CoverLabel"));
    auto* overPicture = new QVBoxLayout(CoverImage); // the caption covers the picture at every scale
    overPicture->setContentsMargins(2, 2, 2, 2);
    overPicture->addWidget(CoverLabel);
    CoverLabel->setWordWrap(true);
    CoverLabel->setAlignment(Qt::AlignCenter);
    CoverLabel->setCursor(Qt::PointingHandCursor);
    CoverLabel->setToolTip(CatalogText(36));
}

void TForm_dyn::buildOptionalPage()
{
    QWidget* p = JvNavPanelPage4;
    p->setMinimumSize(PageWidth, 470);
    // More rows than the page holds scroll.
    auto* rows = new QScrollArea(p);
    rows->setObjectName(QStringLiteral("ScrollOptional"));
    rows->setFrameShape(QFrame::NoFrame);
    // The panel keeps its own size instead of following the area, and the area scrolls over it.
    rows->setWidgetResizable(false);
    Place(rows, 0, 0, PageWidth, 440);
    Panel_Optional = new QWidget;
    Panel_Optional->setObjectName(QStringLiteral("Panel_Optional"));
    Panel_Optional->resize(PageWidth - 20, 440);
    rows->setWidget(Panel_Optional);
    JvTransparentButton1 = toolButton(p, QStringLiteral("JvTransparentButton1"), 101);
    JvTransparentButton1->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    JvTransparentButton2 = toolButton(p, QStringLiteral("JvTransparentButton2"), 102);
    JvTransparentButton2->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    connect(JvTransparentButton1, &QToolButton::clicked, this, &TForm_dyn::NeuesFeld);
    connect(JvTransparentButton2, &QToolButton::clicked, this, &TForm_dyn::OptFelderDelete);
    // The add and delete buttons sit below the scroll area, at the page's right.
    Place(JvTransparentButton1, 500, 444, 30, 26);
    Place(JvTransparentButton2, 540, 444, 30, 26);
}

void TForm_dyn::buildBottomBar()
{
    Panel4 = new QWidget(this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    // A fixed height also sets the minimum, and ScaleBy reads that minimum back to scale the bar.
    Panel4->setFixedHeight(43);
    auto* row = new QHBoxLayout(Panel4);
    row->setContentsMargins(6, 4, 6, 4);
    DBNavigator1 = new TDBNavigator(Panel4);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    DBNavigator1->setDataSource(&module_.DataSourceMain);
    // The navigator calls these function members around each button's action: BeforeAction before
    // it, Click after it.
    DBNavigator1->BeforeAction = [this](NavigateBtn button) { DBNavigator1BeforeAction(button); };
    DBNavigator1->Click = [this](NavigateBtn button) { DBNavigator1Click(button); };
    connect(DBNavigator1, &TDBNavigator::entered, this, &TForm_dyn::DBNavigator1Enter);
    EditRecNumbers = new QLineEdit(Panel4);
    EditRecNumbers->setObjectName(QStringLiteral("EditRecNumbers"));
    // The record counter is read-only, and showRecordCounter fills it.
    EditRecNumbers->setReadOnly(true);
    EditRecNumbers->setAlignment(Qt::AlignCenter);
    EditRecNumbers->setToolTip(CatalogText(234));
    EditRecNumbers->setFixedWidth(80);
    EditSuche = new QLineEdit(Panel4);
    EditSuche->setObjectName(QStringLiteral("EditSuche"));
    EditSuche->setToolTip(CatalogText(42));
    CheckBoxGanzeWoerter = new QCheckBox(Panel4);
    CheckBoxGanzeWoerter->setObjectName(QStringLiteral("CheckBoxGanzeWoerter"));
    // Whole words start checked.
    CheckBoxGanzeWoerter->setChecked(true);
    CheckBoxGanzeWoerter->setToolTip(CatalogText(32));
    JvTransparentButton7 = toolButton(Panel4, QStringLiteral("JvTransparentButton7"), 548);
    JvTransparentButton7->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    JvTransparentButton8 = toolButton(Panel4, QStringLiteral("JvTransparentButton8"), 549);
    JvTransparentButton8->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    connect(EditSuche, &QLineEdit::returnPressed, this, &TForm_dyn::suchen);
    connect(CheckBoxGanzeWoerter, &QCheckBox::clicked, this, &TForm_dyn::CheckBoxGanzeWoerterClick);
    connect(JvTransparentButton7, &QToolButton::clicked, this, &TForm_dyn::Finden);
    connect(JvTransparentButton8, &QToolButton::clicked, this, &TForm_dyn::zurueck);
    BtClose = toolButton(Panel4, QStringLiteral("BtClose"), 90);
    BtClose->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    connect(BtClose, &QToolButton::clicked, this, &TForm_dyn::Button1Click);
    row->addWidget(DBNavigator1);
    row->addWidget(EditRecNumbers);
    row->addStretch();
    row->addWidget(EditSuche, 1);
    row->addWidget(CheckBoxGanzeWoerter);
    row->addWidget(JvTransparentButton7);
    row->addWidget(JvTransparentButton8);
    row->addSpacing(12);
    row->addWidget(BtClose);
}

void TForm_dyn::buildPopupMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    struct Entry { const char* name; int text; QKeySequence::StandardKey keys; const char* slot; };
    // Each entry gives the object name, the caption number, the standard shortcut and the slot
    // invoked by name on the focused widget.
    static const Entry entries[] = {{"Undo1", 631, QKeySequence::Undo, "undo"}, {"Cut1", 629, QKeySequence::Cut, "cut"},
                                    {"Copy1", 507, QKeySequence::Copy, "copy"}, {"Paste1", 630, QKeySequence::Paste, "paste"}};
    for (const Entry& entry : entries) {
        QAction* action = PopupMenu1->addAction(QString());
        action->setObjectName(QString::fromLatin1(entry.name));
        // The tag is the caption number less CaptionBase, so 631 gives 131.
        action->setProperty("tag", entry.text - CaptionBase);
        action->setShortcut(entry.keys);
        action->setShortcutContext(Qt::WidgetShortcut); // the edits answer these keys themselves
        const char* slot = entry.slot;
        // The named slot (undo, cut, copy or paste) runs on whichever widget has the focus.
        // invokeMethod finds nothing to call on a widget without that slot, so that widget stays
        // unchanged.
        connect(action, &QAction::triggered, this, [slot] {
            if (QWidget* focused = QApplication::focusWidget())
                QMetaObject::invokeMethod(focused, slot);
        });
    }
}

// ---- fitting the window

// Captions differ in length between the languages: the rows of fixed controls make room for them.
void TForm_dyn::arrangeCaptions()
{
    // Label12's caption goes through UnbrokenCaption first, and the other captions are used as
    // they are.
    const std::pair<QLabel*, QString> fixed[] = {
        {Label1, CatalogText(526)}, {Label6, CatalogText(528)}, {Label5, CatalogText(527)},
        {Label12, UnbrokenCaption(CatalogText(532))}, {URL, CatalogText(533)}, {LabelEAN, QStringLiteral("EAN")},
        {LabelISBN, CatalogText(59)}, {LabelISSN, CatalogText(60)}, {Label24, CatalogText(614)}};
    for (const auto& [label, caption] : fixed)
        FitCaption(label, caption);
    // Label14 ends 8 before the filing code and is as wide as its size hint plus 6: a hint of 40
    // makes it 46 wide, starting 54 left of the code.
    const QRect code = EditAblagecode->geometry();
    const int codeWidth = Label14->sizeHint().width() + 6; // room for fonts that grow a little more than the scale
    Label14->setGeometry(code.x() - 8 - codeWidth, code.y(), codeWidth, code.height());
    const QRect note = EditNotiz->geometry();
    // The note then ends 10 before Label14, so a longer caption shortens the note.
    EditNotiz->setGeometry(note.x(), note.y(), Label14->x() - 10 - note.x(), note.height());
    const QRect list = BtListenansicht->geometry();
    const int listWidth = qMax(list.width(), BtListenansicht->sizeHint().width());
    // The list view button keeps its right edge and grows leftward to its size hint, but never
    // becomes narrower than its placed width.
    BtListenansicht->setGeometry(list.right() + 1 - listWidth, list.y(), listWidth, list.height());
    placeToolBar();
}

void TForm_dyn::placeToolBar()
{
    // adjustSize runs first, so the centring uses the tool bar's current width.
    ToolBar1->adjustSize();
    // The bar is centred on the page's minimum width, 10 below the abstract: a page of 590 and a
    // bar of 250 give x 170.
    ToolBar1->move(qRound(JvNavPanelPage2->minimumWidth() / 2.0 - ToolBar1->width() / 2.0),
                   RichEdit1->y() + RichEdit1->height() + 10);
}

void TForm_dyn::FitToScreen(const QSize& screen, const QSize& available)
{
    // Only screens for which EditorNeedsSizing answers yes get the scaled layout, and the others
    // keep the built sizes.
    if (EditorNeedsSizing(screen)) {
        const QSize basis = EditorBasis(screen);
        resize(EditorOuterSize(basis, size(), QSize(0, 0))); // not shown yet, the window has no frame
        ScaleBy(EditorContentScale(basis));
    }
    // After any scaling the pages are fitted to the available area. The window is then kept within
    // that area, unless its minimum size is larger, in which case the minimum wins.
    keepPagesWhole(available);
    resize(size().boundedTo(available).expandedTo(minimumSize()));
}

// Grows or shrinks the contents as a whole: places, sizes, fonts and the field panel's layout values.
void TForm_dyn::ScaleBy(double factor)
{
    // QWIDGETSIZE_MAX means no limit and is left as it is. A factor of 1.25 turns 22 into 28,
    // since 27.5 is rounded up.
    const auto scaled = [factor](int value) { return value >= QWIDGETSIZE_MAX ? value : qRound(value * factor); };
    const auto scaledSize = [&](QSize size) { return QSize(scaled(size.width()), scaled(size.height())); };
    setFont(ScaledFont(font(), factor));
    RichEdit1->setFont(ScaledFont(RichEdit1->font(), factor));
    for (QWidget* page : pages()) {
        page->setMinimumSize(scaledSize(page->minimumSize()));
        QLayout* layout = page->layout();
        // A page with a grid has its margins and spacing scaled, and the grid then places its
        // children itself.
        if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
            const QMargins m = grid->contentsMargins();
            grid->setContentsMargins(scaled(m.left()), scaled(m.top()), scaled(m.right()), scaled(m.bottom()));
            grid->setHorizontalSpacing(scaled(grid->horizontalSpacing()));
            grid->setVerticalSpacing(scaled(grid->verticalSpacing()));
        }
        // Children under a layout scale only their size limits. Children of a page without a
        // layout have their geometry scaled instead: (5, 8, 85, 22) at 1.25 becomes (6, 10, 106,
        // 28).
        for (QWidget* child : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (layout) {
                child->setMinimumSize(scaledSize(child->minimumSize()));
                child->setMaximumSize(scaledSize(child->maximumSize()));
            } else {
                const QRect r = child->geometry();
                child->setGeometry(scaled(r.x()), scaled(r.y()), scaled(r.width()), scaled(r.height()));
            }
        }
    }
    // The fixed sizes are read back from the minimums that setFixedHeight and setFixedWidth set,
    // then fixed again at the scaled values.
    Panel4->setFixedHeight(scaled(Panel4->minimumHeight()));
    EditRecNumbers->setFixedWidth(scaled(EditRecNumbers->minimumWidth()));
    ToolBar1->setIconSize(scaledSize(ToolBar1->iconSize()));
    // The captions are fitted again at the new font size.
    arrangeCaptions();
    // The field panel's metrics scale too, so the next DBRadioGroup1Change lays out its rows at
    // the new size.
    metrics_ = {scaled(metrics_.rowHeight), scaled(metrics_.editWidth), scaled(metrics_.labelWidth)};
}

// The pages scroll only where the available area cannot hold them whole.
void TForm_dyn::keepPagesWhole(const QSize& available)
{
    ensurePolished(); // the theme's style sheet changes the sizes the controls ask for
    QSize need(0, 0);
    for (QWidget* page : pages()) {
        // A page out of sight keeps the sizes its controls asked for before the scaling and the relabelling.
        for (QWidget* control : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            control->updateGeometry();
        // need holds the largest minimum width and the largest minimum height over the four pages,
        // each taken separately.
        need = need.expandedTo(page->minimumSize()).expandedTo(page->minimumSizeHint());
    }
    // The tool box's own scroll areas around the pages are given room for need plus their frames
    // on both sides.
    const QList<QScrollArea*> areas = JvNavigationPane1->findChildren<QScrollArea*>(Qt::FindDirectChildrenOnly);
    for (QScrollArea* area : areas)
        area->setMinimumSize(need + QSize(2 * area->frameWidth(), 2 * area->frameWidth()));
    layout()->invalidate();
    // Whatever the window's layout asks beyond the available area, per dimension and never below
    // zero, is taken off each area's minimum, so only then do the pages scroll. A layout that
    // needs 800 in height with 700 available takes 100 off.
    const QSize excess = (layout()->minimumSize() - available).expandedTo(QSize(0, 0));
    for (QScrollArea* area : areas)
        area->setMinimumSize((area->minimumSize() - excess).expandedTo(QSize(0, 0)));
    // activate applies the new minimums to the window at once.
    layout()->activate();
}

// ---- the field panel

void TForm_dyn::DBRadioGroup1Change()
{
    // Sauber only schedules the old controls for deletion but clears their names at once, so the
    // row builders, which look controls up by name, never pick up a control that is about to go.
    Sauber(Panel1);
    const int type = DBRadioGroup1->itemIndex();
    // PanelLayout gives the controls for the type at the current metrics. The month control
    // becomes a combo box, and every other control a label or an edit.
    for (const PanelControl& control : PanelLayout(type, metrics_)) {
        if (control.kind == PanelControlKind::MonthCombo)
            buildMonthRow(control);
        else
            buildFieldRow(control);
    }
    setLookupStates(type);
    showRecordCounter();
}

void TForm_dyn::Sauber(QWidget* panel)
{
    QStringList names;
    // Panel1's controls are named Ed, Comb and Lab with 0 to 13, and Panel_Optional's NLabel and
    // NEdit with 0 to 14. Any other panel has nothing removed.
    if (panel == Panel1) {
        for (int i = 0; i <= 13; ++i)
            names << QStringLiteral("Ed%1").arg(i) << QStringLiteral("Comb%1").arg(i) << QStringLiteral("Lab%1").arg(i);
    } else if (panel == Panel_Optional) {
        for (int i = 0; i <= 14; ++i)
            names << QStringLiteral("NLabel%1").arg(i) << QStringLiteral("NEdit%1").arg(i);
    }
    for (const QString& name : names) {
        // The control may be inside its own event (a key pressed in it), so it goes at the next turn.
        if (QWidget* control = panel->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly)) {
            // The name is cleared right away, so that a control built under the same name before
            // the deletion happens is not confused with this one.
            control->setObjectName(QString());
            control->hide();
            control->deleteLater();
        }
    }
}

void TForm_dyn::buildFieldRow(const PanelControl& control)
{
    if (control.kind == PanelControlKind::Label) {
        // A label of that name is reused if it is still present, and created otherwise.
        auto* label = Panel1->findChild<QLabel*>(control.name, Qt::FindDirectChildrenOnly);
        if (!label) {
            label = new QLabel(Panel1);
            label->setObjectName(control.name);
        }
        label->setGeometry(control.geometry);
        FitCaption(label, CatalogText(control.textId));
        label->show();
        return;
    }
    auto* edit = Panel1->findChild<TDBEdit*>(control.name, Qt::FindDirectChildrenOnly);
    if (!edit) {
        edit = boundEdit(Panel1, QString());
        edit->setObjectName(control.name);
    }
    // The edit is bound to the name of the field that the layout gives for this control.
    edit->setDataField(main_.fields().value(control.field).name);
    edit->setGeometry(control.geometry);
    edit->show();
}

void TForm_dyn::buildMonthRow(const PanelControl& control)
{
    // An existing month combo of that name is kept as it is.
    if (Panel1->findChild<QWidget*>(control.name, Qt::FindDirectChildrenOnly))
        return;
    auto* combo = new TDBComboBox(Panel1);
    combo->setObjectName(control.name);
    combo->addItems(MonthEntries());
    combo->setDataSource(&module_.DataSourceMain);
    combo->setDataField(QStringLiteral("Monat"));
    combo->setGeometry(control.geometry);
    combo->show();
}

void TForm_dyn::setLookupStates(int typeIndex)
{
    // Off disables the caption, the edit and the button. On enables all three. Any other state
    // enables the caption and the edit but not the button.
    const LookupStates states = LookupStatesOf(typeIndex);
    const auto apply = [](LookupState state, QLabel* label, QLineEdit* edit, QToolButton* button) {
        label->setEnabled(state != LookupState::Off);
        edit->setEnabled(state != LookupState::Off);
        button->setEnabled(state == LookupState::On);
    };
    apply(states.ean, LabelEAN, EditEAN, BtEAN);
    apply(states.isbn, LabelISBN, EditISBN, BtISBN);
    apply(states.issn, LabelISSN, EditISSN, BtISSN);
}

// ---- opening, closing, keys

void TForm_dyn::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first show runs FormShow and builds the field panel, so a window shown again keeps
    // its state.
    if (shown_)
        return;
    shown_ = true;
    FormShow();
    // The field panel is built for the record that FormShow has just moved to.
    DBRadioGroup1Change();
    DBNavigator1->setFocus();
}

void TForm_dyn::FormShow()
{
    // A pending number moves the table to the record with its absolute value and is then used up,
    // so -12 goes to record 12.
    if (PendingRecordNumber != 0) {
        main_.setRecNo(std::abs(PendingRecordNumber));
        PendingRecordNumber = 0;
    }
    enableKeyForEmptyKey();
    setCaption();
    CheckCover();
}

bool TForm_dyn::FormClose()
{
    // The abstract goes into the record first. An untouched new record is cancelled instead of
    // posted, and a post that fails keeps the window open.
    RichEdit1Exit();
    if (IsUntouchedNewRecord(main_))
        main_.cancel();
    takePendingEdits();
    if (main_.isEditing() && !main_.post())
        return false;
    PlaySoundResource(QStringLiteral("KLOPF"));
    return true;
}

// Closing ends here, and when FormClose refuses, the dialog stays open.
void TForm_dyn::done(int result)
{
    if (FormClose())
        QDialog::done(result);
}

void TForm_dyn::Button1Click() { close(); }

void TForm_dyn::ToWord()
{
    if (WordProcessors* link = WordProcessorLink())
        link->CiteIntoWord(main_);
}

void TForm_dyn::ToOO()
{
    if (WordProcessors* link = WordProcessorLink())
        link->CiteIntoOpenOffice(main_);
}

void TForm_dyn::Listenansicht()
{
    // The number is stored negated, and FormShow later uses its absolute value.
    PendingRecordNumber = -main_.recNo();
    close();
}

bool TForm_dyn::ownsWidget(QObject* object) const
{
    auto* widget = qobject_cast<QWidget*>(object);
    // isAncestorOf stops at window boundaries, so widgets of other windows do not count, even
    // child windows.
    return widget && (widget == this || isAncestorOf(widget));
}

bool TForm_dyn::eventFilter(QObject* watched, QEvent* event)
{
    // The focus events of the abstract and the cross reference are handled before the ownership
    // test and are never consumed.
    if (watched == RichEdit1 && event->type() == QEvent::FocusOut)
        RichEdit1Exit();
    if (watched == CbKreuzRef && event->type() == QEvent::FocusIn)
        CbKreuzRefEnter();
    if (!ownsWidget(watched))
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        auto* edit = qobject_cast<TDBEdit*>(watched);
        // F4 in an edit of the field panel expands an abbreviation. Every other key goes to
        // FormKeyDown, which consumes only the keys it acts on.
        if (key->key() == Qt::Key_F4 && edit && edit->parentWidget() == Panel1) {
            Behandelkeydown(edit);
            return true;
        }
        return FormKeyDown(key);
    }
    case QEvent::MouseButtonDblClick:
        // A double click in a panel edit or in the note opens the abbreviation picker and is
        // consumed.
        if (auto* edit = qobject_cast<TDBEdit*>(watched); edit && (edit->parentWidget() == Panel1 || edit == EditNotiz)) {
            Behandeldoppelclick();
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        // The URL edit and the cover caption act on a left-button release and let the event go on.
        if (watched == EditUrl && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            EditUrlClick();
        if (watched == CoverLabel && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            BtCoverLadenClick();
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

// The window sees every key first; a key it acts on goes no further.
bool TForm_dyn::FormKeyDown(QKeyEvent* event)
{
    // The keypad flag is masked out, so Alt with the keypad arrows counts as Alt alone.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool altAlone = modifiers == Qt::AltModifier;
    const int page = JvNavigationPane1->currentIndex();
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_Plus:
        // Only the keypad plus inserts a record, and the main keyboard's plus is left for typing.
        if (!(event->modifiers() & Qt::KeypadModifier))
            return false;
        DBNavigator1->BtnClick(NavigateBtn::nbInsert);
        return true;
    case Qt::Key_F2:
        Sonderzeichen();
        return true;
    case Qt::Key_Left:
        if (!altAlone)
            return false;
        DBNavigator1->BtnClick(NavigateBtn::nbPrior);
        return true;
    case Qt::Key_Right:
        if (!altAlone)
            return false;
        DBNavigator1->BtnClick(NavigateBtn::nbNext);
        return true;
    case Qt::Key_Up:
        if (!altAlone)
            return false;
        // Alt+Up goes to the next page and Alt+Down to the previous one, both wrapping: on the
        // last of four pages Alt+Up gives (3 + 1) % 4 = 0, and on the first Alt+Down gives 3.
        JvNavigationPane1->setCurrentIndex((page + 1) % JvNavigationPane1->count());
        return true;
    case Qt::Key_Down:
        if (!altAlone)
            return false;
        JvNavigationPane1->setCurrentIndex((page + JvNavigationPane1->count() - 1) % JvNavigationPane1->count());
        return true;
    case Qt::Key_F:
        if (modifiers != Qt::ControlModifier)
            return false;
        EditSuche->setFocus();
        return true;
    default:
        return false;
    }
}

void TForm_dyn::PopupMenu1Popup()
{
    // The two panel entries are removed each time and added back only while the focus is in the
    // field panel.
    for (const char* name : {"StringEditor1", "Sonderzeichen1"})
        delete PopupMenu1->findChild<QAction*>(QString::fromLatin1(name));
    if (!inPanel_)
        return;
    QAction* strings = PopupMenu1->addAction(CatalogText(602), this, &TForm_dyn::Behandeldoppelclick);
    strings->setObjectName(QStringLiteral("StringEditor1"));
    QAction* special = PopupMenu1->addAction(CatalogText(615), this, &TForm_dyn::GetSonderzeichen);
    special->setObjectName(QStringLiteral("Sonderzeichen1"));
}

// ---- abbreviations

void TForm_dyn::Behandelkeydown(TDBEdit* edit)
{
    bool ok = false;
    // The abbreviations are read again on every F4. When the read fails, the message names the
    // strings file's path.
    const QList<Abbreviation> items = CurrentAbbreviations(DataFolder, &ok);
    if (!ok) {
        dialogs().message(StringsFilePath() + QStringLiteral(": ") + CatalogText(414), Buttons::Ok, Beep::Exclamation);
        return;
    }
    // Text that is not a known abbreviation leaves the field and the record untouched.
    if (IndexOfAbbreviation(items, edit->text()) < 0)
        return;
    // The record enters edit mode before the expansion is stored through the edit's link.
    main_.edit();
    PickedAbbreviation = LookupAbbreviation(items, edit->text());
    if (!PickedAbbreviation.isEmpty()) {
        edit->setText(PickedAbbreviation);
        edit->link().store(PickedAbbreviation);
    }
    PickedAbbreviation.clear();
}

void TForm_dyn::Behandeldoppelclick()
{
    // The target is taken before the picker opens, because the modal picker takes the focus.
    auto* target = qobject_cast<TDBEdit*>(QApplication::focusWidget());
    {
        // The picker lives in its own block, so it is gone before its choice is written.
        TForm_strings picker(this);
        picker.setWindowTitle(CatalogText(14));
        picker.exec();
    }
    main_.edit();
    if (target && !PickedAbbreviation.isEmpty()) {
        target->setText(PickedAbbreviation);
        target->link().store(PickedAbbreviation);
    }
    PickedAbbreviation.clear();
}

// ---- navigation and keys

void TForm_dyn::DBNavigator1BeforeAction(NavigateBtn button)
{
    if (button == NavigateBtn::nbDelete)
        RichEdit1Exit(); // a delete that is not confirmed keeps the record with its abstract
    else
        takePendingEdits();
    // Every navigator action, a delete included, first passes the current record's values to
    // addToValueLists.
    addToValueLists();
    // An insert opens the key for typing. Any other action closes it when the current key is
    // filled and leaves it as it is when the key is empty.
    if (button == NavigateBtn::nbInsert)
        EditKuerzel->setEnabled(true);
    else if (!EditKuerzel->text().isEmpty())
        EditKuerzel->setEnabled(false);
}

void TForm_dyn::DBNavigator1Click(NavigateBtn button)
{
    if (button == NavigateBtn::nbInsert) {
        // The new record is an article; choosing it before the insert would change the record left behind.
        DBRadioGroup1->setItemIndex(0);
        JvNavigationPane1->setCurrentIndex(General);
        EditKuerzel->setFocus();
        loadAbstract(); // the new record's abstract is empty, not the one of the record left behind
        return;
    }
    showMovedRecord();
}

void TForm_dyn::showMovedRecord()
{
    enableKeyForEmptyKey();
    // The selectors are refreshed here only while their page is shown, and JvNavigationPane1Change
    // refreshes them when the page is opened.
    if (JvNavigationPane1->currentIndex() == More)
        showSelectorsOfRecord();
    CheckCover();
    showRecordCounter();
    loadAbstract();
    setCaption();
    update();
}

void TForm_dyn::DBNavigator1Enter()
{
    // Entering the navigator on an empty table starts a new record at once, unless one is already
    // being inserted.
    if (main_.isEmpty() && main_.state() != Table::State::Insert)
        DBNavigator1->BtnClick(NavigateBtn::nbInsert);
}

void TForm_dyn::EditKuerzelClick()
{
    RenameCurrentKey(module_, returnPoint_);
}

void TForm_dyn::JvNavigationPane1Change(int page)
{
    PlaySoundResource(QStringLiteral("CLICK"));
    // Opening More shows the record's cross reference, gender and cover. Opening Abstract or More
    // reloads the abstract.
    if (page == More) {
        showSelectorsOfRecord();
        CheckCover();
    }
    if (page == Abstract || page == More)
        loadAbstract();
}

void TForm_dyn::showSelectorsOfRecord()
{
    showCrossReference(main_.text(Field::Kreuzreferenz));
    CbGender->setCurrentIndex(GenderEntry(main_.text(Field::Geschlecht)));
}

// The stored value shows even before the list of keys is built, which happens when the box is entered.
void TForm_dyn::showCrossReference(const QString& reference)
{
    // The match is exact and case-sensitive. With no such key the index becomes -1, and the next
    // line still shows the stored value as edit text.
    CbKreuzRef->setCurrentIndex(CbKreuzRef->findText(reference, Qt::MatchFixedString | Qt::MatchCaseSensitive));
    CbKreuzRef->setEditText(reference);
    // The cursor goes to the start, so a long key shows its beginning.
    CbKreuzRef->lineEdit()->setCursorPosition(0);
}

void TForm_dyn::CbKreuzRefEnter()
{
    // The stored reference is read before the list is cleared, because clear also empties the edit
    // text, and showCrossReference restores it afterwards.
    const QString reference = main_.text(Field::Kreuzreferenz);
    CbKreuzRef->clear();
    // The table is walked while the bound controls are disabled, then returned to the record it
    // was on.
    main_.checkBrowseMode();
    const Bookmark here = main_.bookmark();
    main_.disableControls();
    QStringList keys;
    for (Bookmark record : main_.allInOrder())
        keys << main_.valueAt(record, Field::Kuerzel);
    main_.gotoBookmark(here);
    main_.enableControls();
    CbKreuzRef->addItems(keys);
    showCrossReference(reference);
}

void TForm_dyn::CbKreuzRefChange(int entry)
{
    // A negative entry, meaning nothing is chosen, writes nothing.
    if (entry >= 0)
        main_.setText(Field::Kreuzreferenz, CbKreuzRef->itemText(entry));
}

void TForm_dyn::CbGenderChange(int entry)
{
    main_.setText(Field::Geschlecht, GenderCode(entry));
}

void TForm_dyn::AlsTeXKopieren()
{
    clipboard().setText(TeXCitation(main_.text(Field::Kuerzel)));
}

void TForm_dyn::BtLyXClick()
{
    SendCitationToLyX(main_.text(Field::Kuerzel), CatalogText(23));
}

void TForm_dyn::EditUrlClick()
{
    const QString error = OpenUrlField(main_);
    if (!error.isEmpty())
        dialogs().message(error, Buttons::Ok, Beep::Exclamation);
}

void TForm_dyn::dragEnterEvent(QDragEnterEvent* event)
{
    // Only drops that carry URLs, such as files, are accepted.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TForm_dyn::dropEvent(QDropEvent* event)
{
    QStringList paths;
    // Local files give their path and other URLs their full text, but only the first one is
    // stored.
    for (const QUrl& url : event->mimeData()->urls())
        paths << (url.isLocalFile() ? url.toLocalFile() : url.toString());
    DropFiles(paths);
    event->acceptProposedAction();
}

void TForm_dyn::DropFiles(const QStringList& paths)
{
    // The first path becomes the record's URL and is posted at once, after the pending edits are
    // taken.
    if (paths.isEmpty())
        return;
    takePendingEdits();
    main_.edit();
    main_.setText(Field::URL, paths.first());
    main_.post();
}

// ---- shown values

void TForm_dyn::showRecordCounter() { EditRecNumbers->setText(RecordCounterText(main_)); }

void TForm_dyn::setCaption() { setWindowTitle(EditorCaption(main_)); }

void TForm_dyn::loadAbstract()
{
    // The abstract is rebuilt from the record's text and marked unmodified, so RichEdit1Exit
    // writes nothing back until the user changes it.
    RichEdit1->clear();
    StringToRichText(main_.text(Field::Abstrakt), RichEdit1);
    RichEdit1->document()->setModified(false);
}

void TForm_dyn::RichEdit1Exit()
{
    // Only a changed abstract is written, and clearing the flag afterwards stops a second exit
    // from writing it again.
    if (!RichEdit1->document()->isModified())
        return;
    main_.setText(Field::Abstrakt, RichTextToString(RichEdit1));
    RichEdit1->document()->setModified(false);
}

// Before the record is posted (a move, an insert, a drop, closing): the abstract being typed goes into it,
// and a key that citations could not tell apart is warned about, as the key rename does.
void TForm_dyn::takePendingEdits()
{
    RichEdit1Exit();
    // KeyWarning gives a catalog number, or 0 when there is nothing to warn about.
    if (const int warning = KeyWarning(main_))
        dialogs().message(CatalogText(warning), Buttons::Ok, Beep::Exclamation);
}

// A record without a key can be given one; a stored key changes only through the rename.
void TForm_dyn::enableKeyForEmptyKey()
{
    EditKuerzel->setEnabled(main_.state() == Table::State::Insert || main_.text(Field::Kuerzel).isEmpty());
}
