// The record editor RecordEditor: one reference at a time; its window, keys, navigation and the parts its pages share.
#include "editor/RecordEditor.h"

#include "bibtex/Strings.h"
#include "dbctrls/DbEdit.h"
#include "dbctrls/DbRadioGroup.h"
#include "editor/EditorRules.h"
#include "platform/ControlNames.h"
#include "platform/Dialogs.h"
#include "platform/ProcessValues.h"
#include "platform/ReadingOrder.h"
#include "platform/Sounds.h"
#include "store/Catalog.h"
#include "store/DataModule.h"
#include "store/Relabel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QRadioButton>
#include <QStyle>
#include <QTextEdit>
#include <QToolBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Context-menu actions store their catalogue text minus this base in their tag property; Undo's
// text 631 becomes tag 131.
constexpr int CaptionBase = 500;
// nameRecordButtons adds the NavigatorButton's integer value to this number, so each button's
// value is its offset from 550.
constexpr int FirstRecordButtonText = 550; // then previous, next, last, new and delete

// These values are the QToolBox indices because buildPages adds the pages in this order;
// labelPages, pageChanged and the navigation code all rely on that match.
enum Page { General, Abstract, More, Optional };

} // namespace

RecordEditor::RecordEditor(DataModule& module, Bookmark& returnPoint, QWidget* owner)
    : QDialog(owner)
    , module_(module)
    , main_(module.table)
    , returnPoint_(returnPoint)
    , metrics_(LayoutMetricsFor(LargeScreen))
{
    setObjectName(QStringLiteral("RecordEditor"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(614, 743);
    setAcceptDrops(true);
    buildPopupMenu();
    buildCompletion();
    buildPages();
    buildBottomBar();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Stretch 1 gives the pages all spare height; the bottom bar keeps its fixed height.
    column->addWidget(pages, 1);
    column->addWidget(bottomBar);
    // Runs after every child exists, since it relabels, names and orders the controls built above.
    labelPages();
    // Files dropped anywhere on the window reach the window itself.
    for (QWidget* child : findChildren<QWidget*>())
        child->setAcceptDrops(false);
    // An application-wide filter lets eventFilter see keys and mouse events before the widgets do;
    // ownsWidget narrows it to this window's widgets.
    qApp->installEventFilter(this);
    // Focus tracking decides whether the context menu gets the panel entries and attaches
    // completion to field-panel edits and the keyword edit when they gain focus.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // now is null when focus leaves the application, which counts as outside the panel.
        inPanel_ = now && fieldPanel->isAncestorOf(now);
        rememberTyping(now);
        if (auto* edit = qobject_cast<DbEdit*>(now);
            edit && (edit->parentWidget() == fieldPanel || edit == keywordsEdit))
            attachCompletion(edit);
    });
}

