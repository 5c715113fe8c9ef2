// The list window ListWindow: the whole table as a grid with field chooser, sorting, tolerant filter, selection and
// keywords.
#pragma once

#include "store/Table.h"

#include <functional>

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSlider;
class QSplitter;
class QStatusBar;
class DbGrid;
struct ShownTable;

class ListWindow : public QDialog {
    Q_OBJECT
public:
    // Builds the window over the data module's table and switches the filter on (FormCreate).
    explicit ListWindow(QWidget* owner = nullptr);
    // Gives the table back: filter off, primary index (FormDestroy).
    ~ListWindow() override;

    QGroupBox* fieldChooser;
    DbGrid* grid;
    QSplitter* splitter;
    QWidget* keywordPanel;
    QLabel* keywordTitle;
    QListWidget* keywordList;
    QPushButton* deleteKeywordButton;
    QStatusBar* statusBar;
    QGroupBox* exportGroup;
    QGroupBox* filterGroup;
    QGroupBox* selectionGroup;
    QGroupBox* keywordGroup;
    QComboBox* filterFieldBox;
    QLineEdit* filterEdit;
    QSlider* toleranceSlider;
    QPushButton* showKeywordsButton;
    QPushButton* groupButton;
    QPushButton* resetFilterButton;
    QPushButton* lyxButton;
    QPushButton* wordButton;
    QPushButton* writerButton;
    QPushButton* editButton;
    QPushButton* exportBibTeXButton;
    QPushButton* deleteButton;
    QPushButton* csvButton;
    QPushButton* excelButton;
    QPushButton* wordTableButton;
    QPushButton* htmlButton;
    QPushButton* closeButton;

    // The text of status panel 1 to 4.
    QString statusPanel(int panel) const;
    QCheckBox* chooserBox(int field) const;

    void goToPendingRecord();
    void toggleColumn(QCheckBox* box);
    void showSelectionState();
    void extendRange(Qt::KeyboardModifiers modifiers);
    void editCurrentRecord();
    void editClickedRecord();
    void sortByColumn(int column);
    void filterFieldChosen();
    void filterTextChanged();
    void filterEditLeft();
    void toleranceChanged();
    void resetFilter();
    void editSelectedRecord();
    void deleteSelection();
    // Hand the one selected record's key to LyX, or cite it into Word or Writer.
    void sendCitationToLyX();
    void citeIntoWord();
    void citeIntoWriter();
    void BtCloseClick();
    void toggleKeywordPanel();
    void filterByKeyword();
    void groupUnderKeyword();
    void deleteKeyword();
    // The table as shown to a file, which is then opened.
    void exportCsv();
    void exportExcel();
    // Through the office link: a Word document, .doc unless the name says .docx.
    void exportWordTable();
    void exportHtml();
    // Hands the selected records to the BibTeX export; message 40 when none is selected.
    void exportSelectionToBibTeX();

signals:
    // The records to write to BibTeX, by identity, in the order they were selected.
    void exportSelection(const QList<Bookmark>& records);

public:
    int optimalWidth(int field) const;
    void selectAll();
    void selectRange();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // True when exactly one row is selected; otherwise says so with message 73.
    bool oneRowSelected() const;
    void citeSelected(bool word);
    using ShownWriter = std::function<QString(const Table&, const ShownTable&, const QString&)>;
    // The visible columns in their order over the visible records in the list's order, as the cells show them.
    ShownTable shownTable() const;
    // Asks for the file, writes it and opens it; a failure shows message 18 and the reason.
    void exportShown(const QString& filter, const QString& extension, ShownWriter write);
    void buildControls();
    void labelControls();
    void buildChooser();
    void layOutChooser();
    void buildColumns();
    void loadKeywordList();
    void markKeywordsOfSelection();
    void showStatusPanels();
    void showColumnsInFilterList();
    int chosenFilterField() const;
    void applyFilter();
    void saveColumnSettings();
    bool handleWindowKey(int key, Qt::KeyboardModifiers modifiers);
    void typeAhead(QChar key);
    void setSlider(int value);
    void selectFilterEntry(int index);
    QString fieldName(int field) const;
    int widthSetting(int field, int fallback) const;

    QList<bool> marks_;
    QList<QLabel*> panels_;
    Bookmark rangeAnchor_ = 0;
    Bookmark rangeEnd_ = 0;
    Bookmark chosenForEditing_ = 0;
    bool closed_ = false;
};
