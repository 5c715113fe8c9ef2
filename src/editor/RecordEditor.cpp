// The record editor RecordEditor: one reference at a time, its field panel built for the record's entry type.
#include "editor/RecordEditor.h"

#include "bibtex/Strings.h"
#include "bibtex/AbbreviationsWindow.h"
#include "biblio/RichTextEdit.h"
#include "biblio/WordProcessorLink.h"
#include "dbctrls/DbComboBox.h"
#include "dbctrls/DbDateEdit.h"
#include "dbctrls/DbEdit.h"
#include "dbctrls/DbMemo.h"
#include "dbctrls/DbRadioGroup.h"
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
#include "store/DataModule.h"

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

constexpr int CaptionBase = 500;
constexpr int PageWidth = 590;

enum Page { General, Abstract, More, Optional };

void Place(QWidget* widget, int x, int y, int w, int h) { widget->setGeometry(x, y, w, h); }

} // namespace

RecordEditor::RecordEditor(DataModule& module, Bookmark& returnPoint, QWidget* owner)
    : QDialog(owner)
    , module_(module)
    , main_(module.table)
    , returnPoint_(returnPoint)
    , metrics_(LayoutMetricsFor(LargeScreen))
{
    setObjectName(QStringLiteral("RecordEditor"));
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
    column->addWidget(pages, 1);
    column->addWidget(bottomBar);
    labelPages();
    // Files dropped anywhere on the window reach the window itself.
    for (QWidget* child : findChildren<QWidget*>())
        child->setAcceptDrops(false);
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        inPanel_ = now && fieldPanel->isAncestorOf(now);
        rememberTyping(now);
        if (auto* edit = qobject_cast<DbEdit*>(now); edit && (edit->parentWidget() == fieldPanel || edit == keywordsEdit))
            attachCompletion(edit);
    });
}

RecordEditor::~RecordEditor()
{
    qApp->removeEventFilter(this);
    // The focus moves while the child widgets go; the window is no longer a RecordEditor by then.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

// ---- building the window

void RecordEditor::labelPages()
{
    PlaySoundResource(QStringLiteral("OPEN"));
    PickedAbbreviation.clear();
    RelabelOwned(this);
    for (int i = 0; i < EntryTypeCount; ++i)
        typeGroup->item(i)->setText(EntryTypes[i].captionId ? CatalogText(EntryTypes[i].captionId)
                                                                : QString::fromLatin1(EntryTypes[i].caption));
    const QStringList status = StatusValues();
    for (int i = 0; i < status.size(); ++i)
        statusGroup->addItem(CatalogText(FirstStatusCaption + i), status[i]);
    pages->setItemText(General, CatalogText(611));
    pages->setItemText(Abstract, CatalogText(612));
    pages->setItemText(More, CatalogText(613));
    pages->setItemText(Optional, CatalogText(624));
    pages->setItemToolTip(Optional, CatalogText(71));
    arrangeCaptions();
    applyTheme();
    showOptionalFields();
    pages->setCurrentIndex(General);
    connect(pages, &QToolBox::currentChanged, this, &RecordEditor::pageChanged);
}

// The pages' background runs from a lighter to a darker shade of the theme's window colour (the theme
// chosen by the setting Style is applied to the whole program at start), so captions keep their contrast.
void RecordEditor::applyTheme()
{
    const QColor window = palette().color(QPalette::Window);
    const bool dark = window.lightness() < 128;
    for (QWidget* page : allPages()) {
        QLinearGradient gradient(0, 0, 0, 700);
        gradient.setColorAt(0, dark ? window.lighter(115) : window.lighter(104));
        gradient.setColorAt(1, dark ? window.darker(115) : window.darker(108));
        QPalette colours = page->palette();
        colours.setBrush(QPalette::Window, gradient);
        page->setPalette(colours);
        page->setAutoFillBackground(true);
    }
}

QList<QWidget*> RecordEditor::allPages() const { return {generalPage, abstractPage, morePage, optionalPage}; }

DbEdit* RecordEditor::boundEdit(QWidget* parent, const QString& field)
{
    auto* edit = new DbEdit(parent);
    edit->setDataSource(&module_.source);
    edit->setDataField(field);
    edit->setAcceptDrops(false);
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(edit, &QWidget::customContextMenuRequested, this, [this, edit](const QPoint& at) {
        prepareContextMenu();
        contextMenu->exec(edit->mapToGlobal(at));
    });
    return edit;
}

QLabel* RecordEditor::fixedLabel(QWidget* parent, int tag)
{
    auto* label = new QLabel(parent);
    label->setProperty("tag", tag);
    return label;
}

QToolButton* RecordEditor::toolButton(QWidget* parent, const QString& name, int hint)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(CatalogText(hint));
    button->setAutoRaise(true);
    return button;
}

void RecordEditor::buildPages()
{
    pages = new QToolBox(this);
    pages->setObjectName(QStringLiteral("pages"));
    generalPage = new QWidget;
    abstractPage = new QWidget;
    morePage = new QWidget;
    optionalPage = new QWidget;
    generalPage->setObjectName(QStringLiteral("generalPage"));
    abstractPage->setObjectName(QStringLiteral("abstractPage"));
    morePage->setObjectName(QStringLiteral("morePage"));
    optionalPage->setObjectName(QStringLiteral("optionalPage"));
    buildGeneralPage();
    buildAbstractPage();
    buildMorePage();
    buildOptionalPage();
    for (QWidget* page : {generalPage, abstractPage, morePage, optionalPage})
        pages->addItem(page, QString());
}

