// The list window's table as shown (its columns, order and filter) to a CSV file, an .xlsx workbook and a web page.
#pragma once

#include "store/Table.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// Characters up to which a column's width grows with its values, in the list and in the workbook; longer values
// are cut off in the cell rather than widening the column past the screen.
constexpr int MaxOptimalCharacters = 40;

struct ShownTable {
    QList<int> fields;                                                   // the columns' fields, in column order
    QStringList titles;                                                  // the columns' titles
    std::vector<Bookmark> rows;                                          // the visible records in the list's order
    std::function<QString(int field, const QString& value)> displayText; // the text a cell shows; none: the value
};

// The visible records of the table in its current order, under the given columns.
ShownTable ShownTableOf(const Table& table, const QList<int>& fields, const QStringList& titles,
                        std::function<QString(int field, const QString& value)> displayText);

// The titles, then per visible record the cells' texts, as the list shows them.
QList<QStringList> ShownRows(const Table& table, const ShownTable& shown);

// Each writes through a temporary file that replaces the target only when complete, so a failure never leaves a
// half-written file under the name. The reason of a failure, empty when written.
// A title line and one line per row, every value quoted, ";" between, CR LF ends.
QString WriteShownCsv(const Table& table, const ShownTable& shown, const QString& path);
// One sheet: a bold title row, the values as text and dates as dates, columns as wide as their values. The workbook
// is read back before it replaces the file, so that a write its library lost (a full temporary folder) is a failure.
QString WriteShownXlsx(const Table& table, const ShownTable& shown, const QString& path);
// The same, naming in *cutCells (as "B7") each cell whose value was cut to the most characters a cell holds.
QString WriteShownWorkbook(const Table& table, const ShownTable& shown, const QString& path, QStringList* cutCells);
// The most characters a workbook's cell holds.
constexpr int WorkbookCellLimit = 32767;
// The value cut to at most WorkbookCellLimit characters, after a whole character.
QString FitWorkbookCell(const QString& text);
// A cell's name as spreadsheets write it: column letters, then the row's number (both from 0 here).
QString WorkbookCellName(int row, int column);
// An HTML page titled "Grid to HTML Export" holding one table, the values escaped.
QString WriteShownHtml(const Table& table, const ShownTable& shown, const QString& path);
