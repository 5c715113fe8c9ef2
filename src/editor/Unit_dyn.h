// The record editor TForm_dyn: one reference at a time, its field panel built for the record's entry type.
#pragma once

#include "dbctrls/TDBNavigator.h"
#include "editor/FieldLayout.h"
#include "editor/RecordSearch.h"
#include "editor/Unit_sonder.h"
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
class QLineEdit;
class QMenu;
class QTextEdit;
class QToolBar;
class QToolBox;
class QToolButton;
class TDataModule1;
class TDBComboBox;
class TDBDateEdit;
class TDBEdit;
class TDBMemo;
class TDBRadioGroup;

class TForm_dyn : public QDialog {
    Q_OBJECT
public:
    // FormCreate; returnPoint is the slot in which a key rename keeps the old record's place.
    explicit TForm_dyn(TDataModule1& module, Bookmark& returnPoint, QWidget* owner = nullptr);
    ~TForm_dyn() override;

    // Pages of the navigation pane.
    QToolBox* JvNavigationPane1;
    QWidget* JvNavPanelPage1;
    QWidget* JvNavPanelPage2;
    QWidget* JvNavPanelPage3;
    QWidget* JvNavPanelPage4;
    // Page "General".
    TDBEdit* EditKuerzel;
    QToolButton* BtEditKuerzel;
    TDBEdit* EditJahr;
    TDBRadioGroup* DBRadioGroup1;
    TDBEdit* EditNotiz;
    TDBEdit* EditAblagecode;
    TDBComboBox* SprachBox;
    QWidget* Panel1;
    TDBMemo* DBMemo1;
    TDBEdit* EditUrl;
    QToolButton* BtEditURL;
    QLabel* LabelEAN;
    QLabel* LabelISBN;
    QLabel* LabelISSN;
    TDBEdit* EditEAN;
    TDBEdit* EditISBN;
    TDBEdit* EditISSN;
    QToolButton* BtEAN;
    QToolButton* BtISBN;
    QToolButton* BtISSN;
    QToolButton* BtLyX;
    QToolButton* BtClipBoard;
    QToolButton* BtWord;
    QToolButton* BtOO;
    QToolButton* BtListenansicht;
    QLabel* Label1;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label12;
    QLabel* Label14;
    QLabel* URL;
    // Page "Abstract".
    TDBEdit* DBEdit13;
    QLabel* Label24;
    QLabel* Label_Abstract;
    QTextEdit* RichEdit1;
    QToolBar* ToolBar1;
    // Page "More".
    QComboBox* CbGender;
    QComboBox* CbKreuzRef;
    QLabel* Label_Kreuzreferenz;
    TDBDateEdit* EditModDatum;
    TDBRadioGroup* DBRadioGroupStatus;
    TDBDateEdit* EditErwerbsDatum;
    QLabel* Label25;
    TDBEdit* DBEdit12;
    QLabel* Label11;
    QLabel* CoverImage;
    QLabel* CoverLabel;
    // Page "Optional information".
    QWidget* Panel_Optional;
    QToolButton* JvTransparentButton1;
    QToolButton* JvTransparentButton2;
    // Bottom bar.
    QWidget* Panel4;
    TDBNavigator* DBNavigator1;
    QLineEdit* EditRecNumbers;
    QLineEdit* EditSuche;
    QCheckBox* CheckBoxGanzeWoerter;
    QToolButton* JvTransparentButton7;
    QToolButton* JvTransparentButton8;
    QToolButton* BtClose;
    QMenu* PopupMenu1;
    QCompleter* JvLookupAutoComplete1;

    // True while the focus is inside the field panel.
    bool inPanel() const { return inPanel_; }

    // Sizes the editor for a screen as the single-record command asks, scaling its contents by the screen's
    // height over 768, and keeps every page whole: the window is never smaller than its pages need while
    // the available area can hold them.
    void FitToScreen(const QSize& screen, const QSize& available);

    void DBRadioGroup1Change();
    void Sauber(QWidget* panel);
    void DBNavigator1BeforeAction(NavigateBtn button);
    void DBNavigator1Click(NavigateBtn button);
    void DBNavigator1Enter();
    void EditKuerzelClick();
    void CbKreuzRefEnter();
    void CbKreuzRefChange(int entry);
    void CbGenderChange(int entry);
    void EditUrlClick();
    void AlsTeXKopieren();
    void Finden();
    void suchen();
    void zurueck();
    void CheckBoxGanzeWoerterClick();
    // Special characters.
    void GetSonderzeichen();
    void Sonderzeichen();
    TForm_sonder* specialCharacters() const { return palette_; }
    // The abstract's tool bar.
    void Schrift();
    void Fett();
    void Unterstreichen();
    void Kursiv();
    void alignAbstract(Qt::Alignment alignment);
    void Einfgen1Click();
    void Kopieren1Click();
    void Ausschneiden1Click();
    // Completion from the value lists.
    void EnterAutoVervoll(TDBEdit* edit);
    // Optional fields.
    void OptFelderZeigen();
    void NeuesFeld();
    void OptFelderDelete();
    void renameOptionalField(int k);
    void removeOptionalField(int k);
    void BtLyXClick();
    // Puts the first file's path into URL and posts the record.
    void DropFiles(const QStringList& paths);
    void Behandelkeydown(TDBEdit* edit);
    void Behandeldoppelclick();
    void PopupMenu1Popup();
    void JvNavigationPane1Change(int page);
    void Listenansicht();
    void ToWord();
    void ToOO();
    void Button1Click();
    // Lookups by number (buttons and Enter in the edits) and the cover picture.
    void LookUpEANClick();
    void LookUpISBNClick();
    void LookUpISSNClick();
    void JvHttpUrlGrabber1Progress();
    void CheckCover();
    void BtCoverLadenClick();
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
    void FormCreate();
    void FormShow();
    bool FormClose();
    void done(int result) override;
    bool FormKeyDown(QKeyEvent* event);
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
    void ScaleBy(double factor);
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
    void rememberTyping(QWidget* now);
    void abstractEdited();
    void buildCompletion();
    void updateCompletion(int listId, const QStringList& values);
    void addToValueLists();
    void optionalFieldMenu(int k, const QPoint& at);
    void changeOptionalFields(const OptionalFieldPlan& plan);
    void setCaption();
    void loadAbstract();
    void RichEdit1Exit();
    void applyTheme();
    TDBEdit* boundEdit(QWidget* parent, const QString& field);
    QLabel* fixedLabel(QWidget* parent, int tag);
    QToolButton* toolButton(QWidget* parent, const QString& name, int hint);
    bool ownsWidget(QObject* object) const;
    bool askBeforeLookup();
    // Runs the lookup with the main window in front; true when a catalogue had the record or the user cancelled.
    bool runLookup(NumberKind kind, const QString& number);
    void showMainWindowDuringLookup(bool during);
    void showLookedUpRecord(bool newCover);
    QList<QWidget*> pages() const;

    TDataModule1& module_;
    Table& main_;
    Bookmark& returnPoint_;
    LayoutMetrics metrics_;
    RecordSearch search_;
    QPointer<TForm_sonder> palette_;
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