void RecordEditor::buildGeneralPage()
{
    QWidget* p = generalPage;
    const int panelHeight = 5 + 11 * metrics_.rowHeight + 4;
    const int right = metrics_.x0() + metrics_.editWidth; // the fixed rows end where the field panel's edits end
    keyLabel = fixedLabel(p, 26);
    Place(keyLabel, 5, 8, 85, 22);
    keyEdit = boundEdit(p, QStringLiteral("Kuerzel"));
    keyEdit->setObjectName(QStringLiteral("keyEdit"));
    keyEdit->setEnabled(false);
    Place(keyEdit, 90, 8, 220, 22);
    renameKeyButton = toolButton(p, QStringLiteral("renameKeyButton"), 67);
    renameKeyButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    Place(renameKeyButton, 314, 8, 24, 22);
    connect(renameKeyButton, &QToolButton::clicked, this, &RecordEditor::renameKey);
    yearLabel = fixedLabel(p, 28);
    yearLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Place(yearLabel, right - 136, 8, 60, 22);
    yearEdit = boundEdit(p, QStringLiteral("Jahr"));
    yearEdit->setObjectName(QStringLiteral("yearEdit"));
    Place(yearEdit, right - 70, 8, 70, 22);

    typeGroup = new DbRadioGroup(p);
    typeGroup->setObjectName(QStringLiteral("typeGroup"));
    typeGroup->setColumns(4);
    for (const EntryType& type : EntryTypes)
        typeGroup->addItem(QString::fromLatin1(type.caption), QString::fromLatin1(type.value));
    typeGroup->setDataSource(&module_.source);
    typeGroup->setDataField(QStringLiteral("Typ"));
    Place(typeGroup, 5, 36, right - 5, 108);
    connect(typeGroup, &DbRadioGroup::changed, this, &RecordEditor::rebuildFieldPanel);

    noteLabel = fixedLabel(p, 27);
    Place(noteLabel, 5, 150, 85, 22);
    noteEdit = boundEdit(p, QStringLiteral("Notiz"));
    noteEdit->setObjectName(QStringLiteral("noteEdit"));
    Place(noteEdit, 90, 150, 200, 22);
    filingCodeLabel = fixedLabel(p, 29);
    Place(filingCodeLabel, 300, 150, 40, 22);
    filingCodeEdit = boundEdit(p, QStringLiteral("Ablagecode"));
    filingCodeEdit->setObjectName(QStringLiteral("filingCodeEdit"));
    Place(filingCodeEdit, right - 240, 150, 100, 22);
    languageBox = new DbComboBox(p);
    languageBox->setObjectName(QStringLiteral("languageBox"));
    languageBox->addItems(LanguageEntries());
    languageBox->setDataSource(&module_.source);
    languageBox->setDataField(QStringLiteral("Sprache"));
    languageBox->setToolTip(CatalogText(503));
    Place(languageBox, right - 130, 150, 130, 22);

    fieldPanel = new QWidget(p);
    fieldPanel->setObjectName(QStringLiteral("Panel1"));
    Place(fieldPanel, 0, 178, metrics_.x0() + metrics_.editWidth + 10, panelHeight);

    int y = 178 + panelHeight + 4;
    annotationLabel = new QLabel(p);
    annotationLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Place(annotationLabel, 5, y + 3, 85, 22);
    annotationMemo = new DbMemo(p);
    annotationMemo->setObjectName(QStringLiteral("annotationMemo"));
    annotationMemo->setDataSource(&module_.source);
    annotationMemo->setDataField(QStringLiteral("Anmerkung"));
    annotationMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    annotationMemo->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(annotationMemo, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        prepareContextMenu();
        contextMenu->exec(annotationMemo->mapToGlobal(at));
    });
    Place(annotationMemo, 90, y, metrics_.editWidth, 54);
    y += 60;
    urlLabel = fixedLabel(p, 33);
    urlLabel->setObjectName(QStringLiteral("URL"));
    Place(urlLabel, 5, y, 85, 22);
    urlEdit = boundEdit(p, QStringLiteral("URL"));
    urlEdit->setObjectName(QStringLiteral("urlEdit"));
    urlEdit->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline;"));
    urlEdit->setCursor(Qt::PointingHandCursor);
    Place(urlEdit, 90, y, metrics_.editWidth - 30, 22);
    linkFileButton = toolButton(p, QStringLiteral("linkFileButton"), 605);
    linkFileButton->setIcon(style()->standardIcon(QStyle::SP_DirLinkIcon));
    Place(linkFileButton, 90 + metrics_.editWidth - 26, y, 24, 22);

    y += 30;
    const int groupStep = (right + 7) / 3;
    const auto lookupGroup = [&](int group, QLabel*& label, const QString& text, DbEdit*& edit, const QString& field,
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
    lookupGroup(0, eanLabel, QStringLiteral("EAN"), eanEdit, QStringLiteral("EAN"), eanLookupButton);
    lookupGroup(1, isbnLabel, CatalogText(59), isbnEdit, QStringLiteral("ISBN"), isbnLookupButton);
    lookupGroup(2, issnLabel, CatalogText(60), issnEdit, QStringLiteral("ISSN"), issnLookupButton);
    connect(eanLookupButton, &QToolButton::clicked, this, &RecordEditor::lookUpEan);
    connect(isbnLookupButton, &QToolButton::clicked, this, &RecordEditor::lookUpIsbn);
    connect(issnLookupButton, &QToolButton::clicked, this, &RecordEditor::lookUpIssn);
    // Enter in a number's edit runs its lookup when its button may.
    new EnterClicks(eanEdit, eanLookupButton);
    new EnterClicks(isbnEdit, isbnLookupButton);
    new EnterClicks(issnEdit, issnLookupButton);

    y += 34;
    lyxButton = toolButton(p, QStringLiteral("BtLyX"), 94);
    lyxButton->setText(QStringLiteral("LyX"));
    clipboardButton = toolButton(p, QStringLiteral("clipboardButton"), 69);
    clipboardButton->setText(QStringLiteral("\\cite"));
    wordButton = toolButton(p, QStringLiteral("BtWord"), 68);
    wordButton->setText(QStringLiteral("Word"));
    writerButton = toolButton(p, QStringLiteral("BtOO"), 79);
    writerButton->setText(QStringLiteral("Writer"));
    connect(lyxButton, &QToolButton::clicked, this, &RecordEditor::sendCitationToLyX);
    connect(clipboardButton, &QToolButton::clicked, this, &RecordEditor::copyCitationAsTeX);
    // The word processors' buttons work where the program has installed its office link.
    for (QToolButton* wordProcessor : {wordButton, writerButton})
        wordProcessor->setEnabled(WordProcessorLink() != nullptr);
    connect(wordButton, &QToolButton::clicked, this, &RecordEditor::citeIntoWord);
    connect(writerButton, &QToolButton::clicked, this, &RecordEditor::citeIntoWriter);
    int x = 90;
    for (QToolButton* handOff : {lyxButton, clipboardButton, wordButton, writerButton}) {
        Place(handOff, x, y, 64, 26);
        x += 70;
    }
    listViewButton = toolButton(p, QStringLiteral("listViewButton"), 521);
    listViewButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
    listViewButton->setText(CatalogText(521));
    listViewButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    Place(listViewButton, right - 110, y, 110, 26);
    connect(listViewButton, &QToolButton::clicked, this, &RecordEditor::switchToListView);
    p->setMinimumSize(metrics_.x0() + metrics_.editWidth + 15, y + 26 + 8);
}

