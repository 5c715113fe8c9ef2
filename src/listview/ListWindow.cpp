// The list window ListWindow: the whole table as a grid with field chooser, sorting, tolerant filter, selection and
// keywords.
#include "listview/ListWindow.h"

#include "biblio/TexText.h"
#include "biblio/WordProcessorLink.h"
#include "dbctrls/DbGrid.h"
#include "editor/CitationHandOff.h"
#include "listview/Keywords.h"
#include "listview/ListFilter.h"
#include "listview/ListRules.h"
#include "platform/ControlNames.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/ProcessValues.h"
#include "platform/Settings.h"
#include "platform/Sounds.h"
#include "store/Catalog.h"
#include "store/DataModule.h"
#include "store/Relabel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QItemSelection>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Section that holds every setting of this window: the Field[n] shown flags, the Width[n] column
// widths and RenderMarkup.
const QString ListViewSection = QStringLiteral("ListView");
// The filter state looks its field up by this stored name, so it must match the name the keywords
// field has in the table.
const QString KeywordsField = QStringLiteral("Schlagworte");
constexpr int MaxTolerance = 10;
constexpr int ShownByDefault = 3; // fields 0 to 3 are columns until the user chooses

Table& mainTable()
{
    return TheDataModule->table;
}

// The keys are indexed by field number rather than name, so stored flags and widths follow the
// table's field order.
QString FieldKey(int field)
{
    return QStringLiteral("Field[%1]").arg(field);
}
QString WidthKey(int field)
{
    return QStringLiteral("Width[%1]").arg(field);
}

// The key's code as the type-ahead counts keys: letters and digits as their characters, the navigation,
// keypad and function keys as the platform numbers them; 0 for keys that take no part.
int KeyCode(int key, Qt::KeyboardModifiers modifiers)
{
    // Keypad digits and operators get codes distinct from the main keyboard's; keypad keys not
    // listed here fall through to the general mapping below. Example: keypad 5 gives 101.
    if (modifiers & Qt::KeypadModifier) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return 96 + (key - Qt::Key_0);
        switch (key) {
        case Qt::Key_Asterisk:
            return 106;
        case Qt::Key_Plus:
            return 107;
        case Qt::Key_Minus:
            return 109;
        case Qt::Key_Period:
            return 110;
        case Qt::Key_Slash:
            return 111;
        default:
            break;
        }
    }
    // Qt's values for letters and digits equal their upper-case character codes (Qt::Key_A is
    // 0x41), so the key itself is the code.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return key;
    // F1 gives 112 and F12 gives 123.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 112 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    case Qt::Key_NumLock:
        return 144;
    case Qt::Key_ScrollLock:
        return 145;
    default:
        return 0;
    }
}

// SP_CustomBase serves as the marker for no icon.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text,
                        QStyle::StandardPixmap icon = QStyle::SP_CustomBase)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    if (icon != QStyle::SP_CustomBase)
        button->setIcon(parent->style()->standardIcon(icon));
    return button;
}

QGroupBox* MakeGroup(QWidget* parent, const char* name)
{
    auto* group = new QGroupBox(parent);
    group->setObjectName(QString::fromLatin1(name));
    return group;
}

} // namespace

ListWindow::ListWindow(QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("ListWindow"));
    PlaySoundResource(QStringLiteral("OPEN"));
    // An application-wide filter, so keys pressed in any child (grid, buttons, lists) reach
    // eventFilter; the destructor removes it again.
    qApp->installEventFilter(this);
    Table& table = mainTable();
    // The table's filter event is MainFilterRecord, which reads the process-wide ListFilter state,
    // so that state has to be set before filtering is switched on.
    table.setFilterFunction(MainFilterRecord);
    table.setFiltered(false);
    ListFilter().setText(QString());

    buildControls();
    // Values are shown, filtered and sorted as text, their TeX markup rendered, unless the settings say otherwise.
    const bool rendered = SettingsFile().readBool(ListViewSection, QStringLiteral("RenderMarkup"), true);
    // The same flag drives the grid's display, the filter test and, in sortByColumn, the sort
    // keys, so what is seen, filtered and sorted agree.
    ListFilter().setRendersMarkup(rendered);
    if (rendered)
        grid->gridModel()->setDisplayText(DisplayTextByLine);
    RelabelOwned(owner ? static_cast<QObject*>(owner) : this);
    labelControls();

    // The range is set before setSlider, which blocks signals, so no filtering runs yet.
    toleranceSlider->setRange(0, MaxTolerance);
    setSlider(DefaultFilterTolerance);
    // One shown flag per table field, read from Field[n] with fields 0 to 3 shown by default.
    // buildChooser and buildColumns both read these flags, so they are filled first.
    marks_.fill(false, table.fieldCount());
    for (int field = 0; field < table.fieldCount(); ++field)
        marks_[field] = SettingsFile().readBool(ListViewSection, FieldKey(field), field <= ShownByDefault);
    buildChooser();
    buildColumns();
    // The value list is rebuilt from every record before the list widget is filled from it.
    BuildKeywordList(*TheDataModule);
    loadKeywordList();
    // Selects the first filter-field entry. filterFieldChosen then sets the default tolerance and
    // the field name and applies the still empty text, which leaves the table unfiltered.
    selectFilterEntry(0);
    filterFieldChosen();
    // The status follows the table's current record and the grid's selection wherever they change.
    connect(&TheDataModule->source, &DataSource::currentChanged, this, &ListWindow::showStatusPanels);
    connect(&TheDataModule->source, &DataSource::layoutChanged, this, &ListWindow::showStatusPanels);
    connect(grid->gridModel(), &GridModel::selectionChanged, this, &ListWindow::showSelectionState);
}