RecordEditor::~RecordEditor()
{
    // Undone before the child widgets go, like the focus connection below.
    qApp->removeEventFilter(this);
    // The focus moves while the child widgets go; the window is no longer a RecordEditor by then.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

// ---- building the window

void RecordEditor::labelPages()
{
    PlaySoundResource(QStringLiteral("OPEN"));
    PickedAbbreviation.clear();
    RelabelOwned(this);
    // typeGroup's items follow EntryTypes' order, item i taking EntryTypeCaption(i).
    for (int i = 0; i < EntryTypeCount; ++i)
        typeGroup->item(i)->setText(EntryTypeCaption(i));
    const QStringList status = StatusValues();
    // Status items are appended, with the stored value as item data; labelPages is called only
    // from the constructor, so they are added once.
    for (int i = 0; i < status.size(); ++i)
        statusGroup->addItem(CatalogText(FirstStatusCaption + i), status[i]);
    pages->setItemText(General, CatalogText(611));
    pages->setItemText(Abstract, CatalogText(612));
    pages->setItemText(More, CatalogText(613));
    pages->setItemText(Optional, CatalogText(624));
    pages->setItemToolTip(Optional, CatalogText(71));
    NameControls(this);
    nameRecordButtons();
    arrangeCaptions();
    orderTabs();
    applyTheme();
    showOptionalFields();
    pages->setCurrentIndex(General);
    // Connected last, so the setCurrentIndex above fires no pageChanged, and no click sound, while
    // building.
    connect(pages, &QToolBox::currentChanged, this, &RecordEditor::pageChanged);
}

// The pages' background runs from a lighter to a darker shade of the theme's window colour (the theme
// chosen by the setting Style is applied to the whole program at start), so captions keep their contrast.
void RecordEditor::applyTheme()
{
    const QColor window = palette().color(QPalette::Window);
    // Lightness runs from 0 to 255; a window of lightness 40 counts as dark and gets lighter(115)
    // at the top and darker(115) at the bottom, while light themes get the milder 104 and 108.
    const bool dark = window.lightness() < 128;
    for (QWidget* page : allPages()) {
        // The gradient spans the first 700 pixels of a page's height; below that the end colour
        // continues, since a QLinearGradient pads by default.
        QLinearGradient gradient(0, 0, 0, 700);
        gradient.setColorAt(0, dark ? window.lighter(115) : window.lighter(104));
        gradient.setColorAt(1, dark ? window.darker(115) : window.darker(108));
        QPalette colours = page->palette();
        colours.setBrush(QPalette::Window, gradient);
        page->setPalette(colours);
        // A plain QWidget paints its Window brush only with auto-fill on.
        page->setAutoFillBackground(true);
    }
}

QList<QWidget*> RecordEditor::allPages() const
{
    // Listed in Page order.
    return {generalPage, abstractPage, morePage, optionalPage};
}

DbEdit* RecordEditor::boundEdit(QWidget* parent, const QString& field)
{
    // Each edit is bound to the module's data source by field name, and drops are off so dropped
    // files reach the window.
    auto* edit = new DbEdit(parent);
    edit->setDataSource(&module_.source);
    edit->setDataField(field);
    edit->setAcceptDrops(false);
    // The window's own menu replaces the edit's default one; prepareContextMenu adds or removes
    // the panel entries before each showing.
    edit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(edit, &QWidget::customContextMenuRequested, this, [this, edit](const QPoint& at) {
        prepareContextMenu();
        contextMenu->exec(edit->mapToGlobal(at));
    });
    return edit;
}

QLabel* RecordEditor::fixedLabel(QWidget* parent, int tag)
{
    auto* label = new QLabel(parent);
    label->setProperty("tag", tag);
    return label;
}

QToolButton* RecordEditor::toolButton(QWidget* parent, const QString& name, int hint)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(CatalogText(hint));
    button->setAutoRaise(true);
    return button;
}

void RecordEditor::buildPages()
{
    pages = new QToolBox(this);
    pages->setObjectName(QStringLiteral("pages"));
    generalPage = new QWidget;
    abstractPage = new QWidget;
    morePage = new QWidget;
    optionalPage = new QWidget;
    generalPage->setObjectName(QStringLiteral("generalPage"));
    abstractPage->setObjectName(QStringLiteral("abstractPage"));
    morePage->setObjectName(QStringLiteral("morePage"));
    optionalPage->setObjectName(QStringLiteral("optionalPage"));
    buildGeneralPage();
    buildAbstractPage();
    buildMorePage();
    buildOptionalPage();
    // Titles stay empty until labelPages sets them from the catalogue.
    for (QWidget* page : {generalPage, abstractPage, morePage, optionalPage})
        pages->addItem(page, QString());
}