void RecordEditor::buildAbstractPage()
{
    QWidget* p = abstractPage;
    p->setMinimumSize(PageWidth, 470);
    keywordsLabel = fixedLabel(p, 114);
    Place(keywordsLabel, 5, 8, 85, 22);
    keywordsEdit = boundEdit(p, QStringLiteral("Schlagworte"));
    keywordsEdit->setObjectName(QStringLiteral("keywordsEdit"));
    Place(keywordsEdit, 90, 8, 480, 22);
    abstractLabel = fixedLabel(p, 112);
    Place(abstractLabel, 5, 38, 480, 22);
    abstractEdit = new QTextEdit(p);
    abstractEdit->setObjectName(QStringLiteral("abstractEdit"));
    abstractEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font(QStringLiteral("Arial"));
    if (LargeScreen)
        font.setPointSize(10);
    else
        font.setPixelSize(11);
    abstractEdit->setFont(font);
    Place(abstractEdit, 5, 62, 575, 340);
    abstractEdit->installEventFilter(this);
    buildAbstractToolBar();
}

void RecordEditor::buildAbstractToolBar()
{
    abstractToolBar = new QToolBar(abstractPage);
    abstractToolBar->setObjectName(QStringLiteral("abstractToolBar"));
    abstractToolBar->setIconSize(QSize(20, 20));
    struct Button { const char* name; ToolPicture picture; int text; };
    static const Button buttons[] = {
        {"fontAction", ToolPicture::Font, 680},        {"boldAction", ToolPicture::Bold, 570},
        {"underlineAction", ToolPicture::Underline, 572}, {"italicAction", ToolPicture::Italic, 571},
        {"alignLeftAction", ToolPicture::AlignLeft, 681},    {"alignCenterAction", ToolPicture::AlignCenter, 682},
        {"alignRightAction", ToolPicture::AlignRight, 683},  {"pasteAction", ToolPicture::Paste, 630},
        {"copyAction", ToolPicture::Copy, 507},           {"cutAction", ToolPicture::Cut, 629}};
    const QColor ink = palette().color(QPalette::ButtonText);
    for (const Button& button : buttons) {
        const QString text = QString(CatalogText(button.text)).remove(QLatin1Char('&'));
        QAction* action = abstractToolBar->addAction(ToolIcon(button.picture, ink, 20), text);
        action->setObjectName(QString::fromLatin1(button.name));
        action->setToolTip(text);
        if (button.picture == ToolPicture::Italic || button.picture == ToolPicture::AlignRight)
            abstractToolBar->addSeparator();
    }
    const auto on = [this](const char* name, auto handler) {
        connect(abstractToolBar->findChild<QAction*>(QString::fromLatin1(name)), &QAction::triggered, this, handler);
    };
    on("fontAction", &RecordEditor::chooseAbstractFont);
    on("boldAction", &RecordEditor::toggleBold);
    on("underlineAction", &RecordEditor::toggleUnderline);
    on("italicAction", &RecordEditor::toggleItalic);
    on("alignLeftAction", [this] { alignAbstract(Qt::AlignLeft); });
    on("alignCenterAction", [this] { alignAbstract(Qt::AlignHCenter); });
    on("alignRightAction", [this] { alignAbstract(Qt::AlignRight); });
    on("pasteAction", &RecordEditor::pasteIntoAbstract);
    on("copyAction", &RecordEditor::copyFromAbstract);
    on("cutAction", &RecordEditor::cutFromAbstract);
}