ListWindow::~ListWindow()
{
    // The data source's signals are cut first, so that the table changes below no longer reach
    // this window's status slots.
    disconnect(&TheDataModule->source, nullptr, this, nullptr);
    qApp->removeEventFilter(this);
    Table& table = mainTable();
    // Filter off and text cleared so the table shows every record again; the primary index is
    // restored before the record number below is computed.
    table.setFiltered(false);
    ListFilter().setText(QString());
    DataModule::definePrimaryIndex(table);
    // The editor counts records in the primary order, so the chosen record is counted there.
    if (PendingRecordNumber > 0 && table.bookmarkValid(chosenForEditing_))
        PendingRecordNumber = table.recNoOf(chosenForEditing_);
}

// ---- building

void ListWindow::buildControls()
{
    // A dialog without minimise or maximise buttons that opens maximised.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowState(Qt::WindowMaximized);

    fieldChooser = MakeGroup(this, "fieldChooser");

    grid = new DbGrid(&TheDataModule->source, this);
    grid->setObjectName(QStringLiteral("grid"));
    keywordPanel = new QWidget(this);
    keywordPanel->setObjectName(QStringLiteral("Panel1"));
    keywordTitle = new QLabel(keywordPanel);
    keywordTitle->setObjectName(QStringLiteral("Label1"));
    QFont bold = keywordTitle->font();
    bold.setBold(true);
    keywordTitle->setFont(bold);
    keywordList = new QListWidget(keywordPanel);
    keywordList->setObjectName(QStringLiteral("ListBox1"));
    // The list widget sorts its rows, so row order is alphabetical and not the value list's.
    // markKeywordsOfSelection therefore reads the rows from the widget.
    keywordList->setSortingEnabled(true);
    deleteKeywordButton = MakeButton(keywordPanel, "deleteKeywordButton", QString(), QStyle::SP_TrashIcon);
    auto* panelLayout = new QVBoxLayout(keywordPanel);
    panelLayout->setContentsMargins(4, 0, 0, 0);
    panelLayout->addWidget(keywordTitle);
    panelLayout->addWidget(keywordList, 1);
    panelLayout->addWidget(deleteKeywordButton);
    splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(grid);
    splitter->addWidget(keywordPanel);
    splitter->setStretchFactor(0, 1);
    splitter->setSizes({900, 220});
    // Hidden at the start; toggleKeywordPanel and resetFilter show it.
    keywordPanel->hide();

    statusBar = new QStatusBar(this);
    statusBar->setSizeGripEnabled(false);
    // Four panels matching the four texts of StatusPanelTexts; statusPanel counts them from 1, and
    // filterEditLeft writes the fourth directly.
    for (int width : {250, 250, 250, 50}) {
        auto* panel = new QLabel(statusBar);
        panel->setMinimumWidth(width);
        statusBar->addWidget(panel);
        panels_ << panel;
    }

    filterGroup = MakeGroup(this, "filterGroup");
    filterFieldBox = new QComboBox(filterGroup);
    filterFieldBox->setObjectName(QStringLiteral("filterFieldBox"));
    filterFieldBox->setMinimumWidth(140);
    filterEdit = new QLineEdit(filterGroup);
    filterEdit->setObjectName(QStringLiteral("filterEdit"));
    filterEdit->setMinimumWidth(160);
    filterEdit->installEventFilter(this);
    toleranceSlider = new QSlider(Qt::Vertical, filterGroup);
    toleranceSlider->setObjectName(QStringLiteral("toleranceSlider"));
    toleranceSlider->setTickPosition(QSlider::TicksRight);
    toleranceSlider->setFixedHeight(64);
    toleranceSlider->setInvertedAppearance(true); // 0, the most precise, at the top
    auto* filterLayout = new QHBoxLayout(filterGroup);
    auto* filterFields = new QVBoxLayout;
    filterFields->addWidget(filterFieldBox);
    filterFields->addWidget(filterEdit);
    filterLayout->addLayout(filterFields);
    filterLayout->addWidget(toleranceSlider);

    keywordGroup = MakeGroup(this, "keywordGroup");
    showKeywordsButton = MakeButton(keywordGroup, "showKeywordsButton", QString(), QStyle::SP_FileDialogListView);
    groupButton = MakeButton(keywordGroup, "groupButton", QString(), QStyle::SP_FileDialogNewFolder);
    resetFilterButton = MakeButton(keywordGroup, "resetFilterButton", QString(), QStyle::SP_BrowserReload);
    auto* tagLayout = new QHBoxLayout(keywordGroup);
    for (QPushButton* button : {showKeywordsButton, groupButton, resetFilterButton})
        tagLayout->addWidget(button);

    selectionGroup = MakeGroup(this, "selectionGroup");
    lyxButton = MakeButton(selectionGroup, "BtLyX", QStringLiteral("L&yX"));
    wordButton = MakeButton(selectionGroup, "BtWord", QStringLiteral("&Word"));
    writerButton = MakeButton(selectionGroup, "BtOO", QStringLiteral("&OpenOffice"));
    editButton = MakeButton(selectionGroup, "editButton", QString(), QStyle::SP_FileDialogContentsView);
    exportBibTeXButton = MakeButton(selectionGroup, "exportBibTeXButton", QStringLiteral("&BibTeX"));
    deleteButton = MakeButton(selectionGroup, "deleteButton", QString(), QStyle::SP_DialogDiscardButton);
    auto* selectionLayout = new QHBoxLayout(selectionGroup);
    for (QPushButton* button : {lyxButton, wordButton, writerButton, editButton, exportBibTeXButton, deleteButton})
        selectionLayout->addWidget(button);

    exportGroup = MakeGroup(this, "exportGroup");
    csvButton = MakeButton(exportGroup, "csvButton", QStringLiteral("&CSV"));
    excelButton = MakeButton(exportGroup, "excelButton", QStringLiteral("E&xcel"));
    wordTableButton = MakeButton(exportGroup, "wordTableButton", QStringLiteral("Wor&d"));
    htmlButton = MakeButton(exportGroup, "htmlButton", QStringLiteral("&HTML"));
    auto* exportLayout = new QHBoxLayout(exportGroup);
    for (QPushButton* button : {csvButton, excelButton, wordTableButton, htmlButton})
        exportLayout->addWidget(button);

    // The close button sits outside the groups, bottom-aligned at the end of the strip.
    closeButton = MakeButton(this, "BtClose", QString(), QStyle::SP_DialogCloseButton);

    auto* strip = new QHBoxLayout;
    strip->addWidget(filterGroup);
    strip->addWidget(keywordGroup);
    strip->addWidget(selectionGroup);
    strip->addWidget(exportGroup);
    strip->addStretch(1);
    strip->addWidget(closeButton, 0, Qt::AlignBottom);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fieldChooser);
    layout->addWidget(splitter, 1);
    layout->addWidget(statusBar);
    layout->addLayout(strip);

    // The buttons without a caption to carry an access key answer a shortcut, shown in their tooltips.
    const QList<std::pair<QPushButton*, QKeySequence>> keys = {
        {editButton, Qt::CTRL | Qt::Key_E},         {deleteButton, Qt::CTRL | Qt::Key_Delete},
        {showKeywordsButton, Qt::CTRL | Qt::Key_K}, {groupButton, Qt::CTRL | Qt::Key_G},
        {resetFilterButton, Qt::CTRL | Qt::Key_R},  {deleteKeywordButton, Qt::CTRL | Qt::SHIFT | Qt::Key_Delete},
        {closeButton, Qt::CTRL | Qt::Key_W}};
    for (const auto& [button, key] : keys)
        button->setShortcut(key);

    // A mouse release in a cell drives the Shift-click range selection.
    connect(grid, &DbGrid::cellMouseUp, this, &ListWindow::extendRange);
    connect(grid, &QAbstractItemView::doubleClicked, this, &ListWindow::editClickedRecord);
    connect(grid, &DbGrid::recordChosen, this, &ListWindow::editCurrentRecord);
    connect(grid, &DbGrid::titleClicked, this, &ListWindow::sortByColumn);
    // activated fires only on the user's own choice, so programmatic changes of the entry never
    // reset the tolerance.
    connect(filterFieldBox, &QComboBox::activated, this, &ListWindow::filterFieldChosen);
    // Every keystroke in the edit filters the whole table again.
    connect(filterEdit, &QLineEdit::textChanged, this, &ListWindow::filterTextChanged);
    connect(toleranceSlider, &QSlider::valueChanged, this, &ListWindow::toleranceChanged);
    connect(resetFilterButton, &QPushButton::clicked, this, &ListWindow::resetFilter);
    connect(editButton, &QPushButton::clicked, this, &ListWindow::editSelectedRecord);
    connect(deleteButton, &QPushButton::clicked, this, &ListWindow::deleteSelection);
    connect(closeButton, &QPushButton::clicked, this, &ListWindow::BtCloseClick);
    connect(showKeywordsButton, &QPushButton::clicked, this, &ListWindow::toggleKeywordPanel);
    connect(keywordList, &QListWidget::itemDoubleClicked, this, &ListWindow::filterByKeyword);
    connect(groupButton, &QPushButton::clicked, this, &ListWindow::groupUnderKeyword);
    connect(deleteKeywordButton, &QPushButton::clicked, this, &ListWindow::deleteKeyword);
    // The word processors' buttons work where the program has installed its office link.
    for (QPushButton* wordProcessor : {wordButton, writerButton, wordTableButton})
        wordProcessor->setEnabled(WordProcessorLink() != nullptr);
    connect(lyxButton, &QPushButton::clicked, this, &ListWindow::sendCitationToLyX);
    connect(wordButton, &QPushButton::clicked, this, &ListWindow::citeIntoWord);
    connect(writerButton, &QPushButton::clicked, this, &ListWindow::citeIntoWriter);
    connect(exportBibTeXButton, &QPushButton::clicked, this, &ListWindow::exportSelectionToBibTeX);
    connect(csvButton, &QPushButton::clicked, this, &ListWindow::exportCsv);
    connect(excelButton, &QPushButton::clicked, this, &ListWindow::exportExcel);
    connect(wordTableButton, &QPushButton::clicked, this, &ListWindow::exportWordTable);
    connect(htmlButton, &QPushButton::clicked, this, &ListWindow::exportHtml);
}

