// The bibliography window.
#include "biblio/BibliographyWindow.h"

#include "biblio/Bibliography.h"
#include "biblio/StyleFiles.h"
#include "biblio/StyleOrder.h"
#include "biblio/WordProcessorLink.h"
#include "platform/ControlNames.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/ProcessValues.h"
#include "platform/ReadingOrder.h"
#include "platform/Sounds.h"
#include "store/Catalog.h"
#include "store/DataModule.h"
#include "store/DatabaseFiles.h"
#include "store/Relabel.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Compared with BibTarget. Rtf and Html write a file here; Word and OpenOffice go through the word
// processor link.
enum Target { Word = 0, Rtf = 1, Html = 2, OpenOffice = 3 };

struct TargetLook {
    QStyle::StandardPixmap glyph;
    // The window adds 500 to this number for the button text and 200 for its tooltip; for Html
    // these are texts 536 and 236.
    int caption; // the main window's command for the target: its caption and its hint
};

// The same pictures as the main window's commands that open the window.
TargetLook LookOf(int target)
{
    // Any target other than Rtf, Html or OpenOffice gets Word's look.
    switch (target) {
    case Rtf:
        return {QStyle::SP_FileDialogDetailedView, 87};
    case Html:
        return {QStyle::SP_DriveNetIcon, 36};
    case OpenOffice:
        return {QStyle::SP_DirOpenIcon, 132};
    default:
        return {QStyle::SP_FileDialogListView, 16};
    }
}

// Sets the object name and the "tag" property, then returns the same widget so that it can be
// created, tagged and assigned in one expression.
template <typename Widget>
Widget* Tagged(Widget* widget, const char* name, int tag)
{
    widget->setObjectName(QLatin1String(name));
    widget->setProperty("tag", tag);
    return widget;
}

QLabel* Label(QWidget* owner, const char* name, int tag)
{
    return Tagged(new QLabel(owner), name, tag);
}

QToolButton* GlyphButton(QWidget* owner, const char* name, int tag, QStyle::StandardPixmap glyph)
{
    auto* button = Tagged(new QToolButton(owner), name, tag);
    button->setIcon(owner->style()->standardIcon(glyph));
    return button;
}

Table& mainTable()
{
    return TheDataModule->table;
}

} // namespace

BibliographyWindow::BibliographyWindow(const Progress& mainStatus, QWidget* owner)
    : QDialog(owner)
    , mainStatus_(mainStatus)
{
    // The widgets must exist before fillFromStyle fills them from the style.
    buildWindow();
    fillFromStyle();
}