void RecordEditor::buildBottomBar()
{
    bottomBar = new QWidget(this);
    bottomBar->setObjectName(QStringLiteral("bottomBar"));
    bottomBar->setFixedHeight(43);
    auto* row = new QHBoxLayout(bottomBar);
    row->setContentsMargins(6, 4, 6, 4);
    navigator = new DbNavigator(bottomBar);
    navigator->setObjectName(QStringLiteral("navigator"));
    navigator->setDataSource(&module_.source);
    // These hooks run around every navigator button, whether pressed with the mouse or through
    // press() from handleWindowKey.
    navigator->beforeAction = [this](NavigatorButton button) { beforeNavigation(button); };
    navigator->afterAction = [this](NavigatorButton button) { afterNavigation(button); };
    // Entering the navigator on an empty table starts a record at once.
    connect(navigator, &DbNavigator::entered, this, &RecordEditor::insertIntoEmptyTable);
    recordCounter = new QLineEdit(bottomBar);
    recordCounter->setObjectName(QStringLiteral("recordCounter"));
    recordCounter->setReadOnly(true);
    recordCounter->setAlignment(Qt::AlignCenter);
    recordCounter->setToolTip(CatalogText(234));
    recordCounter->setFixedWidth(80);
    searchEdit = new QLineEdit(bottomBar);
    searchEdit->setObjectName(QStringLiteral("searchEdit"));
    searchEdit->setToolTip(CatalogText(42));
    wholeWordsBox = new QCheckBox(bottomBar);
    wholeWordsBox->setObjectName(QStringLiteral("wholeWordsBox"));
    // Whole-word search is on by default.
    wholeWordsBox->setChecked(true);
    wholeWordsBox->setToolTip(CatalogText(32));
    newFromIdentifierButton = toolButton(bottomBar, QStringLiteral("newFromIdentifierButton"), 369);
    newFromIdentifierButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    connect(newFromIdentifierButton, &QToolButton::clicked, this, &RecordEditor::addFromIdentifiers);
    findButton = toolButton(bottomBar, QStringLiteral("findButton"), 548);
    findButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    returnButton = toolButton(bottomBar, QStringLiteral("returnButton"), 549);
    returnButton->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    connect(searchEdit, &QLineEdit::returnPressed, this, &RecordEditor::findNext);
    connect(wholeWordsBox, &QCheckBox::clicked, this, &RecordEditor::wholeWordsToggled);
    connect(findButton, &QToolButton::clicked, this, &RecordEditor::startSearch);
    connect(returnButton, &QToolButton::clicked, this, &RecordEditor::returnToSearchStart);
    closeButton = toolButton(bottomBar, QStringLiteral("BtClose"), 90);
    closeButton->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    // On a visible QDialog, close() goes through reject() and done(), so storeBeforeClosing can
    // keep the window open when the record cannot be posted.
    connect(closeButton, &QToolButton::clicked, this, &QWidget::close);
    row->addWidget(navigator);
    row->addWidget(recordCounter);
    row->addWidget(newFromIdentifierButton);
    row->addStretch();
    row->addWidget(searchEdit, 1);
    row->addWidget(wholeWordsBox);
    row->addWidget(findButton);
    row->addWidget(returnButton);
    row->addSpacing(12);
    row->addWidget(closeButton);
}

void RecordEditor::buildPopupMenu()
{
    contextMenu = new QMenu(this);
    contextMenu->setObjectName(QStringLiteral("contextMenu"));
    struct Entry {
        const char* name;
        int text;
        QKeySequence::StandardKey keys;
        const char* slot;
    };
    // Each entry gives the action's name, its catalogue text, its standard shortcut and the slot
    // name invoked on the focused widget.
    static const Entry entries[] = {{"undoEntry", 631, QKeySequence::Undo, "undo"},
                                    {"cutEntry", 629, QKeySequence::Cut, "cut"},
                                    {"copyEntry", 507, QKeySequence::Copy, "copy"},
                                    {"pasteEntry", 630, QKeySequence::Paste, "paste"}};
    for (const Entry& entry : entries) {
        QAction* action = contextMenu->addAction(QString());
        action->setObjectName(QString::fromLatin1(entry.name));
        action->setProperty("tag", entry.text - CaptionBase);
        action->setShortcut(entry.keys);
        action->setShortcutContext(Qt::WidgetShortcut); // the edits answer these keys themselves
        const char* slot = entry.slot;
        // The slot is looked up by name on whatever widget has focus when the action fires; a
        // widget without that slot makes invokeMethod return false and nothing happens.
        connect(action, &QAction::triggered, this, [slot] {
            if (QWidget* focused = QApplication::focusWidget())
                QMetaObject::invokeMethod(focused, slot);
        });
    }
}

