// The bibliography window.
#include "biblio/Unit_WordChars.h"

#include "biblio/Bibliography.h"
#include "biblio/StyleFiles.h"
#include "biblio/StyleOrder.h"
#include "biblio/WordProcessorLink.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/ProcessValues.h"
#include "platform/Sounds.h"
#include "store/Catalog.h"
#include "store/DatabaseFiles.h"
#include "store/Relabel.h"
#include "store/Unit3.h"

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

// Compared with BibTarget to choose the look, the small-capitals box and the kind of export in
// CreateRefs.
enum Target { Word = 0, Rtf = 1, Html = 2, OpenOffice = 3 };

struct TargetLook {
    QStyle::StandardPixmap glyph;
    int caption; // the main window's command for the target: its caption and its hint
};

// The same pictures as the main window's commands that open the window.
TargetLook LookOf(int target)
{
    // Any value other than Rtf, Html or OpenOffice, Word included, gets the default look.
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

template <typename Widget>
Widget* Tagged(Widget* widget, const char* name, int tag)
{
    // Every widget built here gets its object name and its number as the dynamic "tag" property;
    // RelabelOwned(this) runs in FormCreate once all of them exist.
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

// The table that every list, title and export in the window works on.
Table& Main() { return DataModule1->Main; }

} // namespace

TForm_WordChars::TForm_WordChars(const BibProgress& mainStatus, QWidget* owner)
    : QDialog(owner), mainStatus_(mainStatus)
{
    // buildWindow must run first, because FormCreate fills the widgets it creates.
    buildWindow();
    FormCreate();
}

void TForm_WordChars::buildWindow()
{
    setObjectName(QStringLiteral("Form_WordChars"));
    resize(757, 395);
    CheckListBox1 = Tagged(new QListWidget(this), "CheckListBox1", 0);
    ListBox1 = Tagged(new QListWidget(this), "ListBox1", 0);
    Edit2 = Tagged(new QLineEdit(this), "Edit2", 0);
    Edit3 = Tagged(new QLineEdit(this), "Edit3", 0);
    CheckBox1 = Tagged(new QCheckBox(this), "CheckBox1", 70);
    CheckBox2 = Tagged(new QCheckBox(this), "CheckBox2", 71);
    CheckBox3 = Tagged(new QCheckBox(this), "CheckBox3", 72);
    // The only box with a fixed text. FormCreate shows it only when the target is Word.
    CheckBox4 = Tagged(new QCheckBox(QStringLiteral("Kapitälchen"), this), "CheckBox4", 0);
    CheckBox6 = Tagged(new QCheckBox(this), "CheckBox6", 75);
    TextProblem = Tagged(new QLabel(this), "TextProblem", 0);
    TextProblem->setWordWrap(true);
    TextProblem->setStyleSheet(QStringLiteral("color: #b00000"));
    LbButton1 = GlyphButton(this, "LbButton1", 378, QStyle::SP_ArrowUp);
    LbButton2 = GlyphButton(this, "LbButton2", 379, QStyle::SP_ArrowDown);
    LbButton4 = GlyphButton(this, "LbButton4", 377, QStyle::SP_BrowserReload);
    ToolButton1 = GlyphButton(this, "ToolButton1", 373, QStyle::SP_DialogOpenButton);
    ToolButton2 = GlyphButton(this, "ToolButton2", 374, QStyle::SP_DialogSaveButton);
    const TargetLook look = LookOf(BibTarget);
    BtLitListeErstellen = Tagged(new QPushButton(style()->standardIcon(look.glyph), {}, this), "BtLitListeErstellen", 0);
    // The same catalog number serves two texts: the caption at +500, with its '&' removed, and the
    // hint at +200.
    BtLitListeErstellen->setText(CatalogText(look.caption + 500).remove(QLatin1Char('&')));
    BtLitListeErstellen->setToolTip(CatalogText(look.caption + 200));
    BtClose = Tagged(new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("OK"), this), "BtClose", 0);
    // With autoDefault off, pressing Enter in Edit2 or Edit3 does not start an export or close the
    // window.
    for (QPushButton* button : {BtLitListeErstellen, BtClose})
        button->setAutoDefault(false);

    auto* fields = new QVBoxLayout;
    fields->addWidget(Label(this, "Label7", 64));
    fields->addWidget(CheckListBox1);
    auto* order = new QGridLayout;
    order->addWidget(Label(this, "Label4", 65), 0, 0, 1, 2);
    order->addWidget(ListBox1, 1, 0, 3, 1);
    order->addWidget(LbButton1, 1, 1);
    order->addWidget(LbButton2, 2, 1);
    order->setRowStretch(3, 1);

    auto* Panel1 = Tagged(new QGroupBox(this), "Panel1", 0);
    auto* properties = new QVBoxLayout(Panel1);
    properties->addWidget(Label(this, "Label6", 66));
    properties->addWidget(Label(this, "Label2", 67));
    properties->addWidget(Edit2);
    properties->addWidget(Label(this, "Label5", 68));
    properties->addWidget(Edit3);
    properties->addWidget(TextProblem);
    properties->addWidget(Label(this, "Label3", 69));
    for (QCheckBox* box : {CheckBox1, CheckBox2, CheckBox3, CheckBox4})
        properties->addWidget(box);
    properties->addStretch();
    auto* Panel2 = Tagged(new QGroupBox(this), "Panel2", 0);
    (new QVBoxLayout(Panel2))->addWidget(CheckBox6);

    auto* right = new QVBoxLayout;
    right->addWidget(Panel1, 1);
    right->addWidget(Panel2);
    auto* columns = new QHBoxLayout;
    // The field list, the order list and the properties panel share the width equally.
    columns->addLayout(fields, 3);
    columns->addLayout(order, 3);
    columns->addLayout(right, 3);
    auto* bar = new QHBoxLayout;
    for (QToolButton* button : {ToolButton1, ToolButton2, LbButton4})
        bar->addWidget(button);
    bar->addStretch();
    bar->addWidget(BtLitListeErstellen);
    bar->addWidget(BtClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addLayout(bar);

    // itemChanged also fires when a check state is set in code. FormCreate and CheckListBoxRichtig
    // therefore block the list's signals while they set states, so that loading a style does not
    // add order items.
    connect(CheckListBox1, &QListWidget::itemChanged, this, &TForm_WordChars::CheckListBox1ClickCheck);
    connect(ListBox1, &QListWidget::currentRowChanged, this, &TForm_WordChars::ListBox1Click);
    // textEdited fires only on typing, not on setText, so anzeigen filling the edits does not
    // save. The check boxes' toggled signal does fire then, which is why SaveChars checks
    // showing_.
    connect(Edit2, &QLineEdit::textEdited, this, [this] { textEdited(Edit2); });
    connect(Edit3, &QLineEdit::textEdited, this, [this] { textEdited(Edit3); });
    for (QCheckBox* box : {CheckBox1, CheckBox2, CheckBox3, CheckBox4})
        connect(box, &QCheckBox::toggled, this, &TForm_WordChars::SaveChars);
    // Up, down, reset, open and save, in the order of the buttons built above.
    connect(LbButton1, &QToolButton::clicked, this, &TForm_WordChars::BitBtn4Click);
    connect(LbButton2, &QToolButton::clicked, this, &TForm_WordChars::BitBtn5Click);
    connect(LbButton4, &QToolButton::clicked, this, &TForm_WordChars::BitBtn7Click);
    connect(ToolButton1, &QToolButton::clicked, this, &TForm_WordChars::BitBtn3Click);
    connect(ToolButton2, &QToolButton::clicked, this, &TForm_WordChars::BitBtn1Click);
    connect(BtLitListeErstellen, &QPushButton::clicked, this, &TForm_WordChars::CreateRefs);
    connect(BtClose, &QPushButton::clicked, this, &TForm_WordChars::BtCloseClick);
}

void TForm_WordChars::FormCreate()
{
    setWindowTitle(CatalogText(563));
    RelabelOwned(this);
    CheckBox4->setVisible(BibTarget == Word);
    // Every field's entry starts from its name with no texts and no Order before any file is read.
    // If no file can be loaded, nothing is chosen.
    ResetFieldEntries(CurrentBibStyle, Main());
    titles_ = StyleFieldTitles(Main());
    // Without the blocker, each setCheckState would run CheckListBox1ClickCheck and change the
    // order list.
    const QSignalBlocker blocker(CheckListBox1);
    // Item k - 1 of the check list is entry k. CheckListBoxRichtig, renumber and ListBox1Click all
    // rely on this.
    for (const QString& title : titles_) {
        auto* item = new QListWidgetItem(title, CheckListBox1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    const QString path = StyleToLoad();
    // The window stays open with the reset style: nothing checked and an empty order list.
    if (path.isEmpty()) {
        dialogs().message(QStringLiteral("Could not load default settings."));
        return;
    }
    readStyle(path);
}

// Reads a style file into the style and shows it; a file that cannot be read is reported and changes nothing.
void TForm_WordChars::readStyle(const QString& path)
{
    const QString error = ReadStyleFile(path, CurrentBibStyle);
    if (!error.isEmpty())
        dialogs().message(error, Buttons::Ok, Beep::Exclamation);
    // The lists are rebuilt even after an error, so they always match CurrentBibStyle.
    CheckListBoxRichtig();
    showFirstOrderItem();
}

void TForm_WordChars::CheckListBoxRichtig()
{
    // Both lists are blocked, so setting the checks neither adds order items nor renumbers, and
    // clearing ListBox1 does not change the panel.
    const QSignalBlocker checks(CheckListBox1);
    const QSignalBlocker order(ListBox1);
    ListBox1->clear();
    for (int k = 1; k <= int(titles_.size()); ++k)
        CheckListBox1->item(k - 1)->setCheckState(CurrentBibStyle[k].Order > -1 ? Qt::Checked : Qt::Unchecked);
    ListBox1->addItems(OrderListOf(CurrentBibStyle, titles_));
}

void TForm_WordChars::showFirstOrderItem()
{
    ListBox1->setFocus();
    // ListBox1Click is also called directly, so the panel shows the first entry whether or not
    // setCurrentRow emitted a change. With an empty list it shows nothing new.
    ListBox1->setCurrentRow(ListBox1->count() > 0 ? 0 : -1);
    ListBox1Click();
}

void TForm_WordChars::anzeigen(int entry)
{
    // The entry number that SaveChars and textEdited write to. It stays 0 until an entry has been
    // shown.
    current_ = entry;
    const BibStyleEntry& shown = CurrentBibStyle[entry];
    // The setChecked calls below fire SaveChars. Without showing_, the first of them would store a
    // mix of this entry's new values and the last entry's boxes into this entry.
    showing_ = true;
    Edit2->setText(shown.Before);
    Edit3->setText(shown.After);
    CheckBox1->setChecked(shown.Bold);
    CheckBox2->setChecked(shown.Italic);
    CheckBox3->setChecked(shown.Underline);
    CheckBox4->setChecked(shown.SmallCaps);
    showing_ = false;
    TextProblem->clear();
}

void TForm_WordChars::SaveChars()
{
    // Nothing is saved while no order item is selected or before any entry was shown; entry 0
    // belongs to no field.
    if (showing_ || ListBox1->currentRow() < 0 || current_ == 0)
        return;
    BibStyleEntry& entry = CurrentBibStyle[current_];
    entry.Before = Edit2->text();
    entry.After = Edit3->text();
    entry.Bold = CheckBox1->isChecked();
    entry.Italic = CheckBox2->isChecked();
    entry.Underline = CheckBox3->isChecked();
    entry.SmallCaps = CheckBox4->isChecked();
}

// A text that the style file cannot hold is refused as it is typed: the edit keeps the last text that fits.
void TForm_WordChars::textEdited(QLineEdit* edit)
{
    // An empty problem text means the typed text fits.
    const QString problem = StyleTextProblem(edit->text());
    if (problem.isEmpty()) {
        TextProblem->clear();
        SaveChars();
        return;
    }
    TextProblem->setText(problem);
    dialogs().beep(Beep::Warning);
    // Typing is undone by putting back the entry's stored text: Edit2 holds Before and Edit3 holds
    // After. While no entry is shown, the refused text stays in the edit but is not saved.
    if (current_ != 0) {
        const QSignalBlocker blocker(edit);
        edit->setText(edit == Edit2 ? CurrentBibStyle[current_].Before : CurrentBibStyle[current_].After);
    }
}

void TForm_WordChars::CheckListBox1ClickCheck(QListWidgetItem* item)
{
    if (item->checkState() == Qt::Checked) {
        // A newly checked field goes to the last place, and renumber gives it Order = count - 1.
        ListBox1->addItem(item->text());
    } else {
        // Items are matched by their title text. An unchecked field's item is removed, and
        // renumber then sets its Order to -1 and closes the gap.
        const QList<QListWidgetItem*> found = ListBox1->findItems(item->text(), Qt::MatchExactly);
        if (!found.isEmpty())
            delete ListBox1->takeItem(ListBox1->row(found.first()));
    }
    renumber();
}

void TForm_WordChars::renumber()
{
    QStringList orderList;
    for (int i = 0; i < ListBox1->count(); ++i)
        orderList << ListBox1->item(i)->text();
    // Every field entry's Order is rewritten from the row its title now holds in ListBox1.
    RenumberOrders(CurrentBibStyle, titles_, orderList);
}

void TForm_WordChars::ListBox1Click()
{
    const QListWidgetItem* item = ListBox1->currentItem();
    // The title's index plus one is its entry: the title at index 2 is entry 3.
    if (item)
        anzeigen(int(titles_.indexOf(item->text())) + 1);
}

void TForm_WordChars::BitBtn4Click() { moveSelected(-1); }

void TForm_WordChars::BitBtn5Click() { moveSelected(1); }

// The selection moves with the item, so that the panel keeps showing the entry that is selected.
void TForm_WordChars::moveSelected(int step)
{
    const int row = ListBox1->currentRow();
    const int target = row + step;
    // The first item cannot move up and the last cannot move down. Without a selection nothing
    // moves.
    if (row < 0 || target < 0 || target >= ListBox1->count())
        return;
    // Taking and inserting the item would change the current row on the way and refill the panel.
    // The entry shown stays the moved one, so the panel needs no update.
    const QSignalBlocker blocker(ListBox1);
    ListBox1->insertItem(target, ListBox1->takeItem(row));
    ListBox1->setCurrentRow(target);
    renumber();
}

void TForm_WordChars::BitBtn3Click()
{
    const std::optional<QString> chosen = dialogs().openFile(FileRequest{{}, QStringLiteral("(*.dat)|*.dat"), {}, {}, {}, true});
    // A cancelled dialog leaves the style as it is.
    if (chosen)
        readStyle(*chosen);
}

void TForm_WordChars::BitBtn1Click()
{
    const std::optional<QString> chosen = dialogs().saveFile(FileRequest{{}, QStringLiteral("(*.dat)|*.dat"), QStringLiteral("dat"), {}, {}, false});
    if (!chosen)
        return;
    // ".dat" is appended only when the name has no suffix: "style" becomes "style.dat", and
    // "style.txt" stays as it is.
    const QString path = QFileInfo(*chosen).suffix().isEmpty() ? *chosen + QStringLiteral(".dat") : *chosen;
    writeFile(path);
}

bool TForm_WordChars::writeFile(const QString& path)
{
    const QString error = WriteStyleFile(path, CurrentBibStyle);
    if (!error.isEmpty())
        dialogs().message(error, Buttons::Ok, Beep::Exclamation);
    // True when the file was written; BtCloseClick closes only then.
    return error.isEmpty();
}

void TForm_WordChars::BitBtn7Click()
{
    // Yes loads the default style. No only rebuilds the lists and the panel from the current
    // style.
    if (dialogs().message(CatalogText(429), Buttons::YesNoDefaultNo, Beep::Question) == Answer::Yes) {
        const QString path = DefaultStylePath();
        if (path.isEmpty())
            dialogs().message(QStringLiteral("Could not load default settings."), Buttons::Ok, Beep::Exclamation);
        else
            readStyle(path);
        return;
    }
    CheckListBoxRichtig();
    showFirstOrderItem();
}

void TForm_WordChars::BtCloseClick()
{
    // Closing always writes the style to "settings.dat" first. If the write fails, the window
    // stays open so the style is not lost.
    if (!writeFile(SettingsStylePath()))
        return;
    PlaySoundResource(QStringLiteral("KLOPF"));
    accept();
}

void TForm_WordChars::CreateRefs()
{
    PlaySoundResource(QStringLiteral("CLICK"));
    // positions is the number of chosen fields, and firstNames comes from CheckBox6.
    const BibliographyRequest request{{}, ListBox1->count(), CheckBox6->isChecked()};
    QString error;
    if (BibTarget == Rtf || BibTarget == Html) {
        // The progress and status callbacks are optional, and each is checked before use.
        if (mainStatus_.progress)
            mainStatus_.progress(0, Main().recordCount());
        if (mainStatus_.status)
            mainStatus_.status(CatalogText(9));
        const bool rtf = BibTarget == Rtf;
        const std::optional<QString> chosen = dialogs().saveFile(
            FileRequest{{}, rtf ? QStringLiteral("(*.rtf)|*.RTF") : QStringLiteral("(*.htm)|*.HTM"),
                        rtf ? QStringLiteral("rtf") : QStringLiteral("htm"), {}, {}, false});
        if (!chosen)
            return;
        // A non-empty refusal stops the export before anything is written.
        if (const QString refusal = DatabaseFileRefusal(*chosen, DatabasePath); !refusal.isEmpty()) {
            dialogs().message(refusal, Buttons::Ok, Beep::Exclamation);
            return;
        }
        BibliographyRequest toFile = request;
        toFile.path = *chosen;
        error = rtf ? RTFVerzeichnis(Main(), CurrentBibStyle, toFile, mainStatus_)
                    : HTMLVerzeichnis(Main(), CurrentBibStyle, toFile, mainStatus_);
        // Progress and status are reset after the export, whether it succeeded or not.
        if (mainStatus_.progress)
            mainStatus_.progress(0, 0);
        if (mainStatus_.status)
            mainStatus_.status(QStringLiteral("%1 %2").arg(Main().recordCount()).arg(CatalogText(7)));
        // On success the user is offered the file. A non-empty result from openDocument only
        // beeps.
        if (error.isEmpty() && dialogs().message(CatalogText(10), Buttons::YesNo, Beep::Question) == Answer::Yes
            && !shell().openDocument(toFile.path).isEmpty())
            dialogs().beep(Beep::Warning);
    } else if (WordProcessors* link = WordProcessorLink()) {
        hide(); // the user watches the document, not the window
        error = BibTarget == Word ? link->WordBibliography(Main(), CurrentBibStyle, request.positions, request.firstNames)
                                  : link->OpenOfficeBibliography(Main(), CurrentBibStyle, request.positions, request.firstNames);
        if (!error.isEmpty())
            dialogs().message(error, Buttons::Ok, Beep::Exclamation);
        // For a word processor the window closes, saving the style, even after a reported error.
        BtCloseClick();
        return;
    } else {
        // Without a word processor link, the text below is reported and the window stays open.
        error = WordProcessorLinkMissingText();
    }
    if (!error.isEmpty()) {
        dialogs().message(error, Buttons::Ok, Beep::Exclamation);
        return;
    }
    // A file export that succeeded saves the style and closes the window.
    BtCloseClick();
}
