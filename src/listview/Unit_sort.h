// The list window TForm_sort: the whole table as a grid with field chooser, sorting, tolerant filter, selection and keywords.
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
class TDBGrid;
struct ShownTable;

class TForm_sort : public QDialog {
    Q_OBJECT
public:
    // Builds the window over the data module's table and switches the filter on (FormCreate).
    explicit TForm_sort(QWidget* owner = nullptr);
    // Gives the table back: filter off, primary index (FormDestroy).
    ~TForm_sort() override;

    QGroupBox* GroupBox1;
    TDBGrid* DBGrid1;
    QSplitter* Splitter1;
    QWidget* Panel1;
    QLabel* Label1;
    QListWidget* ListBox1;
    QPushButton* BtDeleteSchlagwort;
    QStatusBar* JvStatusBar1;
    QGroupBox* JvGroupBox1;
    QGroupBox* JvGroupBox2;
    QGroupBox* JvGroupBox3;
    QGroupBox* JvGroupBox4;
    QComboBox* JvComboBox1;
    QLineEdit* EditFilter;
    QSlider* TrackBar1;
    QPushButton* BtEinblenden;
    QPushButton* BtGroup;
    QPushButton* BtResetFilter;
    QPushButton* BtLyX;
    QPushButton* BtWord;
    QPushButton* BtOO;
    QPushButton* BtBearbeiten;
    QPushButton* BtExpBib;
    QPushButton* BtDelete;
    QPushButton* BtCSV;
    QPushButton* BtExcel;
    QPushButton* BtExpWordAlles;
    QPushButton* BtExpHTM;
    QPushButton* BtClose;

    // The text of status panel 1 to 4.
    QString statusPanel(int panel) const;
    QCheckBox* chooserBox(int field) const;

    void FormShow();
    void checkColumns(QCheckBox* box);
    void DBGrid1CellClick();
    void DBGrid1MouseUp(Qt::KeyboardModifiers modifiers);
    void DBGrid1DblClick();
    void DBGrid1TitleClick(int column);
    void JvComboBox1Change();
    void EditFilterChange();
    void EditFilterExit();
    void TrackBar1ChangedValue();
    void BtResetFilterClick();
    void GotoBearbeiten();
    void AuswahlLoeschen();
    // Hand the one selected record's key to LyX, or cite it into Word or Writer.
    void BtLyXClick();
    void BtWordClick();
    void BtOOClick();
    void BtCloseClick();
    void BtEinblendenClick();
    void ListBox1DblClick();
    void BtGroupClick();
    void BtDeleteSchlagwortClick();
    // The table as shown to a file, which is then opened.
    void BtCSVClick();
    void ExcelExpClick();
    // Through the office link: a Word document, .doc unless the name says .docx.
    void BtExpWordAllesClick();
    void BtExpHTMClick();
    // Hands the selected records to the BibTeX export; message 40 when none is selected.
    void AuswahlExportieren();

signals:
    // The records to write to BibTeX, by identity, in the order they were selected.
    void exportSelection(const QList<Bookmark>& records);

public:
    int OptimalWidth(int field) const;
    void MySelectAll();
    void Markieren();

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
    void buildColumns();
    void loadKeywordList();
    void markKeywordsOfSelection();
    void showStatusPanels();
    void showColumnsInFilterList();
    int chosenFilterField() const;
    void applyFilter();
    void FormClose();
    bool FormKeyDown(int key, Qt::KeyboardModifiers modifiers);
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
