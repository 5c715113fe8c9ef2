// The list window TForm_sort: the whole table as a grid with field chooser, sorting, tolerant filter, selection and keywords.
#include "listview/Unit_sort.h"

#include "biblio/TexText.h"
#include "biblio/WordProcessorLink.h"
#include "dbctrls/TDBGrid.h"
#include "editor/CitationHandOff.h"
#include "listview/Keywords.h"
#include "listview/ListFilter.h"
#include "listview/ListRules.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/ProcessValues.h"
#include "platform/Settings.h"
#include "platform/Sounds.h"
#include "store/Catalog.h"
#include "store/Relabel.h"
#include "store/Unit3.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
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

const QString ListViewSection = QStringLiteral("ListView");
const QString KeywordsField = QStringLiteral("Schlagworte");
constexpr int MaxTolerance = 10;
// Read as "field <= ShownByDefault", so fields 0, 1, 2 and 3 start checked, which makes four
// columns.
constexpr int ShownByDefault = 3; // fields 0 to 3 are columns until the user chooses

Table& Main() { return DataModule1->Main; }

QString FieldKey(int field) { return QStringLiteral("Field[%1]").arg(field); }
QString WidthKey(int field) { return QStringLiteral("Width[%1]").arg(field); }

// The key's code as the type-ahead counts keys: letters and digits as their characters, the navigation,
// keypad and function keys as the platform numbers them; 0 for keys that take no part.
int KeyCode(int key, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & Qt::KeypadModifier) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return 96 + (key - Qt::Key_0);
        switch (key) {
        case Qt::Key_Asterisk: return 106;
        case Qt::Key_Plus: return 107;
        case Qt::Key_Minus: return 109;
        case Qt::Key_Period: return 110;
        case Qt::Key_Slash: return 111;
        default: break;
        }
    }
    // Letter and digit key values in Qt are their uppercase ASCII codes, so 'A' gives 65 and '7'
    // gives 55.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return key;
    // F1 gives 112, and F24 gives 112 + 23 = 135.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 112 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Right: return 39;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_NumLock: return 144;
    case Qt::Key_ScrollLock: return 145;
    default: return 0;
    }
}

// SP_CustomBase is the "no icon" default, so a button made without an icon argument shows only its
// text.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, QStyle::StandardPixmap icon = QStyle::SP_CustomBase)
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

// The table's filter function is set and filtering is turned off before any control exists, so the
// grid first shows every record.
TForm_sort::TForm_sort(QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("Form_sort"));
    PlaySoundResource(QStringLiteral("OPEN"));
    // The filter is installed on the whole application, so key, focus and mouse events of every
    // child reach eventFilter. The destructor removes it again.
    qApp->installEventFilter(this);
    Table& table = Main();
    table.setFilterFunction(MainFilterRecord);
    table.setFiltered(false);
    ListFilter().setText(QString());

    buildControls();
    // Values are shown, filtered and sorted as text, their TeX markup rendered, unless the settings say otherwise.
    const bool rendered = SettingsFile().readBool(ListViewSection, QStringLiteral("RenderMarkup"), true);
    ListFilter().setRendersMarkup(rendered);
    if (rendered)
        DBGrid1->gridModel()->setDisplayText(DisplayTextByLine);
    // Relabeling and labelControls run after buildControls, because they need the controls to
    // exist.
    RelabelOwned(owner ? static_cast<QObject*>(owner) : this);
    labelControls();

    TrackBar1->setRange(0, MaxTolerance);
    setSlider(DefaultFilterTolerance);
    // marks_ holds one flag per table field. It is sized and filled before buildChooser and
    // buildColumns, which both read it.
    marks_.fill(false, table.fieldCount());
    for (int field = 0; field < table.fieldCount(); ++field)
        marks_[field] = SettingsFile().readBool(ListViewSection, FieldKey(field), field <= ShownByDefault);
    buildChooser();
    buildColumns();
    BuildKeywordList(*DataModule1);
    loadKeywordList();
    // The first filter entry is selected with signals blocked. JvComboBox1Change then resets the
    // tolerance, sets the field and applies the filter once.
    selectFilterEntry(0);
    JvComboBox1Change();
    // The status follows the table's current record and the grid's selection wherever they change.
    connect(&DataModule1->DataSourceMain, &DataSource::currentChanged, this, &TForm_sort::showStatusPanels);
    connect(&DataModule1->DataSourceMain, &DataSource::layoutChanged, this, &TForm_sort::showStatusPanels);
    connect(DBGrid1->gridModel(), &GridModel::selectionChanged, this, &TForm_sort::DBGrid1CellClick);
}

