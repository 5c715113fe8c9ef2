// The main window TForm1: command bar, header, status bar, start-up, exit and the commands on the whole database.
#pragma once

#include "store/DatabaseHold.h"
#include "store/Table.h"

#include <QMainWindow>
#include <QStringList>

struct BibProgress;
class CommandBar;
class QAction;
class QComboBox;
class QLabel;
class QProgressBar;
class QToolButton;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // Runs the start-up; the arguments are the command line after the program name.
    explicit TForm1(const QStringList& arguments = {}, QWidget* parent = nullptr);
    ~TForm1() override;

    // Record editor and list window.
    QAction* EinzelnAct;
    QAction* ListeAct;
    // Maintenance and BibTeX extras.
    QAction* WertBiblioAct;
    QAction* DeleteDuplikateAct;
    QAction* DeleteRecordsAct;
    QAction* BibPreambleAct;
    QAction* BibStringsAct;
    // Import and export.
    QAction* BibImportAct;
    QAction* ImportExcelAct;
    QAction* BibExportAct;
    QAction* ExportExcelAct;
    QAction* ExportHTMAct;
    QAction* ExportRTFAct;
    // Languages.
    QAction* DeutschAct;
    QAction* EnglischAct;
    QAction* FrenchAct;
    QAction* SpanischAct;
    // References.
    QAction* ZitierWordAct;
    QAction* LiteraturverzeichnisWordAct;
    QAction* LiteraturverzeichnisOOAct;
    // Options.
    QAction* ActConfirmDelete;
    QAction* ActSplash;
    QAction* ActConfirmDownload;
    QAction* SoundsActn;
    // Help and the application menu.
    QAction* HelpAct;
    QAction* AboutQuorvelAct;
    QAction* OpenDataBaseAct;
    QAction* SaveDatabaseAct;
    QAction* QvsCloseAct;

    // Status panel 1: driven by the BibTeX import and export.
    QProgressBar* progressBar() const { return progressBar_; }
    // Status panel 0 := the record count, a space and text 7.
    void ShowRecordCount();
    // Checks the language action of the offset, sets the language and relabels everything.
    void SetLanguage(int offset);
    // One screen tip per action: the caption as header, the hint as description.
    void RebuildScreenTips();
    // The texts that no tag carries: the application menu, the header and the access keys of the command bar.
    void RelabelOwnTexts();
    // Opens the window that the pending record number asks for.
    void OpenPendingWindow();
    // Opens the record editor at the first record, sized to the screen, while the main window is hidden.
    void EinzelnActExecute();
    // Opens the list window while the main window is hidden.
    void ListeActExecute();
    // The record a key rename moves away from; also the return point of the editor's search.
    Bookmark lesezeichen1 = 0;

    // BibTeX import (of the command-line file when the import marker is set) and export.
    void ImportBib();
    void ExportBibButtonClick();
    // Writes the records in the table's order, whatever the order of the list.
    void ExportBib(const QList<Bookmark>& records);
    // The file the BibTeX import's open dialog proposes: the last export's.
    QString BibFileName;

    // The whole table to a CSV file, and a CSV file read back in place of the table's records.
    void Export2CSV();
    void ImportFromCSV();

    // Opens the bibliography window for the target (BibTarget: 0 Word, 1 RTF, 2 HTML, 3 OpenOffice).
    void OpenBibliographyWindow(int target);

    void Datenbankffnen1Click();
    void Datenbankspeichernunter1Click();
    void AlleDatenstzelschen1Click();
    void Duplikateentfernen1Click();
    void WertBerechnen();
    void HelpActExecute();
    void AboutQuorvelActExecute();
    // Status panel 0 shows a command's text and the progress bar its position, repainted at once.
    BibProgress StatusAndProgress();

protected:
    void showEvent(QShowEvent* event) override;
    // The exit: saves the database and the paths; the window stays open when the user cancels.
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

public:
    // A later start of the program: this window comes to the front and opens its file, unless a window of
    // its own is open, which then comes to the front instead.
    void TakeLaterStart(const QStringList& arguments);

private:
    QAction* makeAction(const char* name, int tag);
    void createActions();
    void connectActions();
    void buildWindow();
    void buildCommandBar();
    void FormCreate(const QStringList& arguments);
    void FormShow();
    void HandleCommandLine(const QStringList& arguments);
    void ApplyStyle(int style);
    void StyleBoxChanged(int index);
    void CheckLanguageAction(int offset);
    void ReadToggles();
    void SetDatabasePath(const QString& path);
    // False when the user chose to stay.
    bool SaveAtExit();
    enum class Leaving { Saved, Discarded, Stay };
    // Saves the table where ExitSaveTarget allows before the run leaves it (quitting, opening another file);
    // when that is impossible or fails, asks: save as, go on without saving ("next" names what follows), or stay.
    Leaving SaveBeforeLeaving(const QString& next);
    void HoldRunFile(const QString& path);
    bool MaySaveOver(const QString& path);
    // The save-as dialog and save; true when the table was written.
    bool SaveAs();
    // Makes the path current and the run's file, and writes it to the settings.
    void UseDatabasePath(const QString& path);
    // Writes the table to the path; the reason of a failure, empty on success.
    QString SaveTable(const QString& path);
    // Replaces the table by the file's content while this window paints on and shows the load's progress.
    void LoadDatabaseShowingProgress(const QString& path);

    QList<QAction*> actions_;
    CommandBar* commandBar_ = nullptr;
    QToolButton* applicationMenu_ = nullptr;
    QComboBox* styleBox_ = nullptr;
    QLabel* headerLabel_ = nullptr;
    QLabel* recordCount_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    bool shown_ = false;
    // The status panel names the file being loaded instead of the record count.
    bool loading_ = false;
    // The database file loaded or saved in this run: the only existing file a save may replace.
    QString runFile_;
    // Its lock and what it was then, so that another writer's change is not saved over unasked.
    DatabaseHold hold_;
};

// The one main window, set while it exists.
extern TForm1* Form1;

// Relabels every window in the current language, rebuilds the screen tips and refreshes the record count.
void RelabelAll();
