// The abbreviations editor: a name/value grid over strings.qvs, picking a name by double click or OK.
#include "bibtex/Unit_strings.h"

#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "store/Catalog.h"
#include "store/DatabaseFiles.h"
#include "store/Relabel.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The name a cell held before its last edit, to restore it when the edit made it a duplicate.
constexpr int CommittedNameRole = Qt::UserRole + 1;

} // namespace

TForm_strings::TForm_strings(QWidget* owner)
    : QDialog(owner)
    , ValueListEditor1(new QTableWidget(0, 2, this))
    , Button1(new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), this))
    , Button2(new QPushButton(style()->standardIcon(QStyle::SP_TrashIcon), QString(), this))
    , Button3(new QPushButton(QStringLiteral("--"), this))
    , Button4(new QPushButton(QStringLiteral("+"), this))
{
    setObjectName(QStringLiteral("Form_strings"));
    ValueListEditor1->setObjectName(QStringLiteral("ValueListEditor1"));
    // Column 0 holds the name, column 1 the value; rows(), appendRow and keepNamesUnique all rely
    // on that order.
    ValueListEditor1->setHorizontalHeaderLabels({CatalogText(84), QStringLiteral("Text")});
    ValueListEditor1->setColumnWidth(0, 179);
    ValueListEditor1->setColumnWidth(1, 381);
    ValueListEditor1->horizontalHeader()->setStretchLastSection(true);
    // Rows can be dragged in the vertical header; rows() reads them in the shown order, so a drag
    // changes the order written to the file.
    ValueListEditor1->verticalHeader()->setSectionsMovable(true);
    ValueListEditor1->verticalHeader()->setDefaultSectionSize(ValueListEditor1->fontMetrics().height() + 6);
    ValueListEditor1->setSelectionMode(QAbstractItemView::SingleSelection);
    // A double click picks; typing or a second click edits.
    ValueListEditor1->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                                      | QAbstractItemView::SelectedClicked);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2->setObjectName(QStringLiteral("Button2"));
    Button3->setObjectName(QStringLiteral("Button3"));
    Button4->setObjectName(QStringLiteral("Button4"));
    Button1->setAutoDefault(false);
    Button2->setAutoDefault(false);
    Button3->setAutoDefault(false);
    Button4->setAutoDefault(false);
    Button3->setFixedWidth(32);
    Button4->setFixedWidth(32);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button3);
    buttons->addWidget(Button4);
    buttons->addStretch();
    buttons->addWidget(Button2);
    buttons->addWidget(Button1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ValueListEditor1);
    layout->addLayout(buttons);

    connect(ValueListEditor1, &QTableWidget::cellDoubleClicked, this, &TForm_strings::ValueListEditor1DblClick);
    connect(Button1, &QPushButton::clicked, this, &TForm_strings::ValueListEditor1DblClick);
    connect(Button2, &QPushButton::clicked, this, &TForm_strings::DeleteAllClick);
    connect(Button3, &QPushButton::clicked, this, &TForm_strings::DeleteRowClick);
    connect(Button4, &QPushButton::clicked, this, &TForm_strings::AddRowClick);

    // The rows an import left unsaved when there are, otherwise those of strings.qvs, sorted by
    // their whole "name=value" line ignoring case before they are shown.
    QList<Abbreviation> items = CurrentAbbreviations(DataFolder);
    SortAbbreviations(items);
    for (const Abbreviation& item : std::as_const(items))
        appendRow(item);
    // Taken after the grid is filled, so the sorted rows count as unchanged and the destructor
    // writes nothing unless the user edits.
    loaded_ = rows();
    if (!items.isEmpty())
        ValueListEditor1->setCurrentCell(0, 0);
    // Connected only after filling; appendRow also blocks signals, so later added rows never run
    // the duplicate check either.
    connect(ValueListEditor1, &QTableWidget::itemChanged, this, &TForm_strings::keepNamesUnique);

    RelabelOwned(this);
    setWindowTitle(CatalogText(14));
    resize(620, 420);
    setFixedSize(size());
}