TForm_sort::~TForm_sort()
{
    // The connections to the data source are dropped first, so the record moves made below cannot
    // reach this half-destroyed window.
    disconnect(&DataModule1->DataSourceMain, nullptr, this, nullptr);
    qApp->removeEventFilter(this);
    Table& table = Main();
    table.setFiltered(false);
    ListFilter().setText(QString());
    // The table goes back to its primary index, so recNoOf below counts in the order the editor
    // uses.
    TDataModule1::DefinePrimaryIndex(table);
    // The editor counts records in the primary order, so the chosen record is counted there.
    if (PendingRecordNumber > 0 && table.bookmarkValid(chosenForEditing_))
        PendingRecordNumber = table.recNoOf(chosenForEditing_);
}

// ---- building

void TForm_sort::buildControls()
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowState(Qt::WindowMaximized);

    GroupBox1 = MakeGroup(this, "GroupBox1");
    // The geometry of chooser box 40 sets the group's minimum height, with 8 pixels left below its
    // bottom edge.
    const QRect lastRow = ChooserBoxGeometry(40, LargeScreen);
    GroupBox1->setMinimumHeight(lastRow.bottom() + 8);

    // The grid is bound to the main table's data source. Its model holds the columns, the
    // selection and the display-text function.
    DBGrid1 = new TDBGrid(&DataModule1->DataSourceMain, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Label1 = new QLabel(KeywordsField, Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    ListBox1 = new QListWidget(Panel1);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setSortingEnabled(true);
    BtDeleteSchlagwort = MakeButton(Panel1, "BtDeleteSchlagwort", QString(), QStyle::SP_TrashIcon);
    auto* panelLayout = new QVBoxLayout(Panel1);
    panelLayout->setContentsMargins(4, 0, 0, 0);
    panelLayout->addWidget(Label1);
    panelLayout->addWidget(ListBox1, 1);
    panelLayout->addWidget(BtDeleteSchlagwort);
    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->addWidget(DBGrid1);
    Splitter1->addWidget(Panel1);
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setSizes({900, 220});
    // The keyword panel starts hidden. BtEinblendenClick toggles it, and while it is visible,
    // clicks in the grid mark the keywords of the selection.
    Panel1->hide();

    JvStatusBar1 = new QStatusBar(this);
    JvStatusBar1->setSizeGripEnabled(false);
    // The status bar gets four panels; panels_[0] to panels_[3] receive the four texts from
    // StatusPanelTexts.
    for (int width : {250, 250, 250, 50}) {
        auto* panel = new QLabel(JvStatusBar1);
        panel->setMinimumWidth(width);
        JvStatusBar1->addWidget(panel);
        panels_ << panel;
    }

    JvGroupBox2 = MakeGroup(this, "JvGroupBox2");
    JvComboBox1 = new QComboBox(JvGroupBox2);
    JvComboBox1->setObjectName(QStringLiteral("JvComboBox1"));
    JvComboBox1->setMinimumWidth(140);
    EditFilter = new QLineEdit(JvGroupBox2);
    EditFilter->setObjectName(QStringLiteral("EditFilter"));
    EditFilter->setMinimumWidth(160);
    // The filter edit also gets its own event filter, so its focus-out reaches eventFilter and
    // runs EditFilterExit.
    EditFilter->installEventFilter(this);
    TrackBar1 = new QSlider(Qt::Vertical, JvGroupBox2);
    TrackBar1->setObjectName(QStringLiteral("TrackBar1"));
    TrackBar1->setTickPosition(QSlider::TicksRight);
    TrackBar1->setFixedHeight(64);
    TrackBar1->setInvertedAppearance(true); // 0, the most precise, at the top
    auto* filterLayout = new QHBoxLayout(JvGroupBox2);
    auto* filterFields = new QVBoxLayout;
    filterFields->addWidget(JvComboBox1);
    filterFields->addWidget(EditFilter);
    filterLayout->addLayout(filterFields);
    filterLayout->addWidget(TrackBar1);

    JvGroupBox4 = MakeGroup(this, "JvGroupBox4");
    BtEinblenden = MakeButton(JvGroupBox4, "BtEinblenden", QString(), QStyle::SP_FileDialogListView);
    BtGroup = MakeButton(JvGroupBox4, "BtGroup", QString(), QStyle::SP_FileDialogNewFolder);
    BtResetFilter = MakeButton(JvGroupBox4, "BtResetFilter", QString(), QStyle::SP_BrowserReload);
    auto* tagLayout = new QHBoxLayout(JvGroupBox4);
    for (QPushButton* button : {BtEinblenden, BtGroup, BtResetFilter})
        tagLayout->addWidget(button);

    JvGroupBox3 = MakeGroup(this, "JvGroupBox3");
    BtLyX = MakeButton(JvGroupBox3, "BtLyX", QStringLiteral("LyX"));
    BtWord = MakeButton(JvGroupBox3, "BtWord", QStringLiteral("Word"));
    BtOO = MakeButton(JvGroupBox3, "BtOO", QStringLiteral("OpenOffice"));
    BtBearbeiten = MakeButton(JvGroupBox3, "BtBearbeiten", QString(), QStyle::SP_FileDialogContentsView);
    BtExpBib = MakeButton(JvGroupBox3, "BtExpBib", QStringLiteral("BibTeX"));
    BtDelete = MakeButton(JvGroupBox3, "BtDelete", QString(), QStyle::SP_DialogDiscardButton);
    auto* selectionLayout = new QHBoxLayout(JvGroupBox3);
    for (QPushButton* button : {BtLyX, BtWord, BtOO, BtBearbeiten, BtExpBib, BtDelete})
        selectionLayout->addWidget(button);

    JvGroupBox1 = MakeGroup(this, "JvGroupBox1");
    BtCSV = MakeButton(JvGroupBox1, "BtCSV", QStringLiteral("CSV"));
    BtExcel = MakeButton(JvGroupBox1, "BtExcel", QStringLiteral("Excel"));
    BtExpWordAlles = MakeButton(JvGroupBox1, "BtExpWordAlles", QStringLiteral("Word"));
    BtExpHTM = MakeButton(JvGroupBox1, "BtExpHTM", QStringLiteral("HTML"));
    auto* exportLayout = new QHBoxLayout(JvGroupBox1);
    for (QPushButton* button : {BtCSV, BtExcel, BtExpWordAlles, BtExpHTM})
        exportLayout->addWidget(button);

    BtClose = MakeButton(this, "BtClose", QString(), QStyle::SP_DialogCloseButton);

    auto* strip = new QHBoxLayout;
    strip->addWidget(JvGroupBox2);
    strip->addWidget(JvGroupBox4);
    strip->addWidget(JvGroupBox3);
    strip->addWidget(JvGroupBox1);
    strip->addStretch(1);
    strip->addWidget(BtClose, 0, Qt::AlignBottom);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addWidget(Splitter1, 1);
    layout->addWidget(JvStatusBar1);
    layout->addLayout(strip);

    connect(DBGrid1, &TDBGrid::cellMouseUp, this, &TForm_sort::DBGrid1MouseUp);
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, &TForm_sort::DBGrid1DblClick);
    connect(DBGrid1, &TDBGrid::titleClicked, this, &TForm_sort::DBGrid1TitleClick);
    connect(JvComboBox1, &QComboBox::activated, this, &TForm_sort::JvComboBox1Change);
    connect(EditFilter, &QLineEdit::textChanged, this, &TForm_sort::EditFilterChange);
    connect(TrackBar1, &QSlider::valueChanged, this, &TForm_sort::TrackBar1ChangedValue);
    connect(BtResetFilter, &QPushButton::clicked, this, &TForm_sort::BtResetFilterClick);
    connect(BtBearbeiten, &QPushButton::clicked, this, &TForm_sort::GotoBearbeiten);
    connect(BtDelete, &QPushButton::clicked, this, &TForm_sort::AuswahlLoeschen);
    connect(BtClose, &QPushButton::clicked, this, &TForm_sort::BtCloseClick);
    connect(BtEinblenden, &QPushButton::clicked, this, &TForm_sort::BtEinblendenClick);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TForm_sort::ListBox1DblClick);
    connect(BtGroup, &QPushButton::clicked, this, &TForm_sort::BtGroupClick);
    connect(BtDeleteSchlagwort, &QPushButton::clicked, this, &TForm_sort::BtDeleteSchlagwortClick);
    // The word processors' buttons work where the program has installed its office link.
    for (QPushButton* wordProcessor : {BtWord, BtOO, BtExpWordAlles})
        wordProcessor->setEnabled(WordProcessorLink() != nullptr);
    connect(BtLyX, &QPushButton::clicked, this, &TForm_sort::BtLyXClick);
    connect(BtWord, &QPushButton::clicked, this, &TForm_sort::BtWordClick);
    connect(BtOO, &QPushButton::clicked, this, &TForm_sort::BtOOClick);
    connect(BtExpBib, &QPushButton::clicked, this, &TForm_sort::AuswahlExportieren);
    connect(BtCSV, &QPushButton::clicked, this, &TForm_sort::BtCSVClick);
    connect(BtExcel, &QPushButton::clicked, this, &TForm_sort::ExcelExpClick);
    connect(BtExpWordAlles, &QPushButton::clicked, this, &TForm_sort::BtExpWordAllesClick);
    connect(BtExpHTM, &QPushButton::clicked, this, &TForm_sort::BtExpHTMClick);
}