void ListWindow::labelControls()
{
    // All captions come from the catalogue by number, so they follow the program's language.
    setWindowTitle(CatalogText(541));
    grid->setAccessibleName(windowTitle());
    fieldChooser->setTitle(CatalogText(543));
    keywordTitle->setText(ColumnTitle(mainTable(), Field::Schlagworte));
    exportGroup->setTitle(CatalogText(436));
    filterGroup->setTitle(CatalogText(96));
    selectionGroup->setTitle(CatalogText(603));
    keywordGroup->setTitle(CatalogText(614));
    const QList<std::pair<QWidget*, int>> hints = {
        {wordButton, 68},          {lyxButton, 94},         {editButton, 603},         {exportBibTeXButton, 205},
        {deleteButton, 545},       {writerButton, 127},     {closeButton, 90},         {groupButton, 131},
        {showKeywordsButton, 134}, {resetFilterButton, 19}, {deleteKeywordButton, 93}, {filterEdit, 42},
        {keywordList, 20},         {filterFieldBox, 21},    {toleranceSlider, 133}};
    for (const auto& [control, message] : hints)
        control->setToolTip(CatalogText(message));
    // Each export tooltip is the group title without "..." followed by the caption without its
    // access-key ampersand: "&CSV" contributes "CSV".
    const QString exportTo = QString(CatalogText(436)).remove(QStringLiteral("..."));
    for (QPushButton* button : {csvButton, excelButton, wordTableButton, htmlButton})
        button->setToolTip(exportTo + QString(button->text()).remove(QLatin1Char('&')));
    NameControls(this);
    filterEdit->setPlaceholderText(CatalogText(42));
}

