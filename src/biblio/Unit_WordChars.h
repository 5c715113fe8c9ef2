// The bibliography window TForm_WordChars: fields, their order, texts and formatting of the style, and the output.
#pragma once

#include "bibtex/BibProgress.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QToolButton;

class TForm_WordChars : public QDialog {
    Q_OBJECT
public:
    // Works on CurrentBibStyle and the data module's table, for the target in BibTarget. The main window's status
    // panel and progress bar follow the output through mainStatus.
    explicit TForm_WordChars(const BibProgress& mainStatus = {}, QWidget* owner = nullptr);

    QListWidget* CheckListBox1;
    QListWidget* ListBox1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QCheckBox* CheckBox3;
    QCheckBox* CheckBox4;
    QCheckBox* CheckBox6;
    QLabel* TextProblem; // why a typed text was refused
    QToolButton* LbButton1;
    QToolButton* LbButton2;
    QToolButton* LbButton4;
    QToolButton* ToolButton1;
    QToolButton* ToolButton2;
    QPushButton* BtLitListeErstellen;
    QPushButton* BtClose;

    void CheckListBoxRichtig();
    void anzeigen(int entry);
    void SaveChars();
    void CheckListBox1ClickCheck(QListWidgetItem* item);
    void ListBox1Click();
    void BitBtn4Click(); // up
    void BitBtn5Click(); // down
    void BitBtn3Click(); // load a style
    void BitBtn1Click(); // save a style
    void BitBtn7Click(); // defaults
    void BtCloseClick();
    void CreateRefs();

private:
    void buildWindow();
    void FormCreate();
    void readStyle(const QString& path);
    void showFirstOrderItem();
    void moveSelected(int step);
    void renumber();
    void textEdited(QLineEdit* edit);
    bool writeFile(const QString& path);

    BibProgress mainStatus_;
    QStringList titles_;
    int current_ = 0; // the entry the properties panel shows
    bool showing_ = false;
};