void TForm_sort::labelControls()
{
    setWindowTitle(CatalogText(541));
    GroupBox1->setTitle(CatalogText(543));
    JvGroupBox1->setTitle(CatalogText(436));
    JvGroupBox2->setTitle(CatalogText(96));
    JvGroupBox3->setTitle(CatalogText(603));
    JvGroupBox4->setTitle(CatalogText(614));
    // Each pair ties a control to the catalog number of its tooltip.
    const QList<std::pair<QWidget*, int>> hints = {
        {BtWord, 68}, {BtLyX, 94}, {BtBearbeiten, 603}, {BtExpBib, 205}, {BtDelete, 545}, {BtOO, 127},
        {BtClose, 90}, {BtGroup, 131}, {BtEinblenden, 134}, {BtResetFilter, 19}, {BtDeleteSchlagwort, 93},
        {EditFilter, 42}, {ListBox1, 20}, {JvComboBox1, 21}, {TrackBar1, 133}};
    for (const auto& [control, message] : hints)
        control->setToolTip(CatalogText(message));
    EditFilter->setPlaceholderText(CatalogText(42));
}

void TForm_sort::buildChooser()
{
    // p counts only the choosable fields, so the boxes fill their positions without gaps. The
    // skipped fields have no box, but their marks_ entry still counts.
    int p = 0;
    for (int field = 0; field < Main().fieldCount(); ++field) {
        if (!IsChoosableField(field))
            continue;
        auto* box = new QCheckBox(ColumnTitle(Main(), field), GroupBox1);
        box->setObjectName(QStringLiteral("CB%1").arg(field));
        box->setGeometry(ChooserBoxGeometry(++p, LargeScreen));
        box->setChecked(marks_[field]);
        // A click hands over the box itself; checkColumns reads the field number back from its
        // object name.
        connect(box, &QCheckBox::clicked, this, [this, box] { checkColumns(box); });
    }
}

