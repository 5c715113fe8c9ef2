// The record editor RecordEditor: one reference at a time, its field panel built for the record's entry type.
#pragma once

#include "dbctrls/DbNavigator.h"
#include "editor/FieldLayout.h"
#include "editor/RecordSearch.h"
#include "editor/SpecialCharacters.h"
#include "store/Table.h"

#include <QDialog>
#include <QPointer>

class CatalogueClient;
enum class NumberKind;
class QCheckBox;
class QCompleter;
class QStringListModel;
struct OptionalFieldPlan;
class QComboBox;
class QLabel;
class QPushButton;
class QLineEdit;
class QMenu;
class QTextEdit;
class QToolBar;
class QToolBox;
class QToolButton;
class DataModule;
class DbComboBox;
class DbDateEdit;
class DbEdit;
class DbMemo;
class DbRadioGroup;

class RecordEditor : public QDialog {
    Q_OBJECT
public:
    // labelPages; returnPoint is the slot in which a key rename keeps the old record's place.
    explicit RecordEditor(DataModule& module, Bookmark& returnPoint, QWidget* owner = nullptr);
    ~RecordEditor() override;

    // Pages of the navigation pane.
    QToolBox* pages;
    QWidget* generalPage;
    QWidget* abstractPage;
    QWidget* morePage;
    QWidget* optionalPage;
    // Page "General".
    DbEdit* keyEdit;
    QToolButton* renameKeyButton;
    DbEdit* yearEdit;
    DbRadioGroup* typeGroup;
    DbEdit* noteEdit;
    DbEdit* filingCodeEdit;
    DbComboBox* languageBox;
    QWidget* fieldPanel;
    DbMemo* annotationMemo;
    DbEdit* urlEdit;
    QToolButton* linkFileButton;
    QLabel* eanLabel;
    QLabel* isbnLabel;
    QLabel* issnLabel;
    DbEdit* eanEdit;
    DbEdit* isbnEdit;
    DbEdit* issnEdit;
    QToolButton* eanLookupButton;
    QToolButton* isbnLookupButton;
    QToolButton* issnLookupButton;
    QToolButton* lyxButton;
    QToolButton* clipboardButton;
    QToolButton* wordButton;
    QToolButton* writerButton;
    QToolButton* listViewButton;
    QLabel* keyLabel;
    QLabel* noteLabel;
    QLabel* yearLabel;
    QLabel* annotationLabel;
    QLabel* filingCodeLabel;
    QLabel* urlLabel;
    // Page "Abstract".
    DbEdit* keywordsEdit;
    QLabel* keywordsLabel;
    QLabel* abstractLabel;
    QTextEdit* abstractEdit;
    QToolBar* abstractToolBar;
    // Page "More".
    QComboBox* genderBox;
    QComboBox* crossReferenceBox;
    QLabel* crossReferenceLabel;
    DbDateEdit* changeDateEdit;
    DbRadioGroup* statusGroup;
    DbDateEdit* purchaseDateEdit;
    QLabel* purchaseDateLabel;
    DbEdit* priceEdit;
    QLabel* priceLabel;
    QLabel* coverImage;
    QLabel* coverLabel;
    QPushButton* coverButton;
    // Page "Optional information".
    QWidget* optionalPanel;
    QToolButton* addFieldButton;
    QToolButton* removeAllFieldsButton;
    // Bottom bar.
    QWidget* bottomBar;
    DbNavigator* navigator;
    QLineEdit* recordCounter;
    QLineEdit* searchEdit;
    QCheckBox* wholeWordsBox;
    QToolButton* newFromIdentifierButton;
    QToolButton* findButton;
    QToolButton* returnButton;
    QToolButton* closeButton;
    QMenu* contextMenu;
    QCompleter* completer;

    // True while the focus is inside the field panel.
    bool inPanel() const { return inPanel_; }

    // Sizes the editor for a screen as the single-record command asks, scaling its contents by the screen's
    // height over 768, and keeps every page whole: the window is never smaller than its pages need while
    // the available area can hold them.
    void fitToScreen(const QSize& screen, const QSize& available);

