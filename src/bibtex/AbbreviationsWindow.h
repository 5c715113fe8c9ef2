// The abbreviations editor AbbreviationsWindow: edits strings.qvs in a name/value grid and serves as a picker of a
// name.
#pragma once

#include "bibtex/Strings.h"

#include <QDialog>

class QPushButton;
class QTableWidget;
class QTableWidgetItem;

class AbbreviationsWindow : public QDialog {
    Q_OBJECT

public:
    // FormCreate: reads the abbreviations in use sorted into the grid.
    explicit AbbreviationsWindow(QWidget* owner = nullptr);
    // FormDestroy: writes changed rows back to strings.qvs, after any kind of closing; while an import's rows wait
    // for the database's save, the rows replace them instead.
    ~AbbreviationsWindow() override;

    // The name of the current row; empty when the grid has no rows.
    QString currentName() const;
    // The grid's rows in the order they are shown.
    QList<Abbreviation> rows() const;

    void pickCurrentRow();
    void deleteAllRows();
    void addRow();
    void deleteRow();

    QTableWidget* abbreviationTable;
    QPushButton* okButton;        // OK: picks the current row
    QPushButton* deleteAllButton; // deletes all rows
    QPushButton* deleteRowButton; // "--"
    QPushButton* addRowButton;    // "+"

private:
    void appendRow(const Abbreviation& item);
    void keepNamesUnique(QTableWidgetItem* item);

    QList<Abbreviation> loaded_; // the rows as read: an unchanged list is not written back
};