void TForm_sort::buildColumns()
{
    GridModel* model = DBGrid1->gridModel();
    for (int field = 0; field < marks_.size(); ++field) {
        if (!marks_[field])
            continue;
        // The -1 fallback means that a field without a stored width gets its optimal width.
        model->appendColumn({fieldName(field), ColumnTitle(Main(), field), widthSetting(field, -1)});
    }
    showColumnsInFilterList();
}

// The filter-field list offers the columns' fields in column order, each entry tied to its field number
// (two fields may share a title); the chosen field stays chosen while its column is shown.
void TForm_sort::showColumnsInFilterList()
{
    // The chosen field is read before the list is cleared, because clearing would lose it.
    const int chosen = chosenFilterField();
    const GridModel* model = DBGrid1->gridModel();
    // Signals stay blocked while the list is rebuilt, so the rebuild does not run
    // JvComboBox1Change and refilter.
    const QSignalBlocker quiet(JvComboBox1);
    JvComboBox1->clear();
    for (int column = 0; column < model->columnCount(); ++column)
        JvComboBox1->addItem(model->columns()[column].title, model->fieldOf(column));
    const int entry = JvComboBox1->findData(chosen);
    JvComboBox1->setCurrentIndex(std::max(entry, 0));
    // When the chosen field no longer has a column, the first entry is selected, and the filter is
    // moved to that field.
    if (entry < 0)
        ListFilter().setField(fieldName(chosenFilterField()));
}

// The field of the selected entry of the filter-field list (the first when none is selected); the key without entries.
int TForm_sort::chosenFilterField() const
{
    const QVariant field = JvComboBox1->itemData(std::max(JvComboBox1->currentIndex(), 0));
    return field.isValid() ? field.toInt() : Field::Kuerzel;
}

QString TForm_sort::fieldName(int field) const { return Main().fields().value(field).name; }

// Setting Width[field]; without it, the field's optimal width (or the fallback when one is given).
int TForm_sort::widthSetting(int field, int fallback) const
{
    // A stored width always wins. In checkColumns the column's current width is the fallback, so a
    // column with no stored width keeps the width it has.
    if (SettingsFile().valueExists(ListViewSection, WidthKey(field)))
        return SettingsFile().readInteger(ListViewSection, WidthKey(field), fallback);
    return fallback >= 0 ? fallback : OptimalWidth(field);
}

