// The main window MainWindow: command bar, header, status bar, start-up, exit and the commands on the whole database.
#pragma once

#include "store/DatabaseHold.h"
#include "store/Table.h"

#include <QMainWindow>
#include <QStringList>

struct BibImportResult;
struct Progress;
class CommandBar;
class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QProgressBar;
class QToolButton;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // Runs the start-up; the arguments are the command line after the program name.
    explicit MainWindow(const QStringList& arguments = {}, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Record editor and list window.
    QAction* recordEditorAction;
    QAction* listWindowAction;
    // Maintenance and BibTeX extras.
    QAction* libraryValueAction;
    QAction* removeDuplicatesAction;
    QAction* deleteAllRecordsAction;
    QAction* preambleAction;
    QAction* abbreviationsAction;
    // Import and export.
    QAction* importBibTeXAction;
    QAction* importCsvAction;
    QAction* exportBibTeXAction;
    QAction* exportCsvAction;
    QAction* importRisAction;
    QAction* importCslJsonAction;
    QAction* exportRisAction;
    QAction* exportCslJsonAction;
    QAction* newFromIdentifierAction;
    QAction* htmlBibliographyAction;
    QAction* rtfBibliographyAction;
    // Languages.
    QAction* germanAction;
    QAction* englishAction;
    QAction* frenchAction;
    QAction* spanishAction;
    // References.
    QAction* citationMaskAction;
    QAction* wordBibliographyAction;
    QAction* writerBibliographyAction;
    // Options.
    QAction* confirmDeleteAction;
    QAction* splashAction;
    QAction* confirmLookupAction;
    QAction* soundsAction;
    // Help and the application menu.
    QAction* helpAction;
    QAction* aboutAction;
    QAction* openDatabaseAction;
    QAction* saveDatabaseAsAction;
    QAction* exitAction;

    // Status panel 1: driven by the BibTeX import and export.
    QProgressBar* progressBar() const { return progressBar_; }
    // Status panel 0 := the record count, a space and text 7.
    void showRecordCount();
    // Checks the language action of the offset, sets the language and relabels everything.
    void setLanguage(int offset);
    // One screen tip per action: the caption as header, the hint as description.
    void rebuildScreenTips();
    // The texts that no tag carries: the application menu, the header and the access keys of the command bar.
    void relabelOwnTexts();
    void giveMenuAccessKeys(QMenu* menu);
    // Opens the window that the pending record number asks for.
    void openPendingWindow();
    // Opens the record editor at the first record, sized to the screen, while the main window is hidden.
    void openRecordEditor();
    // Opens the list window while the main window is hidden.
    void openListWindow();
    // The record a key rename moves away from; also the return point of the editor's search.
    Bookmark returnPoint = 0;

    // BibTeX import (of the command-line file when the import marker is set) and export.
    void ImportBib();
    void exportAllToBibTeX();
    // Writes the records in the table's order, whatever the order of the list.
    void ExportBib(const QList<Bookmark>& records);
    // The file the BibTeX import's open dialog proposes: the last export's.
    QString bibFileName;

    // The whole table to a CSV file, and a CSV file read back in place of the table's records.
    void exportCsv();
    void importCsv();

    // A RIS or CSL JSON file's records appended to the table, and the whole table written to such a file.
    enum class ForeignFormatKind { Ris, CslJson };
    void importForeign(ForeignFormatKind kind);
    void exportForeign(ForeignFormatKind kind);

    // New records from the DOIs and arXiv ids the user types, all or none.
    void addFromIdentifiers();

    // Opens the bibliography window for the target (BibTarget: 0 Word, 1 RTF, 2 HTML, 3 OpenOffice).
    void openBibliographyWindow(int target);

    void openDatabase();
    void saveDatabaseAs();
    void deleteAllRecords();
    void removeDuplicates();
    void showLibraryValue();
    void showHelp();
    void showAbout();
    // Status panel 0 shows a command's text and the progress bar its position, repainted at once.
    Progress progressReport();

protected:
    void showEvent(QShowEvent* event) override;
    // The exit: saves the database and the paths; the window stays open when the user cancels.
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

public:
    // A later start of the program: this window comes to the front and opens its file, unless a window of
    // its own is open, which then comes to the front instead.
    void takeLaterStart(const QStringList& arguments);

private:
    QAction* makeAction(const char* name, int tag);
    BibImportResult keepUnknownFieldsWhenAsked(const BibImportResult& result, const QString& path);
    void createActions();
    void connectActions();
    void buildWindow();
    void buildCommandBar();
    void startUp(const QStringList& arguments);
    void showIntroOnce();
    void handleCommandLine(const QStringList& arguments);
    void applyStyle(int style);
    void styleChosen(int index);
    void checkLanguageAction(int offset);
    void readToggles();
    void setDatabasePath(const QString& path);
    // False when the user chose to stay.
    bool saveAtExit();
    enum class Leaving { Saved, Discarded, Stay };
    // Saves the table where ExitSaveTarget allows before the run leaves it (quitting, opening another file);
    // when that is impossible or fails, asks: save as, go on without saving ("next" names what follows), or stay.
    Leaving saveBeforeLeaving(const QString& next);
    void holdRunFile(const QString& path);
    bool maySaveOver(const QString& path);
    // The save-as dialog and save; true when the table was written.
    bool saveAs();
    // Makes the path current and the run's file, and writes it to the settings.
    void useDatabasePath(const QString& path);
    // Writes the table to the path; the reason of a failure, empty on success.
    QString saveTable(const QString& path);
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
extern MainWindow* TheMainWindow;

// Relabels every window in the current language, rebuilds the screen tips and refreshes the record count.
void RelabelAll();
