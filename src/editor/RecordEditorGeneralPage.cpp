// The record editor's general page: key, year, entry type, the field panel for the type, numbers and hand-offs.
#include "editor/RecordEditor.h"

#include "biblio/WordProcessorLink.h"
#include "bibtex/AbbreviationsWindow.h"
#include "bibtex/Strings.h"
#include "dbctrls/DbComboBox.h"
#include "dbctrls/DbEdit.h"
#include "dbctrls/DbMemo.h"
#include "dbctrls/DbRadioGroup.h"
#include "editor/CaptionFit.h"
#include "editor/CitationHandOff.h"
#include "editor/EditorRules.h"
#include "editor/EnterClicks.h"
#include "editor/KeyRename.h"
#include "editor/RecordEditorPages.h"
#include "editor/UrlOpening.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/TabLeavesTextBox.h"
#include "store/Catalog.h"
#include "store/DataModule.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QToolButton>

// Places every row at fixed coordinates. The rows end at right so that they line up with the field
// panel's edits, and later rows are placed below the panel's height.
void RecordEditor::buildGeneralPage()
{
    QWidget* p = generalPage;
    // Height for eleven panel rows plus margins: a row height of 24 gives 5 + 264 + 4 = 273.
    const int panelHeight = 5 + 11 * metrics_.rowHeight + 4;
    const int right = metrics_.x0() + metrics_.editWidth; // the fixed rows end where the field panel's edits end
    keyLabel = fixedLabel(p, 26);
    Place(keyLabel, 5, 8, 85, 22);
    keyEdit = boundEdit(p, QStringLiteral("Kuerzel"));
    keyEdit->setObjectName(QStringLiteral("keyEdit"));
    // The key cannot be typed here; the rename button next to it changes it through renameKey.
    keyEdit->setEnabled(false);
    Place(keyEdit, 90, 8, 220, 22);
    keyLabel->setBuddy(keyEdit);
    renameKeyButton = toolButton(p, QStringLiteral("renameKeyButton"), 67);
    renameKeyButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    Place(renameKeyButton, 314, 8, 24, 22);
    connect(renameKeyButton, &QToolButton::clicked, this, &RecordEditor::renameKey);
    yearLabel = fixedLabel(p, 28);
    yearLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The year label and the year edit are placed back from right, so the year ends flush with the
    // panel's edits.
    Place(yearLabel, right - 136, 8, 60, 22);
    yearEdit = boundEdit(p, QStringLiteral("Jahr"));
    yearEdit->setObjectName(QStringLiteral("yearEdit"));
    Place(yearEdit, right - 70, 8, 70, 22);
    yearLabel->setBuddy(yearEdit);

    typeGroup = new DbRadioGroup(p);
    typeGroup->setObjectName(QStringLiteral("typeGroup"));
    typeGroup->setColumns(4);
    // Each radio item shows the type's caption and stores its value in the Typ field; a change
    // rebuilds the field panel for the new type.
    for (const EntryType& type : EntryTypes)
        typeGroup->addItem(QString::fromLatin1(type.caption), QString::fromLatin1(type.value));
    typeGroup->setDataSource(&module_.source);
    typeGroup->setDataField(QStringLiteral("Typ"));
    Place(typeGroup, 5, 36, right - 5, 108);
    connect(typeGroup, &DbRadioGroup::changed, this, &RecordEditor::rebuildFieldPanel);

    noteLabel = fixedLabel(p, 27);
    Place(noteLabel, 5, 150, 85, 22);
    noteEdit = boundEdit(p, QStringLiteral("Notiz"));
    noteEdit->setObjectName(QStringLiteral("noteEdit"));
    Place(noteEdit, 90, 150, 200, 22);
    noteLabel->setBuddy(noteEdit);
    filingCodeLabel = fixedLabel(p, 29);
    Place(filingCodeLabel, 300, 150, 40, 22);
    filingCodeEdit = boundEdit(p, QStringLiteral("Ablagecode"));
    filingCodeEdit->setObjectName(QStringLiteral("filingCodeEdit"));
    // The filing code and the language box are both placed back from right, so the language box
    // ends at the same edge as the year.
    Place(filingCodeEdit, right - 240, 150, 100, 22);
    filingCodeLabel->setBuddy(filingCodeEdit);
    languageBox = new DbComboBox(p);
    languageBox->setObjectName(QStringLiteral("languageBox"));
    languageBox->addItems(LanguageEntries());
    languageBox->setDataSource(&module_.source);
    languageBox->setDataField(QStringLiteral("Sprache"));
    languageBox->setToolTip(CatalogText(503));
    languageBox->setAccessibleName(CatalogText(503));
    Place(languageBox, right - 130, 150, 130, 22);

    fieldPanel = new QWidget(p);
    fieldPanel->setObjectName(QStringLiteral("Panel1"));
    // The panel's width is right plus 10, a margin past the end of its edits.
    Place(fieldPanel, 0, 178, metrics_.x0() + metrics_.editWidth + 10, panelHeight);

    // Every row below the panel is positioned from y, which moves down as each row is added.
    int y = 178 + panelHeight + 4;
    annotationLabel = new QLabel(p);
    annotationLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Place(annotationLabel, 5, y + 3, 85, 22);
    annotationMemo = new DbMemo(p);
    annotationMemo->setObjectName(QStringLiteral("annotationMemo"));
    annotationMemo->setDataSource(&module_.source);
    annotationMemo->setDataField(QStringLiteral("Anmerkung"));
    annotationMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    LetTabLeave(annotationMemo);
    annotationLabel->setBuddy(annotationMemo);
    annotationMemo->setContextMenuPolicy(Qt::CustomContextMenu);
    // prepareContextMenu adjusts the shared contextMenu first; it then opens at the click point
    // converted to screen coordinates.
    connect(annotationMemo, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        prepareContextMenu();
        contextMenu->exec(annotationMemo->mapToGlobal(at));
    });
    Place(annotationMemo, 90, y, metrics_.editWidth, 54);
    y += 60;
    urlLabel = fixedLabel(p, 33);
    urlLabel->setObjectName(QStringLiteral("URL"));
    Place(urlLabel, 5, y, 85, 22);
    urlEdit = boundEdit(p, QStringLiteral("URL"));
    urlEdit->setObjectName(QStringLiteral("urlEdit"));
    urlEdit->setStyleSheet(QStringLiteral("color: palette(link); text-decoration: underline;"));
    urlEdit->setCursor(Qt::PointingHandCursor);
    // The edit is 30 short of the full width, leaving room for the 24-wide link button placed 26
    // back from the edit's end.
    Place(urlEdit, 90, y, metrics_.editWidth - 30, 22);
    urlLabel->setBuddy(urlEdit);
    linkFileButton = toolButton(p, QStringLiteral("linkFileButton"), 605);
    linkFileButton->setIcon(style()->standardIcon(QStyle::SP_DirLinkIcon));
    Place(linkFileButton, 90 + metrics_.editWidth - 26, y, 24, 22);

    y += 30;
    // The width is split into three groups. With right = 580, the step is 195: each edit is 115
    // wide at x + 42, and its button sits at x + 159.
    const int groupStep = (right + 7) / 3;
    const auto lookupGroup = [&](int group, QLabel*& label, const QString& text, DbEdit*& edit, const QString& field,
                                 QToolButton*& button) {
        const int x = 5 + group * groupStep;
        const int editWidth = groupStep - 80;
        label = new QLabel(text, p);
        // Names are built from the field, giving for example LabelEAN, EditEAN and BtEAN.
        label->setObjectName(QStringLiteral("Label") + field);
        Place(label, x, y, 40, 22);
        edit = boundEdit(p, field);
        edit->setObjectName(QStringLiteral("Edit") + field);
        edit->setToolTip(CatalogText(25));
        Place(edit, x + 42, y, editWidth, 22);
        label->setBuddy(edit);
        button = toolButton(p, QStringLiteral("Bt") + field, 30);
        button->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
        Place(button, x + 44 + editWidth, y, 24, 22);
    };
    lookupGroup(0, eanLabel, QStringLiteral("EAN"), eanEdit, QStringLiteral("EAN"), eanLookupButton);
    lookupGroup(1, isbnLabel, CatalogText(59), isbnEdit, QStringLiteral("ISBN"), isbnLookupButton);
    lookupGroup(2, issnLabel, CatalogText(60), issnEdit, QStringLiteral("ISSN"), issnLookupButton);
    connect(eanLookupButton, &QToolButton::clicked, this, &RecordEditor::lookUpEan);
    connect(isbnLookupButton, &QToolButton::clicked, this, &RecordEditor::lookUpIsbn);
    connect(issnLookupButton, &QToolButton::clicked, this, &RecordEditor::lookUpIssn);
    // Enter in a number's edit runs its lookup when its button may.
    new EnterClicks(eanEdit, eanLookupButton);
    new EnterClicks(isbnEdit, isbnLookupButton);
    new EnterClicks(issnEdit, issnLookupButton);

    y += 34;
    lyxButton = toolButton(p, QStringLiteral("BtLyX"), 94);
    lyxButton->setText(QStringLiteral("LyX"));
    clipboardButton = toolButton(p, QStringLiteral("clipboardButton"), 69);
    clipboardButton->setText(QStringLiteral("\\cite"));
    wordButton = toolButton(p, QStringLiteral("BtWord"), 68);
    wordButton->setText(QStringLiteral("Word"));
    writerButton = toolButton(p, QStringLiteral("BtOO"), 79);
    writerButton->setText(QStringLiteral("Writer"));
    connect(lyxButton, &QToolButton::clicked, this, &RecordEditor::sendCitationToLyX);
    connect(clipboardButton, &QToolButton::clicked, this, &RecordEditor::copyCitationAsTeX);
    // The word processors' buttons work where the program has installed its office link.
    for (QToolButton* wordProcessor : {wordButton, writerButton})
        wordProcessor->setEnabled(WordProcessorLink() != nullptr);
    connect(wordButton, &QToolButton::clicked, this, &RecordEditor::citeIntoWord);
    connect(writerButton, &QToolButton::clicked, this, &RecordEditor::citeIntoWriter);
    int x = 90;
    // The four buttons are 64 wide on a step of 70, placed at x = 90, 160, 230 and 300.
    for (QToolButton* handOff : {lyxButton, clipboardButton, wordButton, writerButton}) {
        Place(handOff, x, y, 64, 26);
        x += 70;
    }
    listViewButton = toolButton(p, QStringLiteral("listViewButton"), 521);
    listViewButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
    listViewButton->setText(CatalogText(521));
    listViewButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    Place(listViewButton, right - 110, y, 110, 26);
    connect(listViewButton, &QToolButton::clicked, this, &RecordEditor::switchToListView);
    // The minimum size is wide enough for the panel's edits plus a margin, and tall enough to end
    // 8 below the hand-off row.
    p->setMinimumSize(metrics_.x0() + metrics_.editWidth + 15, y + 26 + 8);
}