void ListWindow::buildChooser()
{
    // Counts how often each title occurs over all fields, including fields the chooser does not
    // offer.
    QHash<QString, int> titles;
    for (int field = 0; field < mainTable().fieldCount(); ++field)
        ++titles[ColumnTitle(mainTable(), field)];
    for (int field = 0; field < mainTable().fieldCount(); ++field) {
        if (!IsChoosableField(field))
            continue;
        const QString title = ColumnTitle(mainTable(), field);
        auto* box = new QCheckBox(title, fieldChooser);
        // The name "CB" plus the field number is how toggleColumn and chooserBox find the field
        // again; toggleColumn reads at most two digits.
        box->setObjectName(QStringLiteral("CB%1").arg(field));
        // Fields that share a title ("Type") are told apart by their stored names for a screen reader.
        if (titles.value(title) > 1)
            box->setAccessibleName(QStringLiteral("%1 (%2)").arg(title, mainTable().fields()[field].name));
        box->setChecked(marks_[field]);
        // clicked is emitted on user clicks, not on setChecked, so code that checks a box itself
        // has to call toggleColumn directly.
        connect(box, &QCheckBox::clicked, this, [this, box] { toggleColumn(box); });
    }
    layOutChooser();
}

// The boxes in as many columns as the group's width holds, each wide enough for the longest title of the language.
void ListWindow::layOutChooser()
{
    // Direct children in creation order, which is field order, so the grid positions follow the
    // field numbers.
    const QList<QCheckBox*> boxes = fieldChooser->findChildren<QCheckBox*>(Qt::FindDirectChildrenOnly);
    QSize widest;
    for (const QCheckBox* box : boxes)
        widest = widest.expandedTo(box->sizeHint());
    const ChooserGrid grid = ChooserGridFor(fieldChooser->width(), widest, LargeScreen);
    int p = 0;
    for (QCheckBox* box : boxes)
        box->setGeometry(ChooserBoxGeometry(++p, grid, LargeScreen));
    // The group's minimum height reaches 8 px below the last box so that every row stays visible;
    // it is zero without boxes. Each resize of the group runs this again through eventFilter.
    fieldChooser->setMinimumHeight(boxes.isEmpty() ? 0 : boxes.last()->geometry().bottom() + 8);
}

void ListWindow::buildColumns()
{
    GridModel* model = grid->gridModel();
    // Shown fields become columns in field order, each with its stored width or, when none is
    // stored, its optimal width (a fallback of −1 means none).
    for (int field = 0; field < marks_.size(); ++field) {
        if (!marks_[field])
            continue;
        model->appendColumn({fieldName(field), ColumnTitle(mainTable(), field), widthSetting(field, -1)});
    }
    showColumnsInFilterList();
}

// The filter-field list offers the columns' fields in column order, each entry tied to its field number
// (two fields may share a title); the chosen field stays chosen while its column is shown.
void ListWindow::showColumnsInFilterList()
{
    // The chosen field is read before clear() drops the entries.
    const int chosen = chosenFilterField();
    const GridModel* model = grid->gridModel();
    // The list is rebuilt without change notifications going out.
    const QSignalBlocker quiet(filterFieldBox);
    filterFieldBox->clear();
    for (int column = 0; column < model->columnCount(); ++column)
        filterFieldBox->addItem(model->columns()[column].title, model->fieldOf(column));
    const int entry = filterFieldBox->findData(chosen);
    // When the chosen field's column is gone, the first entry is taken and the filter state
    // switches to its field. Example: with field 5 hidden, entry 0 and its field take over.
    filterFieldBox->setCurrentIndex(std::max(entry, 0));
    if (entry < 0)
        ListFilter().setField(fieldName(chosenFilterField()));
}