    void rebuildFieldPanel();
    void clearPanel(QWidget* panel);
    void beforeNavigation(NavigatorButton button);
    void afterNavigation(NavigatorButton button);
    void insertIntoEmptyTable();
    void renameKey();
    void fillCrossReferenceList();
    void crossReferenceChosen(int entry);
    void genderChosen(int entry);
    void openUrl();
    void copyCitationAsTeX();
    void startSearch();
    void findNext();
    void returnToSearchStart();
    void wholeWordsToggled();
    // Special characters.
    void showSpecialCharacters();
    void toggleSpecialCharacters();
    SpecialCharacterPalette* specialCharacters() const { return palette_; }
    // The abstract's tool bar.
    void chooseAbstractFont();
    void toggleBold();
    void toggleUnderline();
    void toggleItalic();
    void alignAbstract(Qt::Alignment alignment);
    void pasteIntoAbstract();
    void copyFromAbstract();
    void cutFromAbstract();
    // Completion from the value lists.
    void attachCompletion(DbEdit* edit);
    // Optional fields.
    void showOptionalFields();
    void addOptionalField();
    void removeAllOptionalFields();
    void renameOptionalField(int k);
    void removeOptionalField(int k);
    void sendCitationToLyX();
    // Puts the first file's path into urlLabel and posts the record.
    void takeDroppedFiles(const QStringList& paths);
    void expandAbbreviation(DbEdit* edit);
    void pickAbbreviation();
    void prepareContextMenu();
    void pageChanged(int page);
    void switchToListView();
    void citeIntoWord();
    void citeIntoWriter();
    // Lookups by number (buttons and Enter in the edits) and the cover picture.
    // New records from DOIs and arXiv ids; the first of them is shown.
    void addFromIdentifiers();
    void lookUpEan();
    void lookUpIsbn();
    void lookUpIssn();
    void advanceLookupProgress();
    void showCover();
    void showCoverCaption(const QString& caption);
    void loadCoverPicture();
    // The connection the lookups use, made on first use.
    CatalogueClient& catalogueClient();

signals:
    // A lookup ended: the main window shows its record count again.
    void lookupEnded();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void labelPages();
    void showPendingRecord();
    bool storeBeforeClosing();
    void done(int result) override;
    bool handleWindowKey(QKeyEvent* event);
    void buildPages();
    void buildGeneralPage();
    void buildAbstractPage();
    void buildMorePage();
    void buildOptionalPage();
    void buildBottomBar();
    void buildPopupMenu();
    void buildAbstractToolBar();
    void arrangeCaptions();
    void placeToolBar();
    void scaleBy(double factor);
    void keepPagesWhole(const QSize& available);
    void buildFieldRow(const PanelControl& control);
    void buildMonthRow(const PanelControl& control);
    void setLookupStates(int typeIndex);
    void showSelectorsOfRecord();
    void showCrossReference(const QString& reference);
    void takePendingEdits();
    void enableKeyForEmptyKey();
    void showRecordCounter();
    void showMovedRecord();
    void selectFoundText(const QString& pattern, int field, bool wholeWords);
    void typeSpecialCharacter(const QString& character);
    void returnToTyping();
    void nameRecordButtons();
    void orderTabs();
    void rememberTyping(QWidget* now);
    void abstractEdited();
    void buildCompletion();
    void updateCompletion(int listId, const QStringList& values);
    void addToValueLists();
    void optionalFieldMenu(int k, const QPoint& at);
    void changeOptionalFields(const OptionalFieldPlan& plan);
    void setCaption();
    void loadAbstract();
    void storeAbstract();
    void applyTheme();
    DbEdit* boundEdit(QWidget* parent, const QString& field);
    QLabel* fixedLabel(QWidget* parent, int tag);
    QToolButton* toolButton(QWidget* parent, const QString& name, int hint);
    bool ownsWidget(QObject* object) const;
    bool askBeforeLookup();
    // Runs the lookup with the main window in front; true when a catalogue had the record or the user cancelled.
    bool runLookup(NumberKind kind, const QString& number);
    void showMainWindowDuringLookup(bool during);
    void showLookedUpRecord(bool newCover);
    QList<QWidget*> allPages() const;

    DataModule& module_;
    Table& main_;
    Bookmark& returnPoint_;
    LayoutMetrics metrics_;
    // The factor the contents were grown or shrunk by to fit the screen; rows made later follow it.
    double contentScale_ = 1.0;
    RecordSearch search_;
    QPointer<SpecialCharacterPalette> palette_;
    QPointer<QWidget> lastTyping_; // the field or search box the palette types into
    QStringListModel* completionModel_ = nullptr;
    QStringList completionSource_; // the value list the completion was last given
    QStringList completionSorted_; // the same values in the order the completer searches
    int completionList_ = -1;
    bool inPanel_ = false;
    bool shown_ = false;
    CatalogueClient* catalogueClient_ = nullptr;
    bool lookingUp_ = false;
};