// ---- opening, closing, keys

void RecordEditor::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first showing moves to the pending record and builds the field panel; later
    // showings only run the base handler.
    if (shown_)
        return;
    shown_ = true;
    showPendingRecord();
    rebuildFieldPanel();
    navigator->setFocus();
}

void RecordEditor::showPendingRecord()
{
    // Zero means no pending record; switchToListView stores the number negated, so the abs
    // restores it: leaving at record 12 stores -12, and the next opening goes to 12 and clears it.
    if (PendingRecordNumber != 0) {
        main_.setRecNo(std::abs(PendingRecordNumber));
        PendingRecordNumber = 0;
    }
    enableKeyForEmptyKey();
    setCaption();
    showCover();
}

bool RecordEditor::storeBeforeClosing()
{
    // Order matters: the abstract is stored, an untouched new record is dropped, pending edits are
    // checked, and only a record still in edit is posted; a failed post returns false and keeps
    // the window open.
    storeAbstract();
    if (IsUntouchedNewRecord(main_))
        main_.cancel();
    takePendingEdits();
    if (main_.isEditing() && !main_.post())
        return false;
    PlaySoundResource(QStringLiteral("KLOPF"));
    return true;
}

void RecordEditor::done(int result)
{
    // Skipping the base call when storing fails keeps the dialog open with the record still in
    // edit.
    if (storeBeforeClosing())
        QDialog::done(result);
}

void RecordEditor::switchToListView()
{
    PendingRecordNumber = -main_.recNo();
    close();
}

bool RecordEditor::ownsWidget(QObject* object) const
{
    // True for the window itself and any widget inside it.
    auto* widget = qobject_cast<QWidget*>(object);
    return widget && (widget == this || isAncestorOf(widget));
}