void BibliographyWindow::buildWindow()
{
    setObjectName(QStringLiteral("BibliographyWindow"));
    resize(757, 395);
    fieldList = Tagged(new QListWidget(this), "fieldList", 0);
    orderList = Tagged(new QListWidget(this), "ListBox1", 0);
    textBeforeEdit = Tagged(new QLineEdit(this), "Edit2", 0);
    textAfterEdit = Tagged(new QLineEdit(this), "Edit3", 0);
    boldBox = Tagged(new QCheckBox(this), "CheckBox1", 70);
    italicBox = Tagged(new QCheckBox(this), "CheckBox2", 71);
    underlineBox = Tagged(new QCheckBox(this), "CheckBox3", 72);
    smallCapsBox = Tagged(new QCheckBox(CatalogText(644), this), "CheckBox4", 0);
    firstNamesBox = Tagged(new QCheckBox(this), "CheckBox6", 75);
    textProblem = Tagged(new QLabel(this), "textProblem", 0);
    textProblem->setWordWrap(true);
    // A dark red on a light window, a light red on a dark one, so that the refusal reads in every theme.
    const bool darkWindow = palette().color(QPalette::Window).lightness() < 128;
    textProblem->setStyleSheet(QStringLiteral("color: %1").arg(darkWindow ? "#ff8a80" : "#b00000"));
    moveUpButton = GlyphButton(this, "moveUpButton", 378, QStyle::SP_ArrowUp);
    moveDownButton = GlyphButton(this, "moveDownButton", 379, QStyle::SP_ArrowDown);
    defaultsButton = GlyphButton(this, "defaultsButton", 377, QStyle::SP_BrowserReload);
    loadStyleButton = GlyphButton(this, "loadStyleButton", 373, QStyle::SP_DialogOpenButton);
    saveStyleButton = GlyphButton(this, "saveStyleButton", 374, QStyle::SP_DialogSaveButton);
    const TargetLook look = LookOf(BibTarget);
    writeButton = Tagged(new QPushButton(style()->standardIcon(look.glyph), {}, this), "writeButton", 0);
    // The '&' is removed from the command caption, so the button shows the caption without a
    // mnemonic marker.
    writeButton->setText(CatalogText(look.caption + 500).remove(QLatin1Char('&')));
    writeButton->setToolTip(CatalogText(look.caption + 200));
    closeButton = Tagged(new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), CatalogText(598), this),
                         "BtClose", 0);
    // With auto-default off, pressing Enter in an edit does not trigger Write or Close.
    for (QPushButton* button : {writeButton, closeButton})
        button->setAutoDefault(false);

    auto* fields = new QVBoxLayout;
    // Each list and edit is named by the caption above it.
    const auto captionOf = [this](const char* name, int tag, QWidget* field) {
        QLabel* label = Label(this, name, tag);
        label->setBuddy(field);
        return label;
    };
    fields->addWidget(captionOf("Label7", 64, fieldList));
    fields->addWidget(fieldList);
    auto* order = new QGridLayout;
    order->addWidget(captionOf("Label4", 65, orderList), 0, 0, 1, 2);
    // The order list spans rows 1 to 3 and the arrows sit in rows 1 and 2; the stretching row 3
    // keeps the arrows at the top.
    order->addWidget(orderList, 1, 0, 3, 1);
    order->addWidget(moveUpButton, 1, 1);
    order->addWidget(moveDownButton, 2, 1);
    order->setRowStretch(3, 1);

    auto* entryBox = Tagged(new QGroupBox(this), "Panel1", 0);
    auto* properties = new QVBoxLayout(entryBox);
    // Label6 and Label3 are plain headings without a buddy.
    properties->addWidget(Label(this, "Label6", 66));
    properties->addWidget(captionOf("Label2", 67, textBeforeEdit));
    properties->addWidget(textBeforeEdit);
    properties->addWidget(captionOf("Label5", 68, textAfterEdit));
    properties->addWidget(textAfterEdit);
    properties->addWidget(Label(this, "Label3", 69));
    for (QCheckBox* box : {boldBox, italicBox, underlineBox, smallCapsBox})
        properties->addWidget(box);
    properties->addStretch();
    auto* namesBox = Tagged(new QGroupBox(this), "Panel2", 0);
    (new QVBoxLayout(namesBox))->addWidget(firstNamesBox);

    auto* right = new QVBoxLayout;
    right->addWidget(entryBox, 1);
    right->addWidget(namesBox);
    auto* columns = new QHBoxLayout;
    columns->addLayout(fields, 3);
    columns->addLayout(order, 3);
    columns->addLayout(right, 3);
    auto* bar = new QHBoxLayout;
    for (QToolButton* button : {loadStyleButton, saveStyleButton, defaultsButton})
        bar->addWidget(button);
    // The refusal gets the width of the window, where it has room for its whole text.
    bar->addWidget(textProblem, 1);
    bar->addWidget(writeButton);
    bar->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addLayout(bar);

    // Checking or unchecking a field adds it to or removes it from the order list; changing the
    // current row refills the properties panel.
    connect(fieldList, &QListWidget::itemChanged, this, &BibliographyWindow::fieldChecked);
    connect(orderList, &QListWidget::currentRowChanged, this, &BibliographyWindow::showCurrentEntry);
    connect(textBeforeEdit, &QLineEdit::textEdited, this, [this] { textEdited(textBeforeEdit); });
    connect(textAfterEdit, &QLineEdit::textEdited, this, [this] { textEdited(textAfterEdit); });
    for (QCheckBox* box : {boldBox, italicBox, underlineBox, smallCapsBox})
        connect(box, &QCheckBox::toggled, this, &BibliographyWindow::storeEntry);
    connect(moveUpButton, &QToolButton::clicked, this, &BibliographyWindow::moveUp);
    connect(moveDownButton, &QToolButton::clicked, this, &BibliographyWindow::moveDown);
    connect(defaultsButton, &QToolButton::clicked, this, &BibliographyWindow::restoreDefaults);
    connect(loadStyleButton, &QToolButton::clicked, this, &BibliographyWindow::loadStyle);
    connect(saveStyleButton, &QToolButton::clicked, this, &BibliographyWindow::saveStyleAs);
    connect(writeButton, &QPushButton::clicked, this, &BibliographyWindow::writeBibliography);
    connect(closeButton, &QPushButton::clicked, this, &BibliographyWindow::saveAndClose);
}

