// The abbreviations editor: a name/value grid over strings.qvs, picking a name by double click or OK.
#include "bibtex/AbbreviationsWindow.h"

#include "platform/ControlNames.h"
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

AbbreviationsWindow::AbbreviationsWindow(QWidget* owner)
    : QDialog(owner)
    , abbreviationTable(new QTableWidget(0, 2, this))
    , okButton(new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), CatalogText(598), this))
    , deleteAllButton(new QPushButton(style()->standardIcon(QStyle::SP_TrashIcon), QString(), this))
    , deleteRowButton(new QPushButton(QStringLiteral("--"), this))
    , addRowButton(new QPushButton(QStringLiteral("+"), this))
{
    setObjectName(QStringLiteral("AbbreviationsWindow"));
    abbreviationTable->setObjectName(QStringLiteral("abbreviationTable"));
    abbreviationTable->setHorizontalHeaderLabels({CatalogText(84), QStringLiteral("Text")});
    abbreviationTable->setColumnWidth(0, 179);
    abbreviationTable->setColumnWidth(1, 381);
    abbreviationTable->horizontalHeader()->setStretchLastSection(true);
    // Rows can be dragged by their header, so the visual order can differ from the logical one;
    // rows() reads them in visual order.
    abbreviationTable->verticalHeader()->setSectionsMovable(true);
    abbreviationTable->verticalHeader()->setDefaultSectionSize(abbreviationTable->fontMetrics().height() + 6);
    abbreviationTable->setSelectionMode(QAbstractItemView::SingleSelection);
    // A double click picks; typing or a second click edits.
    abbreviationTable->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                                       | QAbstractItemView::SelectedClicked);
    okButton->setObjectName(QStringLiteral("Button1"));
    deleteAllButton->setObjectName(QStringLiteral("Button2"));
    deleteRowButton->setObjectName(QStringLiteral("Button3"));
    addRowButton->setObjectName(QStringLiteral("Button4"));
    // With no button auto-default and none set as default, Return in the grid presses no button.
    okButton->setAutoDefault(false);
    deleteAllButton->setAutoDefault(false);
    deleteRowButton->setAutoDefault(false);
    addRowButton->setAutoDefault(false);
    deleteRowButton->setFixedWidth(32);
    addRowButton->setFixedWidth(32);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(deleteRowButton);
    buttons->addWidget(addRowButton);
    buttons->addStretch();
    buttons->addWidget(deleteAllButton);
    buttons->addWidget(okButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(abbreviationTable);
    layout->addLayout(buttons);

    connect(abbreviationTable, &QTableWidget::cellDoubleClicked, this, &AbbreviationsWindow::pickCurrentRow);
    connect(okButton, &QPushButton::clicked, this, &AbbreviationsWindow::pickCurrentRow);
    connect(deleteAllButton, &QPushButton::clicked, this, &AbbreviationsWindow::deleteAllRows);
    connect(deleteRowButton, &QPushButton::clicked, this, &AbbreviationsWindow::deleteRow);
    connect(addRowButton, &QPushButton::clicked, this, &AbbreviationsWindow::addRow);

    // appendRow blocks signals, and keepNamesUnique is connected only after loading, so names read
    // from the file are never checked for duplicates.
    QList<Abbreviation> items = CurrentAbbreviations(DataFolder);
    SortAbbreviations(items);
    for (const Abbreviation& item : std::as_const(items))
        appendRow(item);
    // The snapshot is taken after sorting. The destructor compares against this order, so merely
    // dragging rows into another order counts as a change.
    loaded_ = rows();
    if (!items.isEmpty())
        abbreviationTable->setCurrentCell(0, 0);
    connect(abbreviationTable, &QTableWidget::itemChanged, this, &AbbreviationsWindow::keepNamesUnique);

    RelabelOwned(this);
    abbreviationTable->setAccessibleName(CatalogText(84));
    deleteAllButton->setToolTip(CatalogText(604));
    deleteRowButton->setToolTip(CatalogText(720));
    addRowButton->setToolTip(CatalogText(721));
    NameControls(this);
    setWindowTitle(CatalogText(14));
    resize(620, 420);
    // The window is fixed at the size set by resize just above.
    setFixedSize(size());
}

