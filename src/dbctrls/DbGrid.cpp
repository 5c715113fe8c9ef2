// The data-aware grid: a table view over GridModel that follows the table's cursor and selects rows by bookmark.
#include "dbctrls/DbGrid.h"

#include "platform/Contrast.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

namespace {

const QColor Cream(0xFF, 0xFB, 0xF0);

bool MovesRow(int key)
{
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown
           || key == Qt::Key_Home || key == Qt::Key_End;
}

} // namespace

DbGrid::DbGrid(DataSource* source, QWidget* parent)
    : QTableView(parent)
    , model_(new GridModel(source, this))
{
    setModel(model_);
    // Selectable for assistive technology, which reads the selected rows from the view's selection model.
    setSelectionMode(QAbstractItemView::MultiSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false); // the arrows move in the grid, Tab goes on to the window's other controls
    setAlternatingRowColors(true);
    colourAlternateRows();
    setWordWrap(false);
    setCornerButtonEnabled(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setFixedWidth(18);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setRowHeights(17, 20);

    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &DbGrid::titleClicked);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        if (!applyingWidths_)
            model_->setColumnWidth(column, width);
    });
    connect(model_, &GridModel::columnWidthsChanged, this, &DbGrid::applyColumnWidths);
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        anchorRow_ = -1; // the rows are others after a sort or a filter
        keyboardRange_ = {-1, -1};
    });
    connect(model_, &QAbstractItemModel::modelReset, this, &DbGrid::followTable);
    connect(model_, &GridModel::selectionChanged, this, &DbGrid::mirrorSelection);
    connect(model_, &QAbstractItemModel::modelReset, this, &DbGrid::mirrorSelection);
    connect(model_, &QAbstractItemModel::layoutChanged, this, &DbGrid::mirrorSelection);
    connect(model_, &QAbstractItemModel::columnsInserted, this, &DbGrid::mirrorSelection);
    connect(source, &DataSource::currentChanged, this, &DbGrid::followTable);
    followTable();
}

// Cream rows where the theme's text reads on cream; the theme's own alternate colour otherwise.
void DbGrid::colourAlternateRows()
{
    QPalette colours = palette();
    const QColor text = QApplication::palette().color(QPalette::Text);
    colours.setColor(QPalette::AlternateBase, ContrastRatio(text, Cream) >= ReadableContrast
                                                  ? Cream
                                                  : QApplication::palette().color(QPalette::AlternateBase));
    setPalette(colours);
}

void DbGrid::changeEvent(QEvent* event)
{
    // A new theme sets the style, the palette and the style sheet; the last style change sees the palette.
    if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::StyleChange)
        colourAlternateRows();
    QTableView::changeEvent(event);
}

void DbGrid::setRowHeights(int rowHeight, int titleHeight)
{
    verticalHeader()->setMinimumSectionSize(rowHeight);
    verticalHeader()->setDefaultSectionSize(rowHeight);
    horizontalHeader()->setFixedHeight(titleHeight);
}

void DbGrid::applyColumnWidths()
{
    applyingWidths_ = true;
    for (int column = 0; column < model_->columns().size(); ++column)
        setColumnWidth(column, model_->columns()[column].width);
    applyingWidths_ = false;
}

// Puts the view's current cell on the table's current record.
void DbGrid::followTable()
{
    if (!table() || following_)
        return;
    following_ = true;
    const int row = table()->recNo() - 1;
    const int column = std::max(currentIndex().column(), 0);
    if (row >= 0 && model_->columnCount() > 0) {
        setCurrentIndex(model_->index(row, column));
        scrollTo(model_->index(row, column));
    }
    following_ = false;
}

void DbGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (following_ || !current.isValid() || !table() || current.row() == previous.row())
        return;
    following_ = true;
    table()->gotoBookmark(model_->bookmarkAtRow(current.row()));
    following_ = false;
}

// Ctrl toggles the clicked row, Shift adds it, a plain click selects it alone.
void DbGrid::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex clicked = indexAt(event->position().toPoint());
    if (clicked.isValid() && event->button() == Qt::LeftButton) {
        const Bookmark record = model_->bookmarkAtRow(clicked.row());
        if (!(event->modifiers() & Qt::ShiftModifier)) {
            anchorRow_ = clicked.row();
            keyboardRange_ = {-1, -1};
        }
        if (event->modifiers() & Qt::ControlModifier) {
            model_->toggleRecord(record);
        } else if (event->modifiers() & Qt::ShiftModifier) {
            model_->selectRecord(record);
        } else {
            model_->clearSelection();
            model_->selectRecord(record);
        }
    }
    QTableView::mousePressEvent(event);
}

void DbGrid::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    if (indexAt(event->position().toPoint()).isValid())
        emit cellMouseUp(event->modifiers());
}

// Moving by keys selects the row moved to; with Shift the rows from where the move began to the current one.
// Ctrl+Space toggles the current row, Ctrl+Shift+S sorts by the current column, Enter chooses the record.
void DbGrid::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Space && modifiers == Qt::ControlModifier && table()) {
        model_->toggleRecord(table()->bookmark());
        return;
    }
    if (event->key() == Qt::Key_S && modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) {
        if (currentIndex().isValid())
            emit titleClicked(currentIndex().column());
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier) {
        emit recordChosen();
        return;
    }
    const int rowBefore = currentIndex().row();
    QTableView::keyPressEvent(event);
    if (!MovesRow(event->key()) || !table() || (modifiers & Qt::ControlModifier))
        return;
    if (!(modifiers & Qt::ShiftModifier)) {
        model_->clearSelection();
        model_->selectRecord(table()->bookmark());
        anchorRow_ = currentIndex().row();
        keyboardRange_ = {-1, -1};
        return;
    }
    if (anchorRow_ < 0)
        anchorRow_ = rowBefore >= 0 ? rowBefore : currentIndex().row();
    selectKeyboardRange(anchorRow_, currentIndex().row());
}

// One range per run of neighbouring rows, so that selecting every one of 100,000 rows is a single range.
void DbGrid::mirrorSelection()
{
    std::vector<int> rows;
    rows.reserve(size_t(model_->selectedCount()));
    for (Bookmark record : model_->selectedRecords())
        if (const int row = model_->rowOf(record); row >= 0)
            rows.push_back(row);
    std::sort(rows.begin(), rows.end());
    const int lastColumn = model_->columnCount() - 1;
    QItemSelection selection;
    for (size_t first = 0; first < rows.size() && lastColumn >= 0;) {
        size_t last = first;
        while (last + 1 < rows.size() && rows[last + 1] == rows[last] + 1)
            ++last;
        selection.select(model_->index(rows[first], 0), model_->index(rows[last], lastColumn));
        first = last + 1;
    }
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void DbGrid::selectKeyboardRange(int anchorRow, int currentRow)
{
    const auto [first, last] = std::minmax(anchorRow, currentRow);
    std::vector<Bookmark> range;
    for (int row = first; row <= last; ++row)
        range.push_back(model_->bookmarkAtRow(row));
    for (int row = keyboardRange_.first; row >= 0 && row <= keyboardRange_.second; ++row)
        if ((row < first || row > last) && model_->isSelected(model_->bookmarkAtRow(row)))
            model_->toggleRecord(model_->bookmarkAtRow(row));
    model_->selectRecords(range);
    keyboardRange_ = {first, last};
}