QCheckBox* TForm_sort::chooserBox(int field) const { return GroupBox1->findChild<QCheckBox*>(QStringLiteral("CB%1").arg(field)); }

// Panels are counted from 1. A panel number outside 1 to 4 gives an empty text.
QString TForm_sort::statusPanel(int panel) const { return panels_.value(panel - 1) ? panels_[panel - 1]->text() : QString(); }

void TForm_sort::loadKeywordList()
{
    ListBox1->clear();
    ListBox1->addItems(DataModule1->ValueLists[KeywordListId]);
}

void TForm_sort::setSlider(int value)
{
    // The slider is set with its signals blocked, so the value change does not run
    // TrackBar1ChangedValue and applyFilter.
    const QSignalBlocker quiet(TrackBar1);
    TrackBar1->setValue(value);
}

void TForm_sort::selectFilterEntry(int index)
{
    const QSignalBlocker quiet(JvComboBox1);
    JvComboBox1->setCurrentIndex(index);
}

// ---- showing, closing

void TForm_sort::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only shows that the program starts run FormShow; shows that come from the window system,
    // such as a restore, are skipped.
    if (!event->spontaneous())
        FormShow();
}

void TForm_sort::FormShow()
{
    ListFilter().setField(fieldName(chosenFilterField()));
    // A negative PendingRecordNumber is a position handed back by the editor. A positive one is
    // set by GotoBearbeiten for the destructor.
    if (PendingRecordNumber < 0) {
        // The editor counted in the primary order with every record, so the record is found there.
        const std::vector<Bookmark> all = Main().allInOrder();
        // -1 gives position 0 and -3 gives position 2. A position past the end leaves the current
        // record where it is.
        const size_t position = size_t(-PendingRecordNumber) - 1;
        if (position < all.size())
            Main().gotoBookmark(all[position]);
        PendingRecordNumber = 0;
    }
    DBGrid1CellClick();
}

void TForm_sort::done(int result)
{
    // closed_ makes FormClose run once, even when done is called again.
    if (!closed_) {
        closed_ = true;
        FormClose();
    }
    QDialog::done(result);
}

void TForm_sort::FormClose()
{
    PlaySoundResource(QStringLiteral("KLOPF"));
    DataModule1->init_alle_felder();
    IniFile& settings = SettingsFile();
    // The mark of every field is written. Widths are written only for the shown columns, keyed by
    // the field index found from the column's field name.
    for (int field = 0; field < marks_.size(); ++field)
        settings.writeBool(ListViewSection, FieldKey(field), marks_[field]);
    for (const GridColumn& column : DBGrid1->gridModel()->columns())
        settings.writeInteger(ListViewSection, WidthKey(Main().fieldIndex(column.fieldName)), column.width);
}

void TForm_sort::BtCloseClick() { close(); }

// ---- columns and sorting

int TForm_sort::OptimalWidth(int field) const { return ::OptimalWidth(LongestText(Main(), field), logicalDpiX()); }

void TForm_sort::checkColumns(QCheckBox* box)
{
    // The field number is the two characters after "CB" in the object name. For example, "CB7"
    // gives 7 and "CB12" gives 12.
    const int field = box->objectName().mid(2, 2).toInt();
    GridModel* model = DBGrid1->gridModel();
    const int found = model->columnOfField(field);
    if (box->isChecked() && found < 0) {
        const int last = int(model->columns().size());
        marks_[field] = true;
        // The new column goes at the position equal to its field number, capped at the end. With
        // three columns, field 1 goes at position 1 and field 5 goes at position 3.
        const int position = field < last ? field : last;
        model->insertColumnAt(position, {fieldName(field), ColumnTitle(Main(), field), widthSetting(field, -1)});
        // The columns moved one place to the right take their stored widths again.
        for (int moved = position + 1; moved < model->columns().size(); ++moved) {
            const GridColumn& column = model->columns()[moved];
            // The column's current width is the fallback here, so only stored widths change.
            model->setColumnWidth(moved, widthSetting(Main().fieldIndex(column.fieldName), column.width));
        }
        showColumnsInFilterList();
    } else if (!box->isChecked() && found >= 0) {
        model->removeColumnAt(found);
        marks_[field] = false;
        showColumnsInFilterList();
    }
}