AbbreviationsWindow::~AbbreviationsWindow()
{
    // An unchanged list is not written: another process may have merged abbreviations in meanwhile.
    if (rows() == loaded_)
        return;
    // While rows from an import wait to be saved, the grid's rows replace them and nothing is
    // written now.
    if (UnsavedAbbreviations) {
        UnsavedAbbreviations = rows();
        return;
    }
    // The lock is held for the whole write. Failing either to get it or to write produces one
    // warning naming the file.
    const SideFilesLock sideFiles(StringsFilePath());
    if (!sideFiles.held() || !WriteStringsFile(StringsFilePath(), rows()))
        dialogs().message(CatalogText(78) + QLatin1Char('\n') + StringsFilePath(), Buttons::Ok, Beep::Warning);
}

QString AbbreviationsWindow::currentName() const
{
    // With no current row the name is empty; an empty name cell also gives an empty name.
    const int row = abbreviationTable->currentRow();
    if (row < 0)
        return {};
    const QTableWidgetItem* name = abbreviationTable->item(row, 0);
    return name ? name->text() : QString();
}

QList<Abbreviation> AbbreviationsWindow::rows() const
{
    QList<Abbreviation> items;
    const QHeaderView* header = abbreviationTable->verticalHeader();
    for (int visual = 0; visual < abbreviationTable->rowCount(); ++visual) {
        // The visual position is mapped to the logical row so that dragged rows come out in their
        // shown order. A cell without an item reads as empty.
        const int row = header->logicalIndex(visual);
        const auto text = [&](int column) {
            const QTableWidgetItem* item = abbreviationTable->item(row, column);
            return item ? item->text() : QString();
        };
        items.append({text(0), text(1)});
    }
    return items;
}

void AbbreviationsWindow::pickCurrentRow()
{
    // The name is set before accept; the destructor still writes the rows afterwards.
    PickedAbbreviation = currentName();
    accept();
}

void AbbreviationsWindow::deleteAllRows()
{
    // Only Yes clears the grid; the cleared list is written when the window closes.
    if (dialogs().message(CatalogText(13), Buttons::YesNoDefaultNo, Beep::Question) != Answer::Yes)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    abbreviationTable->setRowCount(0);
    QApplication::restoreOverrideCursor();
}

void AbbreviationsWindow::addRow()
{
    // The new row is empty, and an empty name is never treated as a duplicate. The cursor goes to
    // the new last row's name column, ready for typing.
    appendRow({});
    abbreviationTable->setCurrentCell(abbreviationTable->rowCount() - 1, 0);
}

void AbbreviationsWindow::deleteRow()
{
    const int row = abbreviationTable->currentRow();
    // The current logical row is removed; nothing happens when there is no current row.
    if (row >= 0)
        abbreviationTable->removeRow(row);
}

void AbbreviationsWindow::appendRow(const Abbreviation& item)
{
    // Blocking signals keeps setItem from reaching keepNamesUnique. CommittedNameRole is seeded
    // with the loaded name so that the first edit has a name to fall back to.
    const QSignalBlocker blocker(abbreviationTable);
    const int row = abbreviationTable->rowCount();
    abbreviationTable->insertRow(row);
    auto* name = new QTableWidgetItem(item.name);
    name->setData(CommittedNameRole, item.name);
    abbreviationTable->setItem(row, 0, name);
    abbreviationTable->setItem(row, 1, new QTableWidgetItem(item.value));
}

void AbbreviationsWindow::keepNamesUnique(QTableWidgetItem* item)
{
    // Only the name column is kept unique; values may repeat.
    if (item->column() != 0)
        return;
    const QString name = item->text();
    const QList<Abbreviation> items = rows();
    // The count covers every row, including the edited one, so more than one means another row
    // shares the name. For example, typing "ACM" beside an existing "acm" counts 2.
    const bool duplicate = !name.isEmpty() && std::count_if(items.begin(), items.end(), [&](const Abbreviation& other) {
                                                  return other.name.compare(name, Qt::CaseInsensitive) == 0;
                                              }) > 1;
    // Without the blocker, setText and setData would fire itemChanged again and re-enter this
    // method.
    const QSignalBlocker blocker(abbreviationTable);
    if (duplicate) {
        dialogs().beep(Beep::Warning);
        // A duplicate gets a warning beep and the name it held before this edit.
        item->setText(item->data(CommittedNameRole).toString());
    } else {
        item->setData(CommittedNameRole, name);
    }
}