void BibliographyWindow::fillFromStyle()
{
    setWindowTitle(CatalogText(563));
    RelabelOwned(this);
    NameControls(this);
    // Small caps are offered only for Word.
    smallCapsBox->setVisible(BibTarget == Word);
    ResetFieldEntries(CurrentBibStyle, mainTable());
    titles_ = StyleFieldTitles(mainTable());
    // The blocker lasts to the end of this method, so neither the unchecked items added here nor
    // the checks set by readStyle reach fieldChecked.
    const QSignalBlocker blocker(fieldList);
    for (const QString& title : titles_) {
        auto* item = new QListWidgetItem(title, fieldList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // With no style path, the field list stays unchecked and the order list stays empty.
    const QString path = StyleToLoad();
    if (path.isEmpty()) {
        dialogs().message(QStringLiteral("Could not load default settings."));
        return;
    }
    readStyle(path);
}

// Reads a style file into the style and shows it; a file that cannot be read is reported and changes nothing.
void BibliographyWindow::readStyle(const QString& path)
{
    const QString error = ReadStyleFile(path, CurrentBibStyle);
    // The lists are refreshed from the style whether or not the read succeeded.
    if (!error.isEmpty())
        dialogs().message(error, Buttons::Ok, Beep::Exclamation);
    showStyleInLists();
    showFirstOrderItem();
}

void BibliographyWindow::showStyleInLists()
{
    const QSignalBlocker checks(fieldList);
    const QSignalBlocker order(orderList);
    orderList->clear();
    // Style entries are numbered from 1: entry k belongs to title k - 1. An Order above -1 means
    // the field is in the order.
    for (int k = 1; k <= int(titles_.size()); ++k)
        fieldList->item(k - 1)->setCheckState(CurrentBibStyle[k].Order > -1 ? Qt::Checked : Qt::Unchecked);
    orderList->addItems(OrderListOf(CurrentBibStyle, titles_));
}

void BibliographyWindow::showFirstOrderItem()
{
    orderList->setFocus();
    // Row 0 when the list has items, otherwise no row. The explicit call below covers the case
    // where setting the row emits no change signal.
    orderList->setCurrentRow(orderList->count() > 0 ? 0 : -1);
    showCurrentEntry();
}

void BibliographyWindow::showEntry(int entry)
{
    current_ = entry;
    const BibStyleEntry& shown = CurrentBibStyle[entry];
    // setChecked emits toggled, which calls storeEntry. The flag keeps those calls from writing a
    // half-filled panel back into the entry.
    showing_ = true;
    textBeforeEdit->setText(shown.Before);
    textAfterEdit->setText(shown.After);
    boldBox->setChecked(shown.Bold);
    italicBox->setChecked(shown.Italic);
    underlineBox->setChecked(shown.Underline);
    smallCapsBox->setChecked(shown.SmallCaps);
    showing_ = false;
    textProblem->clear();
}

void BibliographyWindow::storeEntry()
{
    // Nothing is stored while the panel is being filled or when no row is selected. Nothing is
    // stored for entry 0, which is the value before any entry is shown and the value given for an
    // order item whose text matches no title.
    if (showing_ || orderList->currentRow() < 0 || current_ == 0)
        return;
    BibStyleEntry& entry = CurrentBibStyle[current_];
    entry.Before = textBeforeEdit->text();
    entry.After = textAfterEdit->text();
    entry.Bold = boldBox->isChecked();
    entry.Italic = italicBox->isChecked();
    entry.Underline = underlineBox->isChecked();
    entry.SmallCaps = smallCapsBox->isChecked();
}

// A text that the style file cannot hold is refused as it is typed: the edit keeps the last text that fits.
void BibliographyWindow::textEdited(QLineEdit* edit)
{
    // An accepted text is stored at once. A refused one shows the reason and beeps, then puts back
    // the stored text of the shown entry; with no entry shown, the refused text stays in the edit.
    const QString problem = StyleTextProblem(edit->text());
    if (problem.isEmpty()) {
        textProblem->clear();
        storeEntry();
        return;
    }
    textProblem->setText(problem);
    dialogs().beep(Beep::Warning);
    if (current_ != 0) {
        const QSignalBlocker blocker(edit);
        edit->setText(edit == textBeforeEdit ? CurrentBibStyle[current_].Before : CurrentBibStyle[current_].After);
    }
}

void BibliographyWindow::fieldChecked(QListWidgetItem* item)
{
    if (item->checkState() == Qt::Checked) {
        // A newly checked field goes to the end of the order. Unchecking removes only the first
        // item with exactly that text.
        orderList->addItem(item->text());
    } else {
        const QList<QListWidgetItem*> found = orderList->findItems(item->text(), Qt::MatchExactly);
        if (!found.isEmpty())
            delete orderList->takeItem(orderList->row(found.first()));
    }
    renumber();
}

// The texts are collected in list order so that RenumberOrders can give each field its position.
void BibliographyWindow::renumber()
{
    QStringList order;
    for (int i = 0; i < orderList->count(); ++i)
        order << orderList->item(i)->text();
    RenumberOrders(CurrentBibStyle, titles_, order);
}

void BibliographyWindow::showCurrentEntry()
{
    const QListWidgetItem* item = orderList->currentItem();
    if (item)
        showEntry(int(titles_.indexOf(item->text())) + 1);
}

void BibliographyWindow::moveUp()
{
    moveSelected(-1);
}

void BibliographyWindow::moveDown()
{
    moveSelected(1);
}

// The selection moves with the item, so that the panel keeps showing the entry that is selected.
void BibliographyWindow::moveSelected(int step)
{
    const int row = orderList->currentRow();
    const int target = row + step;
    // For example, step -1 on the top row gives target -1, so nothing moves.
    if (row < 0 || target < 0 || target >= orderList->count())
        return;
    // Blocking the list's signals keeps the take and insert from changing the shown entry;
    // current_ still refers to the moved entry.
    const QSignalBlocker blocker(orderList);
    orderList->insertItem(target, orderList->takeItem(row));
    orderList->setCurrentRow(target);
    renumber();
}

void BibliographyWindow::loadStyle()
{
    const std::optional<QString> chosen =
        dialogs().openFile(FileRequest{{}, QStringLiteral("(*.dat)|*.dat"), {}, {}, {}, true});
    if (chosen)
        readStyle(*chosen);
}

void BibliographyWindow::saveStyleAs()
{
    const std::optional<QString> chosen =
        dialogs().saveFile(FileRequest{{}, QStringLiteral("(*.dat)|*.dat"), QStringLiteral("dat"), {}, {}, false});
    if (!chosen)
        return;
    // A name without a suffix gets ".dat": "style" becomes "style.dat", while "a.txt" is kept as
    // is.
    const QString path = QFileInfo(*chosen).suffix().isEmpty() ? *chosen + QStringLiteral(".dat") : *chosen;
    writeFile(path);
}

bool BibliographyWindow::writeFile(const QString& path)
{
    const QString error = WriteStyleFile(path, CurrentBibStyle);
    if (!error.isEmpty())
        dialogs().message(error, Buttons::Ok, Beep::Exclamation);
    // True only when the file was written; saveAndClose keeps the window open otherwise.
    return error.isEmpty();
}

void BibliographyWindow::restoreDefaults()
{
    // Yes reloads the default style file. No only redraws the lists and the panel from the
    // unchanged style.
    if (dialogs().message(CatalogText(429), Buttons::YesNoDefaultNo, Beep::Question) == Answer::Yes) {
        const QString path = DefaultStylePath();
        if (path.isEmpty())
            dialogs().message(QStringLiteral("Could not load default settings."), Buttons::Ok, Beep::Exclamation);
        else
            readStyle(path);
        return;
    }
    showStyleInLists();
    showFirstOrderItem();
}

void BibliographyWindow::saveAndClose()
{
    // A style that cannot be saved keeps the window open; otherwise a sound plays and the dialog
    // is accepted.
    if (!writeFile(SettingsStylePath()))
        return;
    PlaySoundResource(QStringLiteral("KLOPF"));
    accept();
}

void BibliographyWindow::writeBibliography()
{
    PlaySoundResource(QStringLiteral("CLICK"));
    // The number of positions is the length of the order list.
    const BibliographyRequest request{{}, orderList->count(), firstNamesBox->isChecked()};
    QString error;
    if (BibTarget == Rtf || BibTarget == Html) {
        // The main window's bar is set to 0 of the record count and the status to text 9 before
        // the file is chosen.
        if (mainStatus_.progress)
            mainStatus_.progress(0, mainTable().recordCount());
        if (mainStatus_.status)
            mainStatus_.status(CatalogText(9));
        const bool rtf = BibTarget == Rtf;
        const std::optional<QString> chosen =
            dialogs().saveFile(FileRequest{{},
                                           rtf ? QStringLiteral("(*.rtf)|*.RTF") : QStringLiteral("(*.htm)|*.HTM"),
                                           rtf ? QStringLiteral("rtf") : QStringLiteral("htm"),
                                           {},
                                           {},
                                           false});
        if (!chosen)
            return;
        // A path refused against the open database file is reported, and nothing is written.
        if (const QString refusal = DatabaseFileRefusal(*chosen, DatabasePath); !refusal.isEmpty()) {
            dialogs().message(refusal, Buttons::Ok, Beep::Exclamation);
            return;
        }
        BibliographyRequest toFile = request;
        toFile.path = *chosen;
        error = rtf ? WriteRtfBibliography(mainTable(), CurrentBibStyle, toFile, mainStatus_)
                    : WriteHtmlBibliography(mainTable(), CurrentBibStyle, toFile, mainStatus_);
        // The bar and the status are reset after the writing, whether or not it succeeded.
        if (mainStatus_.progress)
            mainStatus_.progress(0, 0);
        if (mainStatus_.status)
            mainStatus_.status(QStringLiteral("%1 %2").arg(mainTable().recordCount()).arg(CatalogText(7)));
        // Only after a successful write is the user asked whether to open the file; a non-empty
        // result from opening it beeps.
        if (error.isEmpty() && dialogs().message(CatalogText(10), Buttons::YesNo, Beep::Question) == Answer::Yes
            && !shell().openDocument(toFile.path).isEmpty())
            dialogs().beep(Beep::Warning);
    } else if (WordProcessors* link = WordProcessorLink()) {
        hide(); // the user watches the document, not the window
        // The word processor's results go to ShowNotices, not to the error message; the style is
        // saved and the window closes either way.
        ShowNotices(
            BibTarget == Word
                ? link->WordBibliography(mainTable(), CurrentBibStyle, request.positions, request.firstNames)
                : link->OpenOfficeBibliography(mainTable(), CurrentBibStyle, request.positions, request.firstNames));
        saveAndClose();
        return;
    } else {
        // Without a link, the missing-link text is shown and the window stays open.
        error = WordProcessorLinkMissingText();
    }
    if (!error.isEmpty()) {
        dialogs().message(error, Buttons::Ok, Beep::Exclamation);
        return;
    }
    // Reached only without an error, so the style is saved to the settings and the window closes.
    saveAndClose();
}

void BibliographyWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The tab order is set only after the base class has shown the window.
    SetReadingTabOrder(this);
}
