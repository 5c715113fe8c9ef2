// The bibliography window BibliographyWindow: fields, their order, texts and formatting of the style, and the output.
#pragma once

#include "platform/Progress.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QToolButton;

class BibliographyWindow : public QDialog {
    Q_OBJECT
public:
    // Works on CurrentBibStyle and the data module's table, for the target in BibTarget. The main window's status
    // panel and progress bar follow the output through mainStatus.
    explicit BibliographyWindow(const Progress& mainStatus = {}, QWidget* owner = nullptr);

    QListWidget* fieldList;
    QListWidget* orderList;
    QLineEdit* textBeforeEdit;
    QLineEdit* textAfterEdit;
    QCheckBox* boldBox;
    QCheckBox* italicBox;
    QCheckBox* underlineBox;
    QCheckBox* smallCapsBox;
    QCheckBox* firstNamesBox;
    QLabel* textProblem; // why a typed text was refused
    QToolButton* moveUpButton;
    QToolButton* moveDownButton;
    QToolButton* defaultsButton;
    QToolButton* loadStyleButton;
    QToolButton* saveStyleButton;
    QPushButton* writeButton;
    QPushButton* closeButton;

    void showStyleInLists();
    void showEntry(int entry);
    void storeEntry();
    void fieldChecked(QListWidgetItem* item);
    void showCurrentEntry();
    void moveUp();          // up
    void moveDown();        // down
    void loadStyle();       // load a style
    void saveStyleAs();     // save a style
    void restoreDefaults(); // defaults
    void saveAndClose();
    void writeBibliography();

protected:
    // Laid out now: the Tab order follows the controls as they are shown.
    void showEvent(QShowEvent* event) override;

private:
    void buildWindow();
    void fillFromStyle();
    void readStyle(const QString& path);
    void showFirstOrderItem();
    void moveSelected(int step);
    void renumber();
    void textEdited(QLineEdit* edit);
    bool writeFile(const QString& path);

    Progress mainStatus_;
    QStringList titles_;
    int current_ = 0; // the entry the properties panel shows
    bool showing_ = false;
};