TForm_strings::~TForm_strings()
{
    // An unchanged list is not written: another process may have merged abbreviations in meanwhile.
    if (rows() == loaded_)
        return;
    // While an import's rows wait for the database's save, the edited rows replace them in memory
    // and strings.qvs is left as it is.
    if (UnsavedAbbreviations) {
        UnsavedAbbreviations = rows();
        return;
    }
    // The side-file lock is held while writing; a lock that cannot be had and a failed write give
    // the same warning with the file's path.
    const SideFilesLock sideFiles(StringsFilePath());
    if (!sideFiles.held() || !WriteStringsFile(StringsFilePath(), rows()))
        dialogs().message(CatalogText(78) + QLatin1Char('\n') + StringsFilePath(), Buttons::Ok, Beep::Warning);
}

QString TForm_strings::abkuerz() const
{
    // -1 when there is no current row, for instance after all rows were deleted.
    const int row = ValueListEditor1->currentRow();
    if (row < 0)
        return {};
    const QTableWidgetItem* name = ValueListEditor1->item(row, 0);
    return name ? name->text() : QString();
}

QList<Abbreviation> TForm_strings::rows() const
{
    QList<Abbreviation> items;
    const QHeaderView* header = ValueListEditor1->verticalHeader();
    for (int visual = 0; visual < ValueListEditor1->rowCount(); ++visual) {
        const int row = header->logicalIndex(visual);
        const auto text = [&](int column) {
            const QTableWidgetItem* item = ValueListEditor1->item(row, column);
            return item ? item->text() : QString();
        };
        items.append({text(0), text(1)});
    }
    return items;
}

void TForm_strings::ValueListEditor1DblClick()
{
    // The double click and OK both end here; the name, empty when no row is current, is left in
    // PickedAbbreviation for the caller.
    PickedAbbreviation = abkuerz();
    accept();
}

void TForm_strings::DeleteAllClick()
{
    // Only Yes, which is not the default, clears the grid; the destructor then writes the empty
    // list when the grid held rows before.
    if (dialogs().message(CatalogText(13), Buttons::YesNoDefaultNo, Beep::Question) != Answer::Yes)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ValueListEditor1->setRowCount(0);
    QApplication::restoreOverrideCursor();
}

void TForm_strings::AddRowClick()
{
    // A new empty row goes to the end and becomes current at its name cell, ready for typing.
    appendRow({});
    ValueListEditor1->setCurrentCell(ValueListEditor1->rowCount() - 1, 0);
}

void TForm_strings::DeleteRowClick()
{
    const int row = ValueListEditor1->currentRow();
    // Nothing is removed when no row is current.
    if (row >= 0)
        ValueListEditor1->removeRow(row);
}

void TForm_strings::appendRow(const Abbreviation& item)
{
    // Blocked so that filling the new row's cells does not run keepNamesUnique.
    const QSignalBlocker blocker(ValueListEditor1);
    const int row = ValueListEditor1->rowCount();
    ValueListEditor1->insertRow(row);
    auto* name = new QTableWidgetItem(item.name);
    // The committed name starts as the row's name, so a first edit that makes a duplicate has a
    // name to go back to.
    name->setData(CommittedNameRole, item.name);
    ValueListEditor1->setItem(row, 0, name);
    ValueListEditor1->setItem(row, 1, new QTableWidgetItem(item.value));
}

void TForm_strings::keepNamesUnique(QTableWidgetItem* item)
{
    // Only a name cell is checked; values may repeat.
    if (item->column() != 0)
        return;
    const QString name = item->text();
    const QList<Abbreviation> items = rows();
    // An empty name never counts as a duplicate, so several new rows can wait empty. The edited
    // row is itself among rows(), hence "> 1": with "ab" and an edit to "AB", the count is 2 and
    // the edit is undone.
    const bool duplicate = !name.isEmpty()
        && std::count_if(items.begin(), items.end(), [&](const Abbreviation& other) {
               return other.name.compare(name, Qt::CaseInsensitive) == 0;
           }) > 1;
    // Blocked so that setting the text back does not run this check again.
    const QSignalBlocker blocker(ValueListEditor1);
    if (duplicate) {
        dialogs().beep(Beep::Warning);
        // The edit is undone: the cell gets back the name it held before.
        item->setText(item->data(CommittedNameRole).toString());
    } else {
        // An accepted name becomes the one a later duplicate edit returns to.
        item->setData(CommittedNameRole, name);
    }
}