void TForm_sort::DBGrid1TitleClick(int column)
{
    GridModel* model = DBGrid1->gridModel();
    const GridColumn clicked = model->columns().value(column);
    const int field = model->fieldOf(column);
    Table& table = Main();
    // Every index is dropped first. A column without a field therefore leaves the table with no
    // index, and the message is shown.
    table.clearIndexes();
    if (field < 0) {
        dialogs().message(CatalogText(103));
    } else {
        model->setColumnWidth(column, OptimalWidth(field));
        // The index is named after the clicked column's field. While markup is rendered, its keys
        // are the display texts, so the sort order matches what the grid shows.
        const QString index = QStringLiteral("index_") + clicked.fieldName;
        IndexDef order{index, {field}, true};
        if (ListFilter().rendersMarkup())
            order.keyOf = DisplayTextByLine;
        table.addIndex(order);
        table.setActiveIndex(index);
    }
    // The filter-field list follows the sorted column. The entry is selected with signals blocked,
    // so the tolerance, filter field and filter stay as they were.
    const int entry = JvComboBox1->findData(field);
    if (entry >= 0)
        selectFilterEntry(entry);
}

// ---- status and selection

void TForm_sort::DBGrid1CellClick()
{
    showStatusPanels();
    // Keywords are marked only while the panel is visible; a hidden panel is not updated.
    if (Panel1->isVisible())
        markKeywordsOfSelection();
}

void TForm_sort::showStatusPanels()
{
    const QStringList texts = StatusPanelTexts(DBGrid1->gridModel()->selectedCount(), Main().recordCount(),
                                               Main().recNo(), !EditFilter->text().isEmpty());
    for (int panel = 0; panel < panels_.size(); ++panel)
        panels_[panel]->setText(texts[panel]);
}

void TForm_sort::markKeywordsOfSelection()
{
    // Multi-selection lets every keyword of the selected records be marked at once.
    // Double-clicking a keyword or deleting one switches back to single selection.
    ListBox1->setSelectionMode(QAbstractItemView::MultiSelection);
    QStringList values;
    for (Bookmark record : DBGrid1->gridModel()->selectedRecords())
        values << Main().valueAt(record, Field::Schlagworte);
    QStringList keywords;
    for (int row = 0; row < ListBox1->count(); ++row)
        keywords << ListBox1->item(row)->text();
    const QSet<QString> marked = KeywordsToMark(keywords, values);
    // One selection change for the whole list: item by item, each change would repaint the list.
    QItemSelection selection;
    const QAbstractItemModel* list = ListBox1->model();
    // Each run of consecutive marked rows becomes one range. With rows a, b, c, d and b, c marked,
    // one range covers rows 1 and 2. Setting row to end skips the unmarked row that stopped the
    // run.
    for (int row = 0; row < keywords.size(); ++row) {
        int end = row;
        while (end < keywords.size() && marked.contains(keywords[end]))
            ++end;
        if (end > row)
            selection.select(list->index(row, 0), list->index(end - 1, 0));
        row = end;
    }
    ListBox1->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void TForm_sort::DBGrid1MouseUp(Qt::KeyboardModifiers modifiers)
{
    // A click without Shift starts a new range at the current record. A Shift-click with an anchor
    // sets the range's other end and selects the range.
    const bool shift = modifiers & Qt::ShiftModifier;
    if (!shift)
        rangeAnchor_ = 0;
    if (rangeAnchor_)
        rangeEnd_ = Main().bookmark();
    else
        rangeAnchor_ = Main().bookmark();
    if (rangeAnchor_ && rangeEnd_ && shift)
        Markieren();
}

void TForm_sort::Markieren()
{
    // An empty table has no range to select.
    if (Main().isEmpty())
        return;
    DBGrid1->gridModel()->selectRecords(RangeWithoutEnd(Main(), rangeAnchor_, rangeEnd_));
}

void TForm_sort::MySelectAll()
{
    const Table& table = Main();
    std::vector<Bookmark> all;
    // The selection follows the positions of the table's current order, from first to last.
    // Afterwards the current record moves to the last one.
    all.reserve(size_t(table.recordCount()));
    for (int position = 0; position < table.recordCount(); ++position)
        all.push_back(table.bookmarkAt(position));
    DBGrid1->gridModel()->selectRecords(all);
    Main().last();
}

// ---- keys and the wheel

bool TForm_sort::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    // Events for widgets outside this window pass through untouched.
    const bool inWindow = widget && (widget == this || isAncestorOf(widget));
    if (!inWindow)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        // Only the focused widget's key press counts, so a key is handled once and not again as it
        // travels up to the widget's parents.
        if (widget != QApplication::focusWidget())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Keys typed into the filter edit are its own; Esc there does not close the window either.
        if (widget == EditFilter)
            return key->key() == Qt::Key_Escape;
        return FormKeyDown(key->key(), key->modifiers());
    }
    case QEvent::FocusOut:
        if (widget == EditFilter)
            EditFilterExit();
        return false;
    // A press inside the field chooser plays the click sound only while the focus is outside the
    // chooser.
    case QEvent::MouseButtonPress:
        if (GroupBox1->isAncestorOf(widget) && !GroupBox1->isAncestorOf(QApplication::focusWidget()))
            PlaySoundResource(QStringLiteral("CLICK"));
        return false;
    default:
        return false;
    }
}