// The field of the selected entry of the filter-field list (the first when none is selected); the key without entries.
int ListWindow::chosenFilterField() const
{
    const QVariant field = filterFieldBox->itemData(std::max(filterFieldBox->currentIndex(), 0));
    return field.isValid() ? field.toInt() : Field::Kuerzel;
}

QString ListWindow::fieldName(int field) const
{
    // An out-of-range field number yields the default entry's name, which is empty.
    return mainTable().fields().value(field).name;
}

// Setting Width[field]; without it, the field's optimal width (or the fallback when one is given).
int ListWindow::widthSetting(int field, int fallback) const
{
    // Existence is checked first because the fallback may be −1, which is not a usable width.
    // Example: without a stored key, widthSetting(f, −1) computes the optimal width while
    // widthSetting(f, 120) gives 120.
    if (SettingsFile().valueExists(ListViewSection, WidthKey(field)))
        return SettingsFile().readInteger(ListViewSection, WidthKey(field), fallback);
    return fallback >= 0 ? fallback : optimalWidth(field);
}

QCheckBox* ListWindow::chooserBox(int field) const
{
    // Null for a field the chooser does not offer.
    return fieldChooser->findChild<QCheckBox*>(QStringLiteral("CB%1").arg(field));
}

QString ListWindow::statusPanel(int panel) const
{
    // Panels count from 1; a number outside 1 to 4 gives an empty text.
    return panels_.value(panel - 1) ? panels_[panel - 1]->text() : QString();
}

void ListWindow::loadKeywordList()
{
    // Replaces every row with the module's value list; callers rebuild that list first whenever
    // records changed.
    keywordList->clear();
    keywordList->addItems(TheDataModule->valueLists[KeywordListId]);
}

void ListWindow::setSlider(int value)
{
    // Moves the control without running its handler, so no filtering starts.
    const QSignalBlocker quiet(toleranceSlider);
    toleranceSlider->setValue(value);
}

void ListWindow::selectFilterEntry(int index)
{
    const QSignalBlocker quiet(filterFieldBox);
    filterFieldBox->setCurrentIndex(index);
}

// ---- showing, closing

void ListWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example a restore, so the jump to
    // the pending record runs only when the program shows the window.
    if (!event->spontaneous())
        goToPendingRecord();
}

void ListWindow::goToPendingRecord()
{
    // Keeps the filter state's field in step with the chosen entry before anything filters.
    ListFilter().setField(fieldName(chosenFilterField()));
    if (PendingRecordNumber < 0) {
        // The editor counted in the primary order with every record, so the record is found there.
        const std::vector<Bookmark> all = mainTable().allInOrder();
        // A negative number is the editor's 1-based position in primary order over all records,
        // negated: −3 selects all[2]. A position out of range is ignored, and the number is reset
        // either way so later shows do not jump again.
        const size_t position = size_t(-PendingRecordNumber) - 1;
        if (position < all.size())
            mainTable().gotoBookmark(all[position]);
        PendingRecordNumber = 0;
    }
    showSelectionState();
}

void ListWindow::done(int result)
{
    // Settings are saved only on the first call, however often done runs.
    if (!closed_) {
        closed_ = true;
        saveColumnSettings();
    }
    QDialog::done(result);
}

void ListWindow::saveColumnSettings()
{
    PlaySoundResource(QStringLiteral("KLOPF"));
    TheDataModule->refreshBibFieldNames();
    IniFile& settings = SettingsFile();
    // The shown flag is written for every field, widths only for the shown columns, keyed by the
    // field number found from the column's name, so hidden columns keep their earlier widths.
    for (int field = 0; field < marks_.size(); ++field)
        settings.writeBool(ListViewSection, FieldKey(field), marks_[field]);
    for (const GridColumn& column : grid->gridModel()->columns())
        settings.writeInteger(ListViewSection, WidthKey(mainTable().fieldIndex(column.fieldName)), column.width);
}

void ListWindow::BtCloseClick()
{
    close();
}

// ---- columns and sorting

int ListWindow::optimalWidth(int field) const
{
    return ::OptimalWidth(LongestText(mainTable(), field), logicalDpiX());
}

void ListWindow::toggleColumn(QCheckBox* box)
{
    // The field comes from the characters after "CB": "CB7" gives 7 and "CB42" gives 42.
    const int field = box->objectName().mid(2, 2).toInt();
    GridModel* model = grid->gridModel();
    const int found = model->columnOfField(field);
    if (box->isChecked() && found < 0) {
        const int last = int(model->columns().size());
        marks_[field] = true;
        // The column goes to the index equal to its field number when that many columns exist,
        // otherwise to the end. Example: with columns for fields 0, 1 and 3, field 2 goes in at
        // index 2, before field 3.
        const int position = field < last ? field : last;
        model->insertColumnAt(position, {fieldName(field), ColumnTitle(mainTable(), field), widthSetting(field, -1)});
        // The columns moved one place to the right take their stored widths again.
        for (int moved = position + 1; moved < model->columns().size(); ++moved) {
            const GridColumn& column = model->columns()[moved];
            model->setColumnWidth(moved, widthSetting(mainTable().fieldIndex(column.fieldName), column.width));
        }
        showColumnsInFilterList();
    } else if (!box->isChecked() && found >= 0) {
        model->removeColumnAt(found);
        marks_[field] = false;
        showColumnsInFilterList();
    }
}

