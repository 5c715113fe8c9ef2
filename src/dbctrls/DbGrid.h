// The data-aware grid: a table view over GridModel that follows the table's cursor and selects rows by bookmark.
#pragma once

#include "dbctrls/GridModel.h"

#include <QTableView>

class DbGrid : public QTableView {
    Q_OBJECT
public:
    explicit DbGrid(DataSource* source, QWidget* parent = nullptr);

    GridModel* gridModel() const { return model_; }
    Table* table() const { return model_->table(); }

    // Row and title heights in pixels.
    void setRowHeights(int rowHeight, int titleHeight);

signals:
    // A mouse button was released over the cells, after the grid moved to and selected the row.
    void cellMouseUp(Qt::KeyboardModifiers modifiers);
    void titleClicked(int column);
    // Enter on a row: the user wants that record.
    void recordChosen();

protected:
    void changeEvent(QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyboardSearch(const QString&) override {}
    // The grid's own rules select rows (GridModel); the view's selection model only mirrors them.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex&, const QEvent*) const override
    {
        return QItemSelectionModel::NoUpdate;
    }

private:
    void colourAlternateRows();
    void followTable();
    void applyColumnWidths();
    void selectKeyboardRange(int anchorRow, int currentRow);
    void mirrorSelection();

    GridModel* model_;
    bool following_ = false;
    bool applyingWidths_ = false;
    // Shift with the arrows selects from the anchor to the current row; a shorter range gives back what it left.
    int anchorRow_ = -1;
    std::pair<int, int> keyboardRange_{-1, -1};
};