void RecordEditor::buildMorePage()
{
    QWidget* p = morePage;
    p->setMinimumSize(PageWidth, 470);
    // A grid, so the caption column is as wide as the longest caption of the language.
    auto* grid = new QGridLayout(p);
    grid->setContentsMargins(8, 4, 14, 4);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(4);
    grid->setColumnStretch(1, 1);
    int row = 0;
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
    grid->addWidget(new QLabel(QStringLiteral("<b>JuraBib</b>"), p), row++, 0, 1, 2);
    struct Row { const char* field; int text; };
    static const Row rows[] = {{"Kurzautor", 54}, {"Kurztitel", 55}, {"Titelzusatz", 57}, {"Buchtitelzusatz", 64},
                               {"SAusgabe", 63}, {"Textausgabe", 62}, {"Wiezitiert", 58}};
    for (const Row& text : rows) {
        DbEdit* edit = boundEdit(p, QString::fromLatin1(text.field));
        edit->setObjectName(QStringLiteral("DBEdit") + QString::fromLatin1(text.field));
        addRow(new QLabel(CatalogText(text.text), p), edit);
    }
    genderBox = new QComboBox(p);
    genderBox->setObjectName(QStringLiteral("genderBox"));
    genderBox->addItems(GenderCaptions());
    genderBox->setCurrentIndex(-1);
    genderBox->setToolTip(QStringLiteral("JuraBib 'Gender'"));
    connect(genderBox, &QComboBox::activated, this, &RecordEditor::genderChosen);
    addRow(new QLabel(CatalogText(56), p), genderBox, 160);
    grid->setRowMinimumHeight(row++, 6);

    crossReferenceLabel = fixedLabel(p, 35);
    crossReferenceBox = new QComboBox(p);
    crossReferenceBox->setObjectName(QStringLiteral("crossReferenceBox"));
    crossReferenceBox->setEditable(true);
    crossReferenceBox->setInsertPolicy(QComboBox::NoInsert);
    crossReferenceBox->installEventFilter(this);
    connect(crossReferenceBox, &QComboBox::activated, this, &RecordEditor::crossReferenceChosen);
    addRow(crossReferenceLabel, crossReferenceBox, 250);
    changeDateEdit = new DbDateEdit(p);
    changeDateEdit->setObjectName(QStringLiteral("changeDateEdit"));
    changeDateEdit->setReadOnlyDate(true);
    changeDateEdit->setDataSource(&module_.source);
    changeDateEdit->setDataField(QStringLiteral("Datum"));
    addRow(fixedLabel(p, 24), changeDateEdit, 110);
    statusGroup = new DbRadioGroup(p);
    statusGroup->setObjectName(QStringLiteral("statusGroup"));
    statusGroup->setColumns(4);
    statusGroup->setDataSource(&module_.source);
    statusGroup->setDataField(QStringLiteral("Erworben"));
    connect(statusGroup, &DbRadioGroup::changed, this, &RecordEditor::rebuildFieldPanel);
    addRow(fixedLabel(p, 139), statusGroup);

    purchaseDateLabel = fixedLabel(p, 445);
    purchaseDateLabel->hide();
    purchaseDateEdit = new DbDateEdit(p);
    purchaseDateEdit->setObjectName(QStringLiteral("purchaseDateEdit"));
    purchaseDateEdit->setDataSource(&module_.source);
    purchaseDateEdit->setDataField(QStringLiteral("Erwerbsdatum"));
    purchaseDateEdit->setMinimumWidth(110);
    priceLabel = fixedLabel(p, 108);
    priceEdit = boundEdit(p, QStringLiteral("Preis"));
    priceEdit->setObjectName(QStringLiteral("priceEdit"));
    priceEdit->setMinimumWidth(80);
    auto* purchase = new QHBoxLayout;
    purchase->setSpacing(10);
    purchase->addWidget(purchaseDateEdit);
    purchase->addSpacing(10);
    purchase->addWidget(priceLabel);
    purchase->addWidget(priceEdit);
    purchase->addStretch(1);
    grid->addWidget(purchaseDateLabel, row, 0);
    grid->addLayout(purchase, row++, 1);

    coverImage = new QLabel(p);
    coverImage->setObjectName(QStringLiteral("coverImage"));
    coverImage->setFrameShape(QFrame::StyledPanel);
    coverImage->setToolTip(CatalogText(36));
    coverImage->setFixedSize(120, 160);
    grid->addWidget(coverImage, row, 1, Qt::AlignLeft | Qt::AlignTop);
    grid->setRowStretch(row, 1);
    coverLabel = new QLabel(coverImage);
    coverLabel->setObjectName(QStringLiteral("coverLabel"));
    auto* overPicture = new QVBoxLayout(coverImage); // the caption covers the picture at every scale
    overPicture->setContentsMargins(2, 2, 2, 2);
    overPicture->addWidget(coverLabel);
    coverLabel->setWordWrap(true);
    coverLabel->setAlignment(Qt::AlignCenter);
    coverLabel->setCursor(Qt::PointingHandCursor);
    coverLabel->setToolTip(CatalogText(36));
}

void RecordEditor::buildOptionalPage()
{
    QWidget* p = optionalPage;
    p->setMinimumSize(PageWidth, 470);
    // More rows than the page holds scroll.
    auto* rows = new QScrollArea(p);
    rows->setObjectName(QStringLiteral("optionalScroll"));
    rows->setFrameShape(QFrame::NoFrame);
    rows->setWidgetResizable(false);
    Place(rows, 0, 0, PageWidth, 440);
    optionalPanel = new QWidget;
    optionalPanel->setObjectName(QStringLiteral("optionalPanel"));
    optionalPanel->resize(PageWidth - 20, 440);
    rows->setWidget(optionalPanel);
    addFieldButton = toolButton(p, QStringLiteral("addFieldButton"), 101);
    addFieldButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    removeAllFieldsButton = toolButton(p, QStringLiteral("removeAllFieldsButton"), 102);
    removeAllFieldsButton->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    connect(addFieldButton, &QToolButton::clicked, this, &RecordEditor::addOptionalField);
    connect(removeAllFieldsButton, &QToolButton::clicked, this, &RecordEditor::removeAllOptionalFields);
    Place(addFieldButton, 500, 444, 30, 26);
    Place(removeAllFieldsButton, 540, 444, 30, 26);
}