void ListWindow::sortByColumn(int column)
{
    GridModel* model = grid->gridModel();
    const GridColumn clicked = model->columns().value(column);
    const int field = model->fieldOf(column);
    Table& table = mainTable();
    // Every index is dropped first, so at most one sort order, built on the clicked field, is
    // active.
    table.clearIndexes();
    if (field < 0) {
        dialogs().message(CatalogText(103));
    } else {
        // A click also resets the sorted column to its optimal width.
        model->setColumnWidth(column, optimalWidth(field));
        const QString index = QStringLiteral("index_") + clicked.fieldName;
        IndexDef order{index, {field}, true};
        // With rendered markup the sort keys are the rendered texts, so the order matches what is
        // shown.
        if (ListFilter().rendersMarkup())
            order.keyOf = DisplayTextByLine;
        table.addIndex(order);
        table.setActiveIndex(index);
    }
    // Points the filter-field list at the sorted column's field when the list holds it.
    const int entry = filterFieldBox->findData(field);
    if (entry >= 0)
        selectFilterEntry(entry);
}

// ---- status and selection

void ListWindow::showSelectionState()
{
    showStatusPanels();
    // Keyword marking scans the selected records, so it runs only while the panel is visible.
    if (keywordPanel->isVisible())
        markKeywordsOfSelection();
}

void ListWindow::showStatusPanels()
{
    const QStringList texts = StatusPanelTexts(grid->gridModel()->selectedCount(), mainTable().recordCount(),
                                               mainTable().recNo(), !filterEdit->text().isEmpty());
    for (int panel = 0; panel < panels_.size(); ++panel)
        panels_[panel]->setText(texts[panel]);
}

void ListWindow::markKeywordsOfSelection()
{
    // Several rows can be marked at once here; filterByKeyword and deleteKeyword switch back to
    // single selection.
    keywordList->setSelectionMode(QAbstractItemView::MultiSelection);
    QStringList values;
    for (Bookmark record : grid->gridModel()->selectedRecords())
        values << mainTable().valueAt(record, Field::Schlagworte);
    QStringList keywords;
    for (int row = 0; row < keywordList->count(); ++row)
        keywords << keywordList->item(row)->text();
    const QSet<QString> marked = KeywordsToMark(keywords, values);
    // One selection change for the whole list: item by item, each change would repaint the list.
    QItemSelection selection;
    const QAbstractItemModel* list = keywordList->model();
    // Runs of consecutive marked rows become one range each: marked rows 2, 3, 4 and 7 give two
    // ranges. Setting row to end skips the unmarked row that ended the run.
    for (int row = 0; row < keywords.size(); ++row) {
        int end = row;
        while (end < keywords.size() && marked.contains(keywords[end]))
            ++end;
        if (end > row)
            selection.select(list->index(row, 0), list->index(end - 1, 0));
        row = end;
    }
    // ClearAndSelect also unmarks rows that no longer match.
    keywordList->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void ListWindow::extendRange(Qt::KeyboardModifiers modifiers)
{
    // Without Shift the clicked record becomes the new anchor. With Shift and an existing anchor
    // it becomes the range's end and the range is selected; a Shift-click without an anchor only
    // sets the anchor. Bookmark 0 means none.
    const bool shift = modifiers & Qt::ShiftModifier;
    if (!shift)
        rangeAnchor_ = 0;
    if (rangeAnchor_)
        rangeEnd_ = mainTable().bookmark();
    else
        rangeAnchor_ = mainTable().bookmark();
    if (rangeAnchor_ && rangeEnd_ && shift)
        selectRange();
}

void ListWindow::selectRange()
{
    if (mainTable().isEmpty())
        return;
    // The range leaves the clicked end record out.
    grid->gridModel()->selectRecords(RangeWithoutEnd(mainTable(), rangeAnchor_, rangeEnd_));
}

void ListWindow::selectAll()
{
    const Table& table = mainTable();
    std::vector<Bookmark> all;
    all.reserve(size_t(table.recordCount()));
    for (int position = 0; position < table.recordCount(); ++position)
        all.push_back(table.bookmarkAt(position));
    grid->gridModel()->selectRecords(all);
    // The table moves to the last record after everything is selected.
    mainTable().last();
}

// ---- keys and the wheel

bool ListWindow::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    // The application-wide filter sees events of every widget; only this window and its
    // descendants are handled.
    const bool inWindow = widget && (widget == this || isAncestorOf(widget));
    if (!inWindow)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        // A key that a child leaves unused travels on to its parents and would pass this filter
        // again; only the focused widget's event is handled, so each key is handled once.
        if (widget != QApplication::focusWidget())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Keys typed into the filter edit are its own; Esc there does not close the window either.
        if (widget == filterEdit)
            return key->key() == Qt::Key_Escape;
        return handleWindowKey(key->key(), key->modifiers());
    }
    case QEvent::FocusOut:
        // Leaving the edit refreshes the fourth panel.
        if (widget == filterEdit)
            filterEditLeft();
        return false;
    case QEvent::Resize:
        // A resize of the chooser lays its boxes out again.
        if (widget == fieldChooser)
            layOutChooser();
        return false;
    case QEvent::MouseButtonPress:
        // Click sound when a press lands in the chooser while the focus is outside it.
        if (fieldChooser->isAncestorOf(widget) && !fieldChooser->isAncestorOf(QApplication::focusWidget()))
            PlaySoundResource(QStringLiteral("CLICK"));
        return false;
    default:
        return false;
    }
}