// ---- the field panel

void RecordEditor::rebuildFieldPanel()
{
    clearPanel(fieldPanel);
    const int type = typeGroup->itemIndex();
    int widestCaption = 0;
    // First pass: measure the widest caption the layout uses for this type, with the default
    // metrics.
    for (const PanelControl& control : PanelLayout(type, metrics_))
        if (control.kind == PanelControlKind::Label)
            widestCaption =
                std::max(widestCaption, fieldPanel->fontMetrics().horizontalAdvance(CatalogText(control.textId)));
    QWidget* monthCombo = nullptr;
    // Second pass: lay out again with the label column widened to that caption plus CaptionGap, so
    // every caption fits and the edits start after the widest one.
    for (const PanelControl& control : PanelLayout(type, WithLabelWidth(metrics_, widestCaption + CaptionGap))) {
        if (control.kind == PanelControlKind::MonthCombo) {
            buildMonthRow(control);
            monthCombo = fieldPanel->findChild<QWidget*>(control.name, Qt::FindDirectChildrenOnly);
        } else {
            buildFieldRow(control);
        }
        // The month label gets the combo as its buddy only when the combo has already been built
        // in this pass.
        if (control.kind == PanelControlKind::Label && control.textId == MonthLabelId && monthCombo)
            fieldPanel->findChild<QLabel*>(control.name, Qt::FindDirectChildrenOnly)->setBuddy(monthCombo);
    }
    // After the rows are built, the lookup buttons follow the new type, then the counter is shown
    // and the tab order is set over the new controls.
    setLookupStates(type);
    showRecordCounter();
    orderTabs();
}

