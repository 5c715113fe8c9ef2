// The preamble editor: a text box over quorvel.pre with undo from preambel.bak.
#include "bibtex/Unit_preambel.h"

#include "bibtex/Preamble.h"
#include "platform/Paths.h"
#include "store/Relabel.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

// Set at the end of the constructor; the destructor clears it only while it still points to this
// dialog, so a second dialog's pointer is never cleared by the first one's destruction.
TForm_preambel* Form_preambel = nullptr;

TForm_preambel::TForm_preambel(QWidget* owner)
    : QDialog(owner)
    , Memo1(new QPlainTextEdit(this))
    , Button1(new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QString(), this))
    , Button2(new QPushButton(style()->standardIcon(QStyle::SP_ArrowBack), QString(), this))
{
    setObjectName(QStringLiteral("Form_preambel"));
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2->setObjectName(QStringLiteral("Button2"));
    // With autoDefault off, neither button becomes the dialog's default button that Enter would
    // press.
    Button1->setAutoDefault(false);
    Button2->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button2);
    buttons->addWidget(Button1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Memo1);
    layout->addLayout(buttons);
    connect(Button1, &QPushButton::clicked, this, &TForm_preambel::OKClick);
    connect(Button2, &QPushButton::clicked, this, &TForm_preambel::UndoClick);

    RelabelOwned(this);
    // The design caption, the same in every language.
    setWindowTitle(QStringLiteral("BibTeX - Präambel eintragen (falls gewünscht)"));
    resize(560, 320);
    load();
    Form_preambel = this;
}

TForm_preambel::~TForm_preambel()
{
    if (Form_preambel == this)
        Form_preambel = nullptr;
}

void TForm_preambel::load()
{
    // loaded_ keeps the text as read, against which unsavedText compares the box.
    loaded_ = ReadPreambleFile(DataFolder);
    Memo1->setPlainText(loaded_);
}

void TForm_preambel::openDataFolder()
{
    load();
}

std::optional<QString> TForm_preambel::unsavedText() const
{
    // Nothing while the box still holds the loaded text; markSaved makes the current text the new
    // point of comparison.
    if (text() == loaded_)
        return std::nullopt;
    return text();
}

void TForm_preambel::markSaved()
{
    loaded_ = text();
}

void TForm_preambel::showEvent(QShowEvent* event)
{
    // Taken on every show, so Esc brings back the text of this visit only: shown as "A", edited to
    // "AB", Esc leaves "A".
    shown_ = text();
    QDialog::showEvent(event);
}

void TForm_preambel::reject()
{
    // Restored before QDialog::reject, so the box already holds the old text when the dialog
    // closes.
    Memo1->setPlainText(shown_);
    QDialog::reject();
}

QString TForm_preambel::text() const
{
    return Memo1->toPlainText();
}

void TForm_preambel::setText(const QString& text)
{
    Memo1->setPlainText(text);
}

void TForm_preambel::OKClick()
{
    // OK keeps the edits: accept leaves the box as it is.
    accept();
}

void TForm_preambel::UndoClick()
{
    bool exists = false;
    // exists tells a missing backup from an empty one: only an existing backup replaces the box,
    // even when its text is empty.
    const QString backup = ReadPreambleBackup(DataFolder, &exists);
    if (exists)
        Memo1->setPlainText(backup);
}