void RecordEditor::buildBottomBar()
{
    bottomBar = new QWidget(this);
    bottomBar->setObjectName(QStringLiteral("bottomBar"));
    bottomBar->setFixedHeight(43);
    auto* row = new QHBoxLayout(bottomBar);
    row->setContentsMargins(6, 4, 6, 4);
    navigator = new DbNavigator(bottomBar);
    navigator->setObjectName(QStringLiteral("navigator"));
    navigator->setDataSource(&module_.source);
    navigator->beforeAction = [this](NavigatorButton button) { beforeNavigation(button); };
    navigator->afterAction = [this](NavigatorButton button) { afterNavigation(button); };
    connect(navigator, &DbNavigator::entered, this, &RecordEditor::insertIntoEmptyTable);
    recordCounter = new QLineEdit(bottomBar);
    recordCounter->setObjectName(QStringLiteral("recordCounter"));
    recordCounter->setReadOnly(true);
    recordCounter->setAlignment(Qt::AlignCenter);
    recordCounter->setToolTip(CatalogText(234));
    recordCounter->setFixedWidth(80);
    searchEdit = new QLineEdit(bottomBar);
    searchEdit->setObjectName(QStringLiteral("searchEdit"));
    searchEdit->setToolTip(CatalogText(42));
    wholeWordsBox = new QCheckBox(bottomBar);
    wholeWordsBox->setObjectName(QStringLiteral("wholeWordsBox"));
    wholeWordsBox->setChecked(true);
    wholeWordsBox->setToolTip(CatalogText(32));
    findButton = toolButton(bottomBar, QStringLiteral("findButton"), 548);
    findButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    returnButton = toolButton(bottomBar, QStringLiteral("returnButton"), 549);
    returnButton->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    connect(searchEdit, &QLineEdit::returnPressed, this, &RecordEditor::findNext);
    connect(wholeWordsBox, &QCheckBox::clicked, this, &RecordEditor::wholeWordsToggled);
    connect(findButton, &QToolButton::clicked, this, &RecordEditor::startSearch);
    connect(returnButton, &QToolButton::clicked, this, &RecordEditor::returnToSearchStart);
    closeButton = toolButton(bottomBar, QStringLiteral("BtClose"), 90);
    closeButton->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    connect(closeButton, &QToolButton::clicked, this, &RecordEditor::Button1Click);
    row->addWidget(navigator);
    row->addWidget(recordCounter);
    row->addStretch();
    row->addWidget(searchEdit, 1);
    row->addWidget(wholeWordsBox);
    row->addWidget(findButton);
    row->addWidget(returnButton);
    row->addSpacing(12);
    row->addWidget(closeButton);
}

void RecordEditor::buildPopupMenu()
{
    contextMenu = new QMenu(this);
    contextMenu->setObjectName(QStringLiteral("contextMenu"));
    struct Entry { const char* name; int text; QKeySequence::StandardKey keys; const char* slot; };
    static const Entry entries[] = {{"undoEntry", 631, QKeySequence::Undo, "undo"}, {"cutEntry", 629, QKeySequence::Cut, "cut"},
                                    {"copyEntry", 507, QKeySequence::Copy, "copy"}, {"pasteEntry", 630, QKeySequence::Paste, "paste"}};
    for (const Entry& entry : entries) {
        QAction* action = contextMenu->addAction(QString());
        action->setObjectName(QString::fromLatin1(entry.name));
        action->setProperty("tag", entry.text - CaptionBase);
        action->setShortcut(entry.keys);
        action->setShortcutContext(Qt::WidgetShortcut); // the edits answer these keys themselves
        const char* slot = entry.slot;
        connect(action, &QAction::triggered, this, [slot] {
            if (QWidget* focused = QApplication::focusWidget())
                QMetaObject::invokeMethod(focused, slot);
        });
    }
}

// ---- fitting the window

// Captions differ in length between the languages: the rows of fixed controls make room for them.
void RecordEditor::arrangeCaptions()
{
    const std::pair<QLabel*, QString> fixed[] = {
        {keyLabel, CatalogText(526)}, {yearLabel, CatalogText(528)}, {noteLabel, CatalogText(527)},
        {annotationLabel, UnbrokenCaption(CatalogText(532))}, {urlLabel, CatalogText(533)}, {eanLabel, QStringLiteral("EAN")},
        {isbnLabel, CatalogText(59)}, {issnLabel, CatalogText(60)}, {keywordsLabel, CatalogText(614)}};
    for (const auto& [label, caption] : fixed)
        FitCaption(label, caption);
    const QRect code = filingCodeEdit->geometry();
    const int codeWidth = filingCodeLabel->sizeHint().width() + 6; // room for fonts that grow a little more than the scale
    filingCodeLabel->setGeometry(code.x() - 8 - codeWidth, code.y(), codeWidth, code.height());
    const QRect note = noteEdit->geometry();
    noteEdit->setGeometry(note.x(), note.y(), filingCodeLabel->x() - 10 - note.x(), note.height());
    const QRect list = listViewButton->geometry();
    const int listWidth = qMax(list.width(), listViewButton->sizeHint().width());
    listViewButton->setGeometry(list.right() + 1 - listWidth, list.y(), listWidth, list.height());
    placeToolBar();
}