void RecordEditor::clearPanel(QWidget* panel)
{
    // Only the names listed here are removed: Ed, Comb and Lab 0 to 13 in the field panel, and
    // NLabel and NEdit 0 to 14 in the optional panel. Any other panel is left as it is.
    QStringList names;
    if (panel == fieldPanel) {
        for (int i = 0; i <= 13; ++i)
            names << QStringLiteral("Ed%1").arg(i) << QStringLiteral("Comb%1").arg(i) << QStringLiteral("Lab%1").arg(i);
    } else if (panel == optionalPanel) {
        for (int i = 0; i <= 14; ++i)
            names << QStringLiteral("NLabel%1").arg(i) << QStringLiteral("NEdit%1").arg(i);
    }
    for (const QString& name : names) {
        // The control may be inside its own event (a key pressed in it), so it goes at the next turn.
        if (QWidget* control = panel->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly)) {
            // Clearing the name at once means a rebuild in the same turn finds no dying control by
            // that name and makes a new one.
            control->setObjectName(QString());
            control->hide();
            control->deleteLater();
        }
    }
}

void RecordEditor::buildFieldRow(const PanelControl& control)
{
    if (control.kind == PanelControlKind::Label) {
        auto* label = fieldPanel->findChild<QLabel*>(control.name, Qt::FindDirectChildrenOnly);
        // A label already present under this name is reused, so that only its place and caption
        // change.
        if (!label) {
            label = new QLabel(fieldPanel);
            label->setObjectName(control.name);
        }
        label->setGeometry(control.geometry);
        FitCaption(label, CatalogText(control.textId));
        label->show();
        return;
    }
    auto* edit = fieldPanel->findChild<DbEdit*>(control.name, Qt::FindDirectChildrenOnly);
    if (!edit) {
        edit = boundEdit(fieldPanel, QString());
        edit->setObjectName(control.name);
    }
    // The edit is bound to the field whose index the layout gives. value() yields a default field
    // for an index out of range.
    edit->setDataField(main_.fields().value(control.field).name);
    edit->setGeometry(control.geometry);
    edit->show();
    // Labels and edits of a field share their number: "Lab3" names "Ed3".
    if (auto* label =
            fieldPanel->findChild<QLabel*>(QStringLiteral("Lab") + control.name.mid(2), Qt::FindDirectChildrenOnly))
        label->setBuddy(edit);
}

