// The grid's table model over the table's visible records in their current order.
#include "dbctrls/GridModel.h"

#include <QBrush>
#include <QGuiApplication>
#include <QPalette>

namespace {

// The vertical header shows this mark on the current row only.
const QString RowIndicator = QStringLiteral("\u25B6");

} // namespace

GridModel::GridModel(DataSource* source, QObject* parent)
    : QAbstractTableModel(parent)
    , source_(source)
{
    // rows_ is the count the views were told about. It changes only through a model reset.
    rows_ = table() ? table()->recordCount() : 0;
    // A layout or table change resets the whole model, while a move or state change takes the
    // lighter path in onCurrentChanged.
    connect(source, &DataSource::layoutChanged, this, &GridModel::onLayoutChanged);
    connect(source, &DataSource::tableChanged, this, &GridModel::onLayoutChanged);
    connect(source, &DataSource::currentChanged, this, &GridModel::onCurrentChanged);
    connect(source, &DataSource::stateChanged, this, &GridModel::onCurrentChanged);
}

Table* GridModel::table() const
{
    return source_ ? source_->table() : nullptr;
}

void GridModel::appendColumn(const GridColumn& column)
{
    insertColumnAt(int(columns_.size()), column);
}

void GridModel::insertColumnAt(int position, const GridColumn& column)
{
    // Out-of-range positions are pulled into range: with 3 columns, position 10 appends at 3 and
    // -2 inserts at 0.
    position = std::clamp(position, 0, int(columns_.size()));
    beginInsertColumns({}, position, position);
    columns_.insert(position, column);
    endInsertColumns();
    // Column positions shift, so listeners must apply the widths again.
    emit columnWidthsChanged();
}

void GridModel::removeColumnAt(int position)
{
    if (position < 0 || position >= columns_.size())
        return;
    beginRemoveColumns({}, position, position);
    columns_.removeAt(position);
    endRemoveColumns();
    emit columnWidthsChanged();
}

void GridModel::setColumnWidth(int position, int width)
{
    // Setting the same width again sends no signal.
    if (position < 0 || position >= columns_.size() || columns_[position].width == width)
        return;
    columns_[position].width = width;
    emit columnWidthsChanged();
}

int GridModel::fieldOf(int column) const
{
    // Columns are bound by name, so a column whose field the table lacks maps to -1.
    return table() && column >= 0 && column < columns_.size() ? table()->fieldIndex(columns_[column].fieldName) : -1;
}

int GridModel::columnOfField(int field) const
{
    for (int column = 0; column < columns_.size(); ++column)
        if (fieldOf(column) == field)
            return column;
    return -1;
}

Bookmark GridModel::bookmarkAtRow(int row) const
{
    // Without a table the bookmark is 0, which selectRecords skips.
    return table() ? table()->bookmarkAt(row) : 0;
}

int GridModel::rowOf(Bookmark record) const
{
    // Rows count from 0 and record numbers from 1, so record number 4 is row 3.
    return table() ? table()->recNoOf(record) - 1 : -1;
}

void GridModel::selectRecords(const std::vector<Bookmark>& records)
{
    bool changed = false;
    for (Bookmark record : records) {
        // Bookmark 0 and records already selected are skipped. selected_ keeps the order of
        // selection, and selectedSet_ answers lookups.
        if (record == 0 || selectedSet_.contains(record))
            continue;
        selectedSet_.insert(record);
        selected_ << record;
        changed = true;
    }
    if (!changed)
        return;
    // A single new record repaints only its row. A list of records repaints every row, even if
    // only one of them was new.
    if (records.size() == 1)
        repaintRow(records.front());
    else if (rows_ > 0)
        emit dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1));
    emit selectionChanged();
}

void GridModel::toggleRecord(Bookmark record)
{
    // A record that was not selected is selected instead, and selectRecords sends its own signals.
    if (!selectedSet_.remove(record)) {
        selectRecord(record);
        return;
    }
    selected_.removeOne(record);
    repaintRow(record);
    emit selectionChanged();
}

void GridModel::clearSelection()
{
    if (selected_.isEmpty())
        return;
    selected_.clear();
    selectedSet_.clear();
    // Every row is repainted, so that the highlight disappears wherever it was shown.
    if (rows_ > 0)
        emit dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1));
    emit selectionChanged();
}

void GridModel::repaintRow(Bookmark record)
{
    const int row = rowOf(record);
    // A record that is not visible, or a grid with no columns, has no cells to repaint.
    if (row >= 0 && row < rows_ && !columns_.isEmpty())
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void GridModel::setDisplayText(std::function<QString(int field, const QString& value)> displayText)
{
    // A reset is used because every cell's text may change.
    beginResetModel();
    displayText_ = std::move(displayText);
    endResetModel();
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows_;
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !table())
        return {};
    // Each cell looks its record up by row among the visible records.
    const Bookmark record = bookmarkAtRow(index.row());
    switch (role) {
    case Qt::DisplayRole: {
        const int field = fieldOf(index.column());
        const QString value = table()->valueAt(record, field);
        return displayText_ ? displayText_(field, value) : value;
    }
    case Qt::BackgroundRole:
        // Selected rows take the application palette's highlight colours. Other rows use the
        // view's defaults.
        if (isSelected(record))
            return QGuiApplication::palette().brush(QPalette::Highlight);
        return {};
    case Qt::ForegroundRole:
        if (isSelected(record))
            return QGuiApplication::palette().brush(QPalette::HighlightedText);
        return {};
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < columns_.size() ? columns_[section].title : QVariant();
    return section == currentRow_ ? RowIndicator : QString();
}

void GridModel::onLayoutChanged()
{
    // rows_ changes only between the begin and end of the reset, which is what the model rules
    // require.
    beginResetModel();
    rows_ = table() ? table()->recordCount() : 0;
    QList<Bookmark> kept;
    // Selected records that are no longer visible are dropped. For example, if 3 are selected and
    // one is filtered out, 2 are kept and selectionShrank is true.
    for (Bookmark record : std::as_const(selected_))
        if (rowOf(record) >= 0)
            kept << record;
    const bool selectionShrank = kept.size() != selected_.size();
    selected_ = kept;
    selectedSet_ = QSet<Bookmark>(kept.begin(), kept.end());
    // The current row is recomputed here because this path also serves table changes.
    currentRow_ = table() ? table()->recNo() - 1 : -1;
    endResetModel();
    // selectionChanged is sent after the reset, so listeners see the new rows.
    if (selectionShrank)
        emit selectionChanged();
}

void GridModel::onCurrentChanged()
{
    if (!table())
        return;
    // Appending or posting may change the visible rows without a layout change of the table.
    if (table()->recordCount() != rows_) {
        onLayoutChanged();
        return;
    }
    const int previous = currentRow_;
    currentRow_ = table()->recNo() - 1;
    // Only the display text is refreshed, across every row, since the current record's values may
    // have been edited.
    if (rows_ > 0 && !columns_.isEmpty())
        emit dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1), {Qt::DisplayRole});
    // The indicator moves, so both the old and the new header row are refreshed. For example,
    // moving from row 2 to row 5 repaints sections 2 and 5.
    if (previous != currentRow_) {
        if (previous >= 0 && previous < rows_)
            emit headerDataChanged(Qt::Vertical, previous, previous);
        if (currentRow_ >= 0)
            emit headerDataChanged(Qt::Vertical, currentRow_, currentRow_);
    }
}