// Returns true when the key is used up here.
bool TForm_sort::FormKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    if (key == Qt::Key_Escape) {
        close();
        return true;
    }
    // Ctrl+A selects all only with Ctrl alone. Ctrl+Shift+A and Ctrl+Alt+A fall through to the
    // type-ahead.
    if (key == Qt::Key_A && (modifiers & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier)) == Qt::ControlModifier) {
        MySelectAll();
        return true;
    }
    const int code = KeyCode(key, modifiers);
    // Codes from 33 to 154 drive the type-ahead. False is still returned, so the grid also gets
    // the key.
    if (code >= 33 && code <= 154)
        typeAhead(QChar(code));
    return false;
}

void TForm_sort::typeAhead(QChar key)
{
    // When TypeAheadTarget finds no record, the current record stays.
    if (const Bookmark found = TypeAheadTarget(Main(), chosenFilterField(), key))
        Main().gotoBookmark(found);
}

// ---- editing and deleting

bool TForm_sort::oneRowSelected() const
{
    // Any count but one, zero included, shows the catalog's warning and refuses the action.
    if (DBGrid1->gridModel()->selectedCount() == 1)
        return true;
    dialogs().message(CatalogText(73), Buttons::Ok, Beep::Warning);
    return false;
}

void TForm_sort::GotoBearbeiten()
{
    if (!oneRowSelected())
        return;
    // The record number and the bookmark are both kept. After the primary index is restored, the
    // destructor recounts the number from the bookmark.
    PendingRecordNumber = Main().recNo();
    chosenForEditing_ = Main().bookmark();
    close();
}

void TForm_sort::BtLyXClick()
{
    if (!oneRowSelected())
        return;
    SendCitationToLyX(Main().text(Field::Kuerzel),
                      QStringLiteral("Error while trying to write to LyXServer.\nMake sure LyX is running and the LyX pipe is properly configured."));
}

void TForm_sort::BtWordClick()
{
    citeSelected(true);
}

void TForm_sort::BtOOClick()
{
    citeSelected(false);
}

void TForm_sort::citeSelected(bool word)
{
    if (!oneRowSelected())
        return;
    if (WordProcessors* link = WordProcessorLink())
        word ? link->CiteIntoWord(Main()) : link->CiteIntoOpenOffice(Main());
}

void TForm_sort::DBGrid1DblClick()
{
    const QString key = Main().text(Field::Kuerzel);
    // Clearing the edit already runs applyFilter through textChanged, and setFiltered(false) makes
    // sure the table is unfiltered. The key is then located among all records.
    EditFilter->clear();
    Main().setFiltered(false);
    Main().locate(Field::Kuerzel, key);
    GotoBearbeiten();
}

void TForm_sort::AuswahlLoeschen()
{
    GridModel* model = DBGrid1->gridModel();
    if (model->selectedCount() == 0) {
        dialogs().message(CatalogText(40), Buttons::Ok, Beep::Warning);
        model->clearSelection();
        return;
    }
    // The selected records themselves go: by key, a record sharing a selected record's key could go in its place.
    const QSet<Bookmark> doomed(model->selectedRecords().begin(), model->selectedRecords().end());
    // When ConfirmDelete is off, a beep replaces the question. When it is on, anything but Yes
    // keeps the records and clears the selection.
    if (SettingsFile().readBool(QStringLiteral("Default"), QStringLiteral("ConfirmDelete"), true)) {
        if (dialogs().message(CatalogText(41), Buttons::YesNoDefaultNo, Beep::Question) != Answer::Yes) {
            model->clearSelection();
            return;
        }
    } else {
        dialogs().beep(Beep::Question);
    }
    Table& table = Main();
    // The selection is cleared before the removal. The set of records to remove was taken above,
    // so the removal does not depend on the grid's selection.
    model->clearSelection();
    table.disableControls();
    // The data module's own delete confirmation is suspended only around the removal, since the
    // user has already answered.
    DataModule1->SuspendDeleteConfirmation(true);
    table.removeWhere([&doomed](const Table&, Bookmark record) { return doomed.contains(record); });
    DataModule1->SuspendDeleteConfirmation(false);
    table.enableControls();
    // The keyword list is rebuilt, so keywords that only the removed records carried no longer
    // appear.
    BuildKeywordList(*DataModule1);
    loadKeywordList();
}