void RecordEditor::buildMonthRow(const PanelControl& control)
{
    // A combo already present is left in place; after clearPanel has run, none is present, so a
    // new one is built.
    if (fieldPanel->findChild<QWidget*>(control.name, Qt::FindDirectChildrenOnly))
        return;
    auto* combo = new DbComboBox(fieldPanel);
    combo->setObjectName(control.name);
    combo->addItems(MonthEntries());
    combo->setDataSource(&module_.source);
    combo->setDataField(QStringLiteral("Monat"));
    combo->setGeometry(control.geometry);
    combo->show();
}

void RecordEditor::setLookupStates(int typeIndex)
{
    const LookupStates states = LookupStatesOf(typeIndex);
    // Only Off greys the label and the edit; any state other than On greys the button.
    const auto apply = [](LookupState state, QLabel* label, QLineEdit* edit, QToolButton* button) {
        label->setEnabled(state != LookupState::Off);
        edit->setEnabled(state != LookupState::Off);
        button->setEnabled(state == LookupState::On);
    };
    apply(states.ean, eanLabel, eanEdit, eanLookupButton);
    apply(states.isbn, isbnLabel, isbnEdit, isbnLookupButton);
    apply(states.issn, issnLabel, issnEdit, issnLookupButton);
    // A grey lookup says why: which entry types it serves; so does an edit whose lookup is off.
    const std::pair<LookupState LookupStates::*, std::tuple<QLabel*, QLineEdit*, QToolButton*>> groups[] = {
        {&LookupStates::ean, {eanLabel, eanEdit, eanLookupButton}},
        {&LookupStates::isbn, {isbnLabel, isbnEdit, isbnLookupButton}},
        {&LookupStates::issn, {issnLabel, issnEdit, issnLookupButton}}};
    for (const auto& [group, controls] : groups) {
        const auto& [label, edit, button] = controls;
        // Text 643 is filled with the entry types this lookup serves, joined by commas.
        const QString tip = CatalogText(643).arg(TypesLookedUpBy(group).join(QStringLiteral(", ")));
        label->setToolTip(tip);
        // The edit keeps the same tip lookupGroup gave it while its button works, and otherwise
        // explains which types the lookup serves.
        edit->setToolTip(button->isEnabled() ? CatalogText(25) : tip);
        button->setToolTip(tip);
        // The three buttons do alike for different numbers: a screen reader hears which number.
        button->setAccessibleName(QStringLiteral("%1: %2").arg(label->text(), CatalogText(30)));
    }
}