// Returns true when the key is used up here.
bool ListWindow::handleWindowKey(int key, Qt::KeyboardModifiers modifiers)
{
    if (key == Qt::Key_Escape) {
        close();
        return true;
    }
    // Exactly Control, without Shift or Alt; other modifiers such as keypad are not checked.
    if (key == Qt::Key_A
        && (modifiers & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) == Qt::ControlModifier) {
        selectAll();
        return true;
    }
    const int code = KeyCode(key, modifiers);
    // The code is taken as a character and upper-cased by the search: A (65) searches for A, and
    // keypad 1 (97), 'a', also finds A. Returning false lets the key still reach the widget.
    if (code >= 33 && code <= 154)
        typeAhead(QChar(code));
    return false;
}

void ListWindow::typeAhead(QChar key)
{
    // Searches the chosen filter field, starting after the current record.
    if (const Bookmark found = TypeAheadTarget(mainTable(), chosenFilterField(), key))
        mainTable().gotoBookmark(found);
}

// ---- editing and deleting

bool ListWindow::oneRowSelected() const
{
    // The guard for editing and citing: any count other than one warns and refuses.
    if (grid->gridModel()->selectedCount() == 1)
        return true;
    dialogs().message(CatalogText(73), Buttons::Ok, Beep::Warning);
    return false;
}

void ListWindow::editSelectedRecord()
{
    if (!oneRowSelected())
        return;
    // A positive number is the position in the current sorted and filtered order, kept with the
    // bookmark. The destructor turns it into a primary-order number, so closing the window is how
    // editing starts.
    PendingRecordNumber = mainTable().recNo();
    chosenForEditing_ = mainTable().bookmark();
    close();
}

void ListWindow::sendCitationToLyX()
{
    if (!oneRowSelected())
        return;
    // Cites by the current record's key; an empty returned text means success, anything else is
    // shown as a warning.
    const QString failure = SendCitationToLyX(
        mainTable().text(Field::Kuerzel),
        QStringLiteral(
            "Error while trying to write to LyXServer.\nMake sure LyX is running and the LyX pipe is properly configured."));
    if (!failure.isEmpty())
        dialogs().message(failure, Buttons::Ok, Beep::Warning);
}

void ListWindow::citeIntoWord()
{
    citeSelected(true);
}

void ListWindow::citeIntoWriter()
{
    citeSelected(false);
}

void ListWindow::citeSelected(bool word)
{
    if (!oneRowSelected())
        return;
    // Does nothing without an installed office link, and the buttons are disabled then.
    if (WordProcessors* link = WordProcessorLink())
        ShowNotices(word ? link->CiteIntoWord(mainTable()) : link->CiteIntoOpenOffice(mainTable()));
}

void ListWindow::editCurrentRecord()
{
    // The selection is reduced to the current record so that the one-row check passes.
    grid->gridModel()->clearSelection();
    grid->gridModel()->selectRecord(mainTable().bookmark());
    editSelectedRecord();
}

void ListWindow::editClickedRecord()
{
    // The key is read before the filter goes off, since the current record may change then;
    // clearing the edit also filters again through textChanged.
    const QString key = mainTable().text(Field::Kuerzel);
    filterEdit->clear();
    mainTable().setFiltered(false);
    mainTable().locate(Field::Kuerzel, key);
    editSelectedRecord();
}

void ListWindow::deleteSelection()
{
    GridModel* model = grid->gridModel();
    if (model->selectedCount() == 0) {
        // With nothing selected, a warning and no deletion.
        dialogs().message(CatalogText(40), Buttons::Ok, Beep::Warning);
        model->clearSelection();
        return;
    }
    // The selected records themselves go: by key, a record sharing a selected record's key could go in its place.
    const QSet<Bookmark> doomed(model->selectedRecords().begin(), model->selectedRecords().end());
    // Confirmation is asked unless the setting turns it off; without it there is only a beep.
    if (SettingsFile().readBool(QStringLiteral("Default"), QStringLiteral("ConfirmDelete"), true)) {
        if (dialogs().message(CatalogText(41), Buttons::YesNoDefaultNo, Beep::Question) != Answer::Yes) {
            model->clearSelection();
            return;
        }
    } else {
        dialogs().beep(Beep::Question);
    }
    Table& table = mainTable();
    model->clearSelection();
    // Controls stay disabled while the records go and per-record delete confirmation is suspended,
    // then both are restored. The keyword list is rebuilt afterwards since the deleted records may
    // have held keywords.
    table.disableControls();
    TheDataModule->suspendDeleteConfirmation(true);
    table.removeWhere([&doomed](const Table&, Bookmark record) { return doomed.contains(record); });
    TheDataModule->suspendDeleteConfirmation(false);
    table.enableControls();
    BuildKeywordList(*TheDataModule);
    loadKeywordList();
}

