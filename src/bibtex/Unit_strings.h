// The abbreviations editor TForm_strings: edits strings.qvs in a name/value grid and serves as a picker of a name.
#pragma once

#include "bibtex/Strings.h"

#include <QDialog>

class QPushButton;
class QTableWidget;
class QTableWidgetItem;

class TForm_strings : public QDialog {
    Q_OBJECT

public:
    // FormCreate: reads the abbreviations in use sorted into the grid.
    explicit TForm_strings(QWidget* owner = nullptr);
    // FormDestroy: writes changed rows back to strings.qvs, after any kind of closing; while an import's rows wait
    // for the database's save, the rows replace them instead.
    ~TForm_strings() override;

    // The name of the current row; empty when the grid has no rows.
    QString abkuerz() const;
    // The grid's rows in the order they are shown.
    QList<Abbreviation> rows() const;

    void ValueListEditor1DblClick();
    void DeleteAllClick();
    void AddRowClick();
    void DeleteRowClick();

    QTableWidget* ValueListEditor1;
    QPushButton* Button1; // OK: picks the current row
    QPushButton* Button2; // deletes all rows
    QPushButton* Button3; // "--"
    QPushButton* Button4; // "+"

private:
    void appendRow(const Abbreviation& item);
    void keepNamesUnique(QTableWidgetItem* item);

    QList<Abbreviation> loaded_; // the rows as read: an unchanged list is not written back
};