bool RecordEditor::eventFilter(QObject* watched, QEvent* event)
{
    // These two checks come before ownsWidget and do not consume the event: the abstract is stored
    // whenever its edit loses focus, and the cross-reference list is filled whenever its box gains
    // focus.
    if (watched == abstractEdit && event->type() == QEvent::FocusOut)
        storeAbstract();
    if (watched == crossReferenceBox && event->type() == QEvent::FocusIn)
        fillCrossReferenceList();
    if (!ownsWidget(watched))
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        auto* edit = qobject_cast<DbEdit*>(watched);
        // F4 in a field-panel edit expands the abbreviation and is swallowed; every other key goes
        // to handleWindowKey, whose true stops it.
        if (key->key() == Qt::Key_F4 && edit && edit->parentWidget() == fieldPanel) {
            expandAbbreviation(edit);
            return true;
        }
        return handleWindowKey(key);
    }
    case QEvent::MouseButtonDblClick:
        // A double click in a field-panel edit or the note edit opens the abbreviation picker
        // instead of selecting a word.
        if (auto* edit = qobject_cast<DbEdit*>(watched);
            edit && (edit->parentWidget() == fieldPanel || edit == noteEdit)) {
            pickAbbreviation();
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        // A left-button release on the URL edit opens the URL; the event still goes on to the
        // edit.
        if (watched == urlEdit && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            openUrl();
        // A click on the caption reaches the picture too, as the caption does not take it.
        if (watched == coverImage && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            loadCoverPicture();
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

// The window sees every key first; a key it acts on goes no further.
bool RecordEditor::handleWindowKey(QKeyEvent* event)
{
    // The keypad flag is dropped so that Alt with a keypad arrow counts as Alt alone; Plus below
    // checks the raw modifiers instead, so keypad + inserts a record while the main keyboard's +
    // is typed.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool altAlone = modifiers == Qt::AltModifier;
    const int page = pages->currentIndex();
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_Plus:
        if (!(event->modifiers() & Qt::KeypadModifier))
            return false;
        navigator->press(NavigatorButton::Insert);
        return true;
    case Qt::Key_F2:
        toggleSpecialCharacters();
        return true;
    case Qt::Key_Left:
        if (!altAlone)
            return false;
        navigator->press(NavigatorButton::Prior);
        return true;
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Delete: {
        if (!altAlone)
            return false;
        const NavigatorButton which = event->key() == Qt::Key_Home  ? NavigatorButton::First
                                      : event->key() == Qt::Key_End ? NavigatorButton::Last
                                                                    : NavigatorButton::Delete;
        // Alt+Home, Alt+End and Alt+Del press the button only when it is enabled but are swallowed
        // either way; the Alt+Left and Alt+Right keys press without that check.
        if (navigator->button(which)->isEnabled())
            navigator->press(which);
        return true;
    }
    case Qt::Key_Right:
        if (!altAlone)
            return false;
        navigator->press(NavigatorButton::Next);
        return true;
    case Qt::Key_Up:
        if (!altAlone)
            return false;
        // Alt+Up steps to the next page and wraps: with four pages, Optional (3) goes to General
        // (0).
        pages->setCurrentIndex((page + 1) % pages->count());
        return true;
    case Qt::Key_Down:
        if (!altAlone)
            return false;
        // Adding the count before the modulo keeps the index non-negative: from General (0), (0 +
        // 4 - 1) % 4 gives Optional (3).
        pages->setCurrentIndex((page + pages->count() - 1) % pages->count());
        return true;
    case Qt::Key_F:
        // Exactly Ctrl: Ctrl+Shift+F is not taken.
        if (modifiers != Qt::ControlModifier)
            return false;
        searchEdit->setFocus();
        return true;
    default:
        return false;
    }
}

void RecordEditor::prepareContextMenu()
{
    // The panel entries from the last showing are deleted by name, so they appear at most once and
    // only when focus was in the field panel; a name not found gives null, whose delete does
    // nothing.
    for (const char* name : {"abbreviationsEntry", "specialCharactersEntry"})
        delete contextMenu->findChild<QAction*>(QString::fromLatin1(name));
    if (!inPanel_)
        return;
    QAction* strings = contextMenu->addAction(CatalogText(602), this, &RecordEditor::pickAbbreviation);
    strings->setObjectName(QStringLiteral("abbreviationsEntry"));
    QAction* special = contextMenu->addAction(CatalogText(615), this, &RecordEditor::showSpecialCharacters);
    special->setObjectName(QStringLiteral("specialCharactersEntry"));
}

// ---- navigation and keys

// The record buttons show glyphs: a screen reader says what they do, and their tooltips name their keys.
void RecordEditor::nameRecordButtons()
{
    // Tooltips read like "First (Alt+Home)", the keys converted to the platform's native text.
    const std::pair<NavigatorButton, const char*> keys[] = {
        {NavigatorButton::First, "Alt+Home"}, {NavigatorButton::Prior, "Alt+Left"},
        {NavigatorButton::Next, "Alt+Right"}, {NavigatorButton::Last, "Alt+End"},
        {NavigatorButton::Insert, "+"},       {NavigatorButton::Delete, "Alt+Del"}};
    for (const auto& [which, key] : keys) {
        const QString name = CatalogText(FirstRecordButtonText + int(which));
        navigator->button(which)->setAccessibleName(name);
        navigator->button(which)->setToolTip(QStringLiteral("%1 (%2)").arg(
            name, QKeySequence(QString::fromLatin1(key)).toString(QKeySequence::NativeText)));
    }
}

void RecordEditor::beforeNavigation(NavigatorButton button)
{
    if (button == NavigatorButton::Delete)
        storeAbstract(); // a delete that is not confirmed keeps the record with its abstract
    else
        takePendingEdits();
    // Before an insert the key edit is enabled so the new record can take a key; otherwise it is
    // disabled only when it shows a key, and showMovedRecord re-enables it for a record without
    // one.
    addToValueLists();
    if (button == NavigatorButton::Insert)
        keyEdit->setEnabled(true);
    else if (!keyEdit->text().isEmpty())
        keyEdit->setEnabled(false);
}

void RecordEditor::afterNavigation(NavigatorButton button)
{
    if (button == NavigatorButton::Insert) {
        // The new record is an article; choosing it before the insert would change the record left behind.
        typeGroup->setItemIndex(0);
        pages->setCurrentIndex(General);
        keyEdit->setFocus();
        loadAbstract(); // the new record's abstract is empty, not the one of the record left behind
        return;
    }
    // Every button but Insert lands on a record, or leaves one deleted, that needs refreshing.
    showMovedRecord();
}

void RecordEditor::showMovedRecord()
{
    enableKeyForEmptyKey();
    // The selectors are refreshed here only while the More page is shown; pageChanged refreshes
    // them when that page is opened.
    if (pages->currentIndex() == More)
        showSelectorsOfRecord();
    showCover();
    showRecordCounter();
    loadAbstract();
    setCaption();
    update();
}

void RecordEditor::insertIntoEmptyTable()
{
    // A record is started only when the table is empty and none is being inserted already.
    if (main_.isEmpty() && main_.state() != Table::State::Insert)
        navigator->press(NavigatorButton::Insert);
}

void RecordEditor::pageChanged(int page)
{
    PlaySoundResource(QStringLiteral("CLICK"));
    if (page == More) {
        showSelectorsOfRecord();
        showCover();
    }
    if (page == Abstract || page == More)
        loadAbstract();
    // SetReadingTabOrder returns the page's controls in reading order; the first enabled one takes
    // focus.
    for (QWidget* control : SetReadingTabOrder(pages->widget(page)))
        if (control->isEnabled()) {
            control->setFocus(Qt::OtherFocusReason);
            break;
        }
}

// Controls come and go with the entry type and the optional fields: the Tab order is made again after each change.
void RecordEditor::orderTabs()
{
    for (int page = 0; page < pages->count(); ++page)
        SetReadingTabOrder(pages->widget(page));
}

void RecordEditor::dragEnterEvent(QDragEnterEvent* event)
{
    // Only drags carrying URLs are accepted; others are left unaccepted and cannot be dropped.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void RecordEditor::dropEvent(QDropEvent* event)
{
    QStringList paths;
    // Local files become file paths; other URLs are kept as their text.
    for (const QUrl& url : event->mimeData()->urls())
        paths << (url.isLocalFile() ? url.toLocalFile() : url.toString());
    takeDroppedFiles(paths);
    event->acceptProposedAction();
}

void RecordEditor::takeDroppedFiles(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    // Pending edits are taken first; only the first dropped path goes into the URL field,
    // replacing any value there.
    takePendingEdits();
    main_.edit();
    main_.setText(Field::URL, paths.first());
    main_.post();
}

// ---- shown values

void RecordEditor::showRecordCounter()
{
    recordCounter->setText(RecordCounterText(main_));
}

void RecordEditor::setCaption()
{
    setWindowTitle(EditorCaption(main_));
}

// Before the record is posted (a move, an insert, a drop, closing): the abstract being typed goes into it,
// and a key that citations could not tell apart is warned about, as the key rename does.
void RecordEditor::takePendingEdits()
{
    storeAbstract();
    // KeyWarning yields a catalogue number, or 0 when the key needs no warning.
    if (const int warning = KeyWarning(main_))
        dialogs().message(CatalogText(warning), Buttons::Ok, Beep::Exclamation);
}

// A record without a key can be given one; a stored key changes only through the rename.
void RecordEditor::enableKeyForEmptyKey()
{
    // Enabled while inserting or while the stored key is empty; otherwise a key changes only
    // through the rename.
    keyEdit->setEnabled(main_.state() == Table::State::Insert || main_.text(Field::Kuerzel).isEmpty());
}