// ---- filter

void ListWindow::filterFieldChosen()
{
    // Choosing a field resets the tolerance to the default before filtering.
    setSlider(DefaultFilterTolerance);
    ListFilter().setField(fieldName(chosenFilterField()));
    applyFilter();
}

void ListWindow::filterTextChanged()
{
    applyFilter();
}

// An empty filter edit means no filter, whatever field or tolerance is chosen.
void ListWindow::applyFilter()
{
    Table& table = mainTable();
    // Tolerance and text go into the shared state before setFiltered, because the table's filter
    // event reads them for each record.
    table.disableControls();
    ListFilter().setTolerance(toleranceSlider->value());
    ListFilter().setText(filterEdit->text());
    table.setFiltered(!filterEdit->text().isEmpty());
    table.enableControls();
}

void ListWindow::filterEditLeft()
{
    // With an empty edit, panel 4 gets the same catalogue text that StatusPanelTexts uses when no
    // filter is typed.
    if (filterEdit->text().isEmpty())
        panels_[3]->setText(CatalogText(100));
}

void ListWindow::toleranceChanged()
{
    applyFilter();
}

void ListWindow::resetFilter()
{
    // Clearing the edit turns the filter off through textChanged. Hiding and then showing the
    // keyword panel leaves it visible whatever its state was.
    selectFilterEntry(0);
    filterEdit->clear();
    keywordPanel->hide();
    keywordPanel->show();
    grid->setFocus();
}

// ---- keywords

void ListWindow::toggleKeywordPanel()
{
    // Reloads the list, then flips the panel; hiding it also turns the filter off. The edit is
    // cleared and the marks are refreshed.
    loadKeywordList();
    keywordPanel->setVisible(!keywordPanel->isVisible());
    if (!keywordPanel->isVisible())
        mainTable().setFiltered(false);
    filterEdit->clear();
    showSelectionState();
}

void ListWindow::filterByKeyword()
{
    // Single selection, so only the double-clicked keyword stays marked.
    keywordList->setSelectionMode(QAbstractItemView::SingleSelection);
    // setChecked emits no clicked, so toggleColumn is called directly; it does nothing when the
    // keywords column is already shown.
    if (QCheckBox* box = chooserBox(Field::Schlagworte)) {
        box->setChecked(true);
        toggleColumn(box);
    }
    const QListWidgetItem* item = keywordList->currentItem();
    if (!item)
        return;
    const int entry = filterFieldBox->findData(Field::Schlagworte);
    if (entry >= 0)
        selectFilterEntry(entry);
    // Tolerance 0 and the keywords field. The text is set with signals blocked, and the filter
    // then runs exactly once; at tolerance 0 a value passes when it holds the keyword as a
    // case-insensitive substring or as one of its last words.
    ListFilter().setTolerance(0);
    setSlider(0);
    ListFilter().setField(KeywordsField);
    {
        const QSignalBlocker quiet(filterEdit);
        filterEdit->setText(item->text());
    }
    filterTextChanged();
}

void ListWindow::groupUnderKeyword()
{
    GridModel* model = grid->gridModel();
    // Nothing happens without a selection or when the input is cancelled or empty.
    if (model->selectedCount() == 0)
        return;
    const std::optional<QString> keyword = dialogs().inputBox(CatalogText(131), CatalogText(132), QString());
    if (!keyword || keyword->isEmpty())
        return;
    const QList<Bookmark>& selected = model->selectedRecords();
    mainTable().disableControls();
    GroupUnderKeyword(mainTable(), std::vector<Bookmark>(selected.begin(), selected.end()), *keyword);
    mainTable().enableControls();
    BuildKeywordList(*TheDataModule);
    loadKeywordList();
    // The value list holds blank-separated words only, so a keyword of several words appears in
    // the list only through this extra row.
    keywordList->addItem(*keyword);
}

// The keyword is the list's current entry, the one last clicked, whether the click marked or unmarked it.
void ListWindow::deleteKeyword()
{
    keywordList->setSelectionMode(QAbstractItemView::SingleSelection);
    const QListWidgetItem* chosen = keywordList->currentItem();
    if (!chosen) {
        dialogs().message(CatalogText(92), Buttons::Ok, Beep::Warning);
        return;
    }
    const QString keyword = chosen->text();
    Table& table = mainTable();
    table.disableControls();
    // DeleteKeyword visits every record with the filter off; afterwards the current record is the
    // remembered one again.
    const Bookmark remembered = table.bookmark();
    const int changed = DeleteKeyword(table, keyword);
    table.gotoBookmark(remembered);
    table.enableControls();
    filterEdit->clear();
    BuildKeywordList(*TheDataModule);
    loadKeywordList();
    // A warning when no record held the keyword.
    if (changed == 0)
        dialogs().message(CatalogText(43), Buttons::Ok, Beep::Warning);
}