// ---- the record handed on: citations, the key, the URL

void RecordEditor::citeIntoWord()
{
    // Without the office link the click does nothing; any notices from the citation are shown.
    if (WordProcessors* link = WordProcessorLink())
        ShowNotices(link->CiteIntoWord(main_));
}

void RecordEditor::citeIntoWriter()
{
    if (WordProcessors* link = WordProcessorLink())
        ShowNotices(link->CiteIntoOpenOffice(main_));
}

void RecordEditor::renameKey()
{
    // When KeyToRename returns nothing, no rename is offered.
    const std::optional<QString> current = KeyToRename(main_);
    if (!current)
        return;
    // The prompt repeats, each time after a message, until RenameCurrentKey returns an empty
    // refusal.
    for (;;) {
        // A cancelled input box yields the current key, which is passed on exactly like a typed
        // one.
        const QString wanted =
            dialogs().inputBox(QStringLiteral("Quorvel"), CatalogText(585), *current).value_or(*current);
        // returnPoint_ is handed on so that the renamed record keeps the old one's place.
        const QString refusal = RenameCurrentKey(module_, wanted, returnPoint_);
        if (refusal.isEmpty())
            return;
        dialogs().message(refusal, Buttons::Ok, Beep::Exclamation);
    }
}

void RecordEditor::copyCitationAsTeX()
{
    clipboard().setText(TeXCitation(main_.text(Field::Kuerzel)));
}

void RecordEditor::sendCitationToLyX()
{
    // An empty result means the citation was sent; any other text is shown as a warning.
    if (const QString failure = SendCitationToLyX(main_.text(Field::Kuerzel), CatalogText(23)); !failure.isEmpty())
        dialogs().message(failure, Buttons::Ok, Beep::Warning);
}

void RecordEditor::openUrl()
{
    const QString error = OpenUrlField(main_);
    if (!error.isEmpty())
        dialogs().message(error, Buttons::Ok, Beep::Exclamation);
}

// ---- abbreviations

void RecordEditor::expandAbbreviation(DbEdit* edit)
{
    bool ok = false;
    const QList<Abbreviation> items = CurrentAbbreviations(DataFolder, &ok);
    // If the abbreviations could not be read, the path of the strings file is shown with the
    // error, and the edit is left as it was.
    if (!ok) {
        dialogs().message(StringsFilePath() + QStringLiteral(": ") + CatalogText(414), Buttons::Ok, Beep::Exclamation);
        return;
    }
    // Nothing happens unless the edit's whole text is a known abbreviation.
    if (IndexOfAbbreviation(items, edit->text()) < 0)
        return;
    // The table is put into edit mode before the value is written. PickedAbbreviation is shared
    // state and is cleared afterwards so that a later pick cannot reuse it.
    main_.edit();
    PickedAbbreviation = LookupAbbreviation(items, edit->text());
    if (!PickedAbbreviation.isEmpty()) {
        edit->setText(PickedAbbreviation);
        // The text is both shown in the edit and written to the record through the edit's link.
        edit->link().store(PickedAbbreviation);
    }
    PickedAbbreviation.clear();
}

void RecordEditor::pickAbbreviation()
{
    // The target is taken before the picker opens, because the modal picker moves the focus away.
    auto* target = qobject_cast<DbEdit*>(QApplication::focusWidget());
    {
        // The inner scope destroys the picker before its choice in PickedAbbreviation is read.
        AbbreviationsWindow picker(this);
        picker.setWindowTitle(CatalogText(14));
        picker.exec();
    }
    // Edit mode is entered even when nothing was picked; the target changes only when there is an
    // edit and a choice.
    main_.edit();
    if (target && !PickedAbbreviation.isEmpty()) {
        target->setText(PickedAbbreviation);
        target->link().store(PickedAbbreviation);
    }
    PickedAbbreviation.clear();
}