void RecordEditor::placeToolBar()
{
    abstractToolBar->adjustSize();
    abstractToolBar->move(qRound(abstractPage->minimumWidth() / 2.0 - abstractToolBar->width() / 2.0),
                   abstractEdit->y() + abstractEdit->height() + 10);
}

void RecordEditor::fitToScreen(const QSize& screen, const QSize& available)
{
    if (EditorNeedsSizing(screen)) {
        const QSize basis = EditorBasis(screen);
        resize(EditorOuterSize(basis, size(), QSize(0, 0))); // not shown yet, the window has no frame
        scaleBy(EditorContentScale(basis));
    }
    keepPagesWhole(available);
    resize(size().boundedTo(available).expandedTo(minimumSize()));
}

// Grows or shrinks the contents as a whole: places, sizes, fonts and the field panel's layout values.
void RecordEditor::scaleBy(double factor)
{
    const auto scaled = [factor](int value) { return value >= QWIDGETSIZE_MAX ? value : qRound(value * factor); };
    const auto scaledSize = [&](QSize size) { return QSize(scaled(size.width()), scaled(size.height())); };
    setFont(ScaledFont(font(), factor));
    abstractEdit->setFont(ScaledFont(abstractEdit->font(), factor));
    for (QWidget* page : allPages()) {
        page->setMinimumSize(scaledSize(page->minimumSize()));
        QLayout* layout = page->layout();
        if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
            const QMargins m = grid->contentsMargins();
            grid->setContentsMargins(scaled(m.left()), scaled(m.top()), scaled(m.right()), scaled(m.bottom()));
            grid->setHorizontalSpacing(scaled(grid->horizontalSpacing()));
            grid->setVerticalSpacing(scaled(grid->verticalSpacing()));
        }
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
    bottomBar->setFixedHeight(scaled(bottomBar->minimumHeight()));
    recordCounter->setFixedWidth(scaled(recordCounter->minimumWidth()));
    abstractToolBar->setIconSize(scaledSize(abstractToolBar->iconSize()));
    arrangeCaptions();
    metrics_ = {scaled(metrics_.rowHeight), scaled(metrics_.editWidth), scaled(metrics_.labelWidth)};
}

// The pages scroll only where the available area cannot hold them whole.
void RecordEditor::keepPagesWhole(const QSize& available)
{
    ensurePolished(); // the theme's style sheet changes the sizes the controls ask for
    QSize need(0, 0);
    for (QWidget* page : allPages()) {
        // A page out of sight keeps the sizes its controls asked for before the scaling and the relabelling.
        for (QWidget* control : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            control->updateGeometry();
        need = need.expandedTo(page->minimumSize()).expandedTo(page->minimumSizeHint());
    }
    const QList<QScrollArea*> areas = pages->findChildren<QScrollArea*>(Qt::FindDirectChildrenOnly);
    for (QScrollArea* area : areas)
        area->setMinimumSize(need + QSize(2 * area->frameWidth(), 2 * area->frameWidth()));
    layout()->invalidate();
    const QSize excess = (layout()->minimumSize() - available).expandedTo(QSize(0, 0));
    for (QScrollArea* area : areas)
        area->setMinimumSize((area->minimumSize() - excess).expandedTo(QSize(0, 0)));
    layout()->activate();
}

// ---- the field panel

void RecordEditor::rebuildFieldPanel()
{
    clearPanel(fieldPanel);
    const int type = typeGroup->itemIndex();
    for (const PanelControl& control : PanelLayout(type, metrics_)) {
        if (control.kind == PanelControlKind::MonthCombo)
            buildMonthRow(control);
        else
            buildFieldRow(control);
    }
    setLookupStates(type);
    showRecordCounter();
}

void RecordEditor::clearPanel(QWidget* panel)
{
    QStringList names;
    if (panel == fieldPanel) {
        for (int i = 0; i <= 13; ++i)
            names << QStringLiteral("Ed%1").arg(i) << QStringLiteral("Comb%1").arg(i) << QStringLiteral("Lab%1").arg(i);
    } else if (panel == optionalPanel) {
        for (int i = 0; i <= 14; ++i)
            names << QStringLiteral("NLabel%1").arg(i) << QStringLiteral("NEdit%1").arg(i);
    }
    for (const QString& name : names) {
        // The control may be inside its own event (a key pressed in it), so it goes at the next turn.
        if (QWidget* control = panel->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly)) {
            control->setObjectName(QString());
            control->hide();
            control->deleteLater();
        }
    }
}

void RecordEditor::buildFieldRow(const PanelControl& control)
{
    if (control.kind == PanelControlKind::Label) {
        auto* label = fieldPanel->findChild<QLabel*>(control.name, Qt::FindDirectChildrenOnly);
        if (!label) {
            label = new QLabel(fieldPanel);
            label->setObjectName(control.name);
        }
        label->setGeometry(control.geometry);
        FitCaption(label, CatalogText(control.textId));
        label->show();
        return;
    }
    auto* edit = fieldPanel->findChild<DbEdit*>(control.name, Qt::FindDirectChildrenOnly);
    if (!edit) {
        edit = boundEdit(fieldPanel, QString());
        edit->setObjectName(control.name);
    }
    edit->setDataField(main_.fields().value(control.field).name);
    edit->setGeometry(control.geometry);
    edit->show();
}

void RecordEditor::buildMonthRow(const PanelControl& control)
{
    if (fieldPanel->findChild<QWidget*>(control.name, Qt::FindDirectChildrenOnly))
        return;
    auto* combo = new DbComboBox(fieldPanel);
    combo->setObjectName(control.name);
    combo->addItems(MonthEntries());
    combo->setDataSource(&module_.source);
    combo->setDataField(QStringLiteral("Monat"));
    combo->setGeometry(control.geometry);
    combo->show();
}

