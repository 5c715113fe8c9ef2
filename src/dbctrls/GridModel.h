// The grid's table model: one row per visible record in the table's current order, columns bound to fields, selection
// by bookmarks.
#pragma once

#include "store/DataSource.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>
#include <QSet>
#include <functional>
#include <vector>

struct GridColumn {
    QString fieldName;
    QString title;
    int width = 64; // pixels
};

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(DataSource* source, QObject* parent = nullptr);

    Table* table() const;

    // Columns.
    const QList<GridColumn>& columns() const { return columns_; }
    void appendColumn(const GridColumn& column);
    void insertColumnAt(int position, const GridColumn& column);
    void removeColumnAt(int position);
    void setColumnWidth(int position, int width);
    int fieldOf(int column) const;      // the field's position in the table; -1 when it has none
    int columnOfField(int field) const; // the first column showing the field; -1 when none does
    // The text a cell shows of its field's value; without one, the value itself.
    void setDisplayText(std::function<QString(int field, const QString& value)> displayText);

    // Rows: a row is the record at that position among the visible records.
    Bookmark bookmarkAtRow(int row) const;
    int rowOf(Bookmark record) const; // -1 when not visible

    // The selected records, in the order in which they were selected.
    const QList<Bookmark>& selectedRecords() const { return selected_; }
    int selectedCount() const { return int(selected_.size()); }
    bool isSelected(Bookmark record) const { return selectedSet_.contains(record); }
    void selectRecords(const std::vector<Bookmark>& records);
    void selectRecord(Bookmark record) { selectRecords({record}); }
    void toggleRecord(Bookmark record);
    void clearSelection();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    void columnWidthsChanged();
    void selectionChanged();

private:
    void onLayoutChanged();
    void onCurrentChanged();
    void repaintRow(Bookmark record);

    QPointer<DataSource> source_;
    QList<GridColumn> columns_;
    std::function<QString(int field, const QString& value)> displayText_;
    QList<Bookmark> selected_;
    QSet<Bookmark> selectedSet_;
    int rows_ = 0;        // the row count the views know
    int currentRow_ = -1; // the row the indicator marks
};