// ---- filter

void TForm_sort::JvComboBox1Change()
{
    // Choosing a field resets the tolerance quietly, so the filter is applied once, with the new
    // field.
    setSlider(DefaultFilterTolerance);
    ListFilter().setField(fieldName(chosenFilterField()));
    applyFilter();
}

void TForm_sort::EditFilterChange() { applyFilter(); }

// An empty filter edit means no filter, whatever field or tolerance is chosen.
void TForm_sort::applyFilter()
{
    Table& table = Main();
    table.disableControls();
    ListFilter().setTolerance(TrackBar1->value());
    ListFilter().setText(EditFilter->text());
    // Tolerance and text are both set before filtering is switched on or off.
    table.setFiltered(!EditFilter->text().isEmpty());
    table.enableControls();
}

void TForm_sort::EditFilterExit()
{
    // When the edit is left empty, the fourth status panel shows the catalog's text.
    if (EditFilter->text().isEmpty())
        panels_[3]->setText(CatalogText(100));
}

void TForm_sort::TrackBar1ChangedValue() { applyFilter(); }

void TForm_sort::BtResetFilterClick()
{
    // The first entry is selected with signals blocked, so the filter field is not changed.
    // Clearing the edit runs applyFilter, which turns filtering off.
    selectFilterEntry(0);
    EditFilter->clear();
    // Hiding and then showing the panel always leaves the keyword panel visible, whatever its
    // state before.
    Panel1->hide();
    Panel1->show();
    DBGrid1->setFocus();
}

// ---- keywords

void TForm_sort::BtEinblendenClick()
{
    loadKeywordList();
    // Hiding the panel also drops the filter; clearing the edit drops it in either case.
    Panel1->setVisible(!Panel1->isVisible());
    if (!Panel1->isVisible())
        Main().setFiltered(false);
    EditFilter->clear();
    DBGrid1CellClick();
}

void TForm_sort::ListBox1DblClick()
{
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    // The keyword column is checked and added first, so the filtered rows show their keywords,
    // even when no item is current.
    if (QCheckBox* box = chooserBox(Field::Schlagworte)) {
        box->setChecked(true);
        checkColumns(box);
    }
    const QListWidgetItem* item = ListBox1->currentItem();
    if (!item)
        return;
    const int entry = JvComboBox1->findData(Field::Schlagworte);
    if (entry >= 0)
        selectFilterEntry(entry);
    // Tolerance 0 asks for the exact keyword, and the filter field is the keywords field.
    ListFilter().setTolerance(0);
    setSlider(0);
    ListFilter().setField(KeywordsField);
    {
        // The text is set with signals blocked, so the filter is applied once, after the tolerance
        // and field are in place.
        const QSignalBlocker quiet(EditFilter);
        EditFilter->setText(item->text());
    }
    EditFilterChange();
}

void TForm_sort::BtGroupClick()
{
    GridModel* model = DBGrid1->gridModel();
    // Nothing happens without a selection, and a cancelled or empty input also stops before the
    // table changes.
    if (model->selectedCount() == 0)
        return;
    const std::optional<QString> keyword = dialogs().inputBox(CatalogText(131), CatalogText(132), QString());
    if (!keyword || keyword->isEmpty())
        return;
    const QList<Bookmark>& selected = model->selectedRecords();
    Main().disableControls();
    GroupUnderKeyword(Main(), std::vector<Bookmark>(selected.begin(), selected.end()), *keyword);
    Main().enableControls();
    BuildKeywordList(*DataModule1);
    loadKeywordList();
    // The new keyword is added to the list after the list is reloaded from the rebuilt value list.
    ListBox1->addItem(*keyword);
}

// The keyword is the list's current entry, the one last clicked, whether the click marked or unmarked it.
void TForm_sort::BtDeleteSchlagwortClick()
{
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    const QListWidgetItem* chosen = ListBox1->currentItem();
    if (!chosen) {
        dialogs().message(CatalogText(92), Buttons::Ok, Beep::Warning);
        return;
    }
    const QString keyword = chosen->text();
    Table& table = Main();
    table.disableControls();
    // The current record is remembered around DeleteKeyword and restored afterwards.
    const Bookmark remembered = table.bookmark();
    const int changed = DeleteKeyword(table, keyword);
    table.gotoBookmark(remembered);
    table.enableControls();
    EditFilter->clear();
    BuildKeywordList(*DataModule1);
    loadKeywordList();
    // A count of zero means no record carried the keyword, and the catalog's warning is shown.
    if (changed == 0)
        dialogs().message(CatalogText(43), Buttons::Ok, Beep::Warning);
}