void RecordEditor::setLookupStates(int typeIndex)
{
    const LookupStates states = LookupStatesOf(typeIndex);
    const auto apply = [](LookupState state, QLabel* label, QLineEdit* edit, QToolButton* button) {
        label->setEnabled(state != LookupState::Off);
        edit->setEnabled(state != LookupState::Off);
        button->setEnabled(state == LookupState::On);
    };
    apply(states.ean, eanLabel, eanEdit, eanLookupButton);
    apply(states.isbn, isbnLabel, isbnEdit, isbnLookupButton);
    apply(states.issn, issnLabel, issnEdit, issnLookupButton);
}

// ---- opening, closing, keys

void RecordEditor::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    showPendingRecord();
    rebuildFieldPanel();
    navigator->setFocus();
}

void RecordEditor::showPendingRecord()
{
    if (PendingRecordNumber != 0) {
        main_.setRecNo(std::abs(PendingRecordNumber));
        PendingRecordNumber = 0;
    }
    enableKeyForEmptyKey();
    setCaption();
    showCover();
}

bool RecordEditor::storeBeforeClosing()
{
    storeAbstract();
    if (IsUntouchedNewRecord(main_))
        main_.cancel();
    takePendingEdits();
    if (main_.isEditing() && !main_.post())
        return false;
    PlaySoundResource(QStringLiteral("KLOPF"));
    return true;
}

void RecordEditor::done(int result)
{
    if (storeBeforeClosing())
        QDialog::done(result);
}

void RecordEditor::Button1Click() { close(); }

void RecordEditor::citeIntoWord()
{
    if (WordProcessors* link = WordProcessorLink())
        link->CiteIntoWord(main_);
}

void RecordEditor::citeIntoWriter()
{
    if (WordProcessors* link = WordProcessorLink())
        link->CiteIntoOpenOffice(main_);
}

void RecordEditor::switchToListView()
{
    PendingRecordNumber = -main_.recNo();
    close();
}

bool RecordEditor::ownsWidget(QObject* object) const
{
    auto* widget = qobject_cast<QWidget*>(object);
    return widget && (widget == this || isAncestorOf(widget));
}

bool RecordEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == abstractEdit && event->type() == QEvent::FocusOut)
        storeAbstract();
    if (watched == crossReferenceBox && event->type() == QEvent::FocusIn)
        fillCrossReferenceList();
    if (!ownsWidget(watched))
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        auto* edit = qobject_cast<DbEdit*>(watched);
        if (key->key() == Qt::Key_F4 && edit && edit->parentWidget() == fieldPanel) {
            expandAbbreviation(edit);
            return true;
        }
        return handleWindowKey(key);
    }
    case QEvent::MouseButtonDblClick:
        if (auto* edit = qobject_cast<DbEdit*>(watched); edit && (edit->parentWidget() == fieldPanel || edit == noteEdit)) {
            pickAbbreviation();
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (watched == urlEdit && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            openUrl();
        if (watched == coverLabel && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            loadCoverPicture();
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

// The window sees every key first; a key it acts on goes no further.
bool RecordEditor::handleWindowKey(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool altAlone = modifiers == Qt::AltModifier;
    const int page = pages->currentIndex();
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_Plus:
        if (!(event->modifiers() & Qt::KeypadModifier))
            return false;
        navigator->press(NavigatorButton::Insert);
        return true;
    case Qt::Key_F2:
        toggleSpecialCharacters();
        return true;
    case Qt::Key_Left:
        if (!altAlone)
            return false;
        navigator->press(NavigatorButton::Prior);
        return true;
    case Qt::Key_Right:
        if (!altAlone)
            return false;
        navigator->press(NavigatorButton::Next);
        return true;
    case Qt::Key_Up:
        if (!altAlone)
            return false;
        pages->setCurrentIndex((page + 1) % pages->count());
        return true;
    case Qt::Key_Down:
        if (!altAlone)
            return false;
        pages->setCurrentIndex((page + pages->count() - 1) % pages->count());
        return true;
    case Qt::Key_F:
        if (modifiers != Qt::ControlModifier)
            return false;
        searchEdit->setFocus();
        return true;
    default:
        return false;
    }
}

void RecordEditor::prepareContextMenu()
{
    for (const char* name : {"abbreviationsEntry", "specialCharactersEntry"})
        delete contextMenu->findChild<QAction*>(QString::fromLatin1(name));
    if (!inPanel_)
        return;
    QAction* strings = contextMenu->addAction(CatalogText(602), this, &RecordEditor::pickAbbreviation);
    strings->setObjectName(QStringLiteral("abbreviationsEntry"));
    QAction* special = contextMenu->addAction(CatalogText(615), this, &RecordEditor::showSpecialCharacters);
    special->setObjectName(QStringLiteral("specialCharactersEntry"));
}

// ---- abbreviations

void RecordEditor::expandAbbreviation(DbEdit* edit)
{
    bool ok = false;
    const QList<Abbreviation> items = CurrentAbbreviations(DataFolder, &ok);
    if (!ok) {
        dialogs().message(StringsFilePath() + QStringLiteral(": ") + CatalogText(414), Buttons::Ok, Beep::Exclamation);
        return;
    }
    if (IndexOfAbbreviation(items, edit->text()) < 0)
        return;
    main_.edit();
    PickedAbbreviation = LookupAbbreviation(items, edit->text());
    if (!PickedAbbreviation.isEmpty()) {
        edit->setText(PickedAbbreviation);
        edit->link().store(PickedAbbreviation);
    }
    PickedAbbreviation.clear();
}

void RecordEditor::pickAbbreviation()
{
    auto* target = qobject_cast<DbEdit*>(QApplication::focusWidget());
    {
        AbbreviationsWindow picker(this);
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

void RecordEditor::beforeNavigation(NavigatorButton button)
{
    if (button == NavigatorButton::Delete)
        storeAbstract(); // a delete that is not confirmed keeps the record with its abstract
    else
        takePendingEdits();
    addToValueLists();
    if (button == NavigatorButton::Insert)
        keyEdit->setEnabled(true);
    else if (!keyEdit->text().isEmpty())
        keyEdit->setEnabled(false);
}

void RecordEditor::afterNavigation(NavigatorButton button)
{
    if (button == NavigatorButton::Insert) {
        // The new record is an article; choosing it before the insert would change the record left behind.
        typeGroup->setItemIndex(0);
        pages->setCurrentIndex(General);
        keyEdit->setFocus();
        loadAbstract(); // the new record's abstract is empty, not the one of the record left behind
        return;
    }
    showMovedRecord();
}

void RecordEditor::showMovedRecord()
{
    enableKeyForEmptyKey();
    if (pages->currentIndex() == More)
        showSelectorsOfRecord();
    showCover();
    showRecordCounter();
    loadAbstract();
    setCaption();
    update();
}

void RecordEditor::insertIntoEmptyTable()
{
    if (main_.isEmpty() && main_.state() != Table::State::Insert)
        navigator->press(NavigatorButton::Insert);
}

void RecordEditor::renameKey()
{
    RenameCurrentKey(module_, returnPoint_);
}

void RecordEditor::pageChanged(int page)
{
    PlaySoundResource(QStringLiteral("CLICK"));
    if (page == More) {
        showSelectorsOfRecord();
        showCover();
    }
    if (page == Abstract || page == More)
        loadAbstract();
}

void RecordEditor::showSelectorsOfRecord()
{
    showCrossReference(main_.text(Field::Kreuzreferenz));
    genderBox->setCurrentIndex(GenderEntry(main_.text(Field::Geschlecht)));
}

// The stored value shows even before the list of keys is built, which happens when the box is entered.
void RecordEditor::showCrossReference(const QString& reference)
{
    crossReferenceBox->setCurrentIndex(crossReferenceBox->findText(reference, Qt::MatchFixedString | Qt::MatchCaseSensitive));
    crossReferenceBox->setEditText(reference);
    crossReferenceBox->lineEdit()->setCursorPosition(0);
}

void RecordEditor::fillCrossReferenceList()
{
    const QString reference = main_.text(Field::Kreuzreferenz);
    crossReferenceBox->clear();
    main_.checkBrowseMode();
    const Bookmark here = main_.bookmark();
    main_.disableControls();
    QStringList keys;
    for (Bookmark record : main_.allInOrder())
        keys << main_.valueAt(record, Field::Kuerzel);
    main_.gotoBookmark(here);
    main_.enableControls();
    crossReferenceBox->addItems(keys);
    showCrossReference(reference);
}

void RecordEditor::crossReferenceChosen(int entry)
{
    if (entry >= 0)
        main_.setText(Field::Kreuzreferenz, crossReferenceBox->itemText(entry));
}

void RecordEditor::genderChosen(int entry)
{
    main_.setText(Field::Geschlecht, GenderCode(entry));
}

void RecordEditor::copyCitationAsTeX()
{
    clipboard().setText(TeXCitation(main_.text(Field::Kuerzel)));
}

void RecordEditor::sendCitationToLyX()
{
    SendCitationToLyX(main_.text(Field::Kuerzel), CatalogText(23));
}

void RecordEditor::openUrl()
{
    const QString error = OpenUrlField(main_);
    if (!error.isEmpty())
        dialogs().message(error, Buttons::Ok, Beep::Exclamation);
}

void RecordEditor::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void RecordEditor::dropEvent(QDropEvent* event)
{
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        paths << (url.isLocalFile() ? url.toLocalFile() : url.toString());
    takeDroppedFiles(paths);
    event->acceptProposedAction();
}

void RecordEditor::takeDroppedFiles(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    takePendingEdits();
    main_.edit();
    main_.setText(Field::URL, paths.first());
    main_.post();
}

// ---- shown values

void RecordEditor::showRecordCounter() { recordCounter->setText(RecordCounterText(main_)); }

void RecordEditor::setCaption() { setWindowTitle(EditorCaption(main_)); }

void RecordEditor::loadAbstract()
{
    abstractEdit->clear();
    StringToRichText(main_.text(Field::Abstrakt), abstractEdit);
    abstractEdit->document()->setModified(false);
}

void RecordEditor::storeAbstract()
{
    if (!abstractEdit->document()->isModified())
        return;
    main_.setText(Field::Abstrakt, RichTextToString(abstractEdit));
    abstractEdit->document()->setModified(false);
}

// Before the record is posted (a move, an insert, a drop, closing): the abstract being typed goes into it,
// and a key that citations could not tell apart is warned about, as the key rename does.
void RecordEditor::takePendingEdits()
{
    storeAbstract();
    if (const int warning = KeyWarning(main_))
        dialogs().message(CatalogText(warning), Buttons::Ok, Beep::Exclamation);
}

// A record without a key can be given one; a stored key changes only through the rename.
void RecordEditor::enableKeyForEmptyKey()
{
    keyEdit->setEnabled(main_.state() == Table::State::Insert || main_.text(Field::Kuerzel).isEmpty());
}
