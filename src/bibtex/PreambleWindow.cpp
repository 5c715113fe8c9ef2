// The preamble editor: a text box over quorvel.pre with undo from preambel.bak.
#include "bibtex/PreambleWindow.h"

#include "bibtex/Preamble.h"
#include "platform/ControlNames.h"
#include "platform/Paths.h"
#include "platform/TabLeavesTextBox.h"
#include "store/Catalog.h"
#include "store/Relabel.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

// The constructor sets this and the destructor clears it, but only while it still points to the
// window being destroyed.
PreambleWindow* ThePreambleWindow = nullptr;

PreambleWindow::PreambleWindow(QWidget* owner)
    : QDialog(owner)
    , preambleEdit(new QPlainTextEdit(this))
    , okButton(new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QString(), this))
    , undoButton(new QPushButton(style()->standardIcon(QStyle::SP_ArrowBack), QString(), this))
{
    setObjectName(QStringLiteral("PreambleWindow"));
    preambleEdit->setObjectName(QStringLiteral("preambleEdit"));
    // Lines are never wrapped; both scroll bars stay visible, so long preamble lines are scrolled
    // rather than folded.
    preambleEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    LetTabLeave(preambleEdit);
    preambleEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    preambleEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    okButton->setObjectName(QStringLiteral("Button1"));
    undoButton->setObjectName(QStringLiteral("Button2"));
    // Neither button becomes the dialog's default when it takes focus.
    okButton->setAutoDefault(false);
    undoButton->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(undoButton);
    buttons->addWidget(okButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(preambleEdit);
    layout->addLayout(buttons);
    // OK only closes the dialog: the text stays in the box and nothing is written here. Saving
    // goes through unsavedText and markSaved.
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(undoButton, &QPushButton::clicked, this, &PreambleWindow::restoreBackup);

    RelabelOwned(this);
    resize(560, 320);
    // The text is read from DataFolder as it stands when the window is built; openDataFolder reads
    // it again later.
    load();
    ThePreambleWindow = this;
}

PreambleWindow::~PreambleWindow()
{
    if (ThePreambleWindow == this)
        ThePreambleWindow = nullptr;
}

void PreambleWindow::load()
{
    // loaded_ is the baseline unsavedText compares against, so a freshly loaded text counts as
    // unchanged.
    loaded_ = ReadPreambleFile(DataFolder);
    preambleEdit->setPlainText(loaded_);
}

void PreambleWindow::openDataFolder()
{
    load();
}

std::optional<QString> PreambleWindow::unsavedText() const
{
    // Only the text itself is compared. An edit typed and then taken back leaves the text equal to
    // loaded_, so nothing is written.
    if (text() == loaded_)
        return std::nullopt;
    return text();
}

void PreambleWindow::markSaved()
{
    // The current text becomes the new baseline; until it changes again, unsavedText gives
    // nullopt.
    loaded_ = text();
}

// The window lives as long as the program: it takes the language of the moment it is shown.
void PreambleWindow::showEvent(QShowEvent* event)
{
    setWindowTitle(CatalogText(641));
    preambleEdit->setAccessibleName(windowTitle());
    okButton->setToolTip(CatalogText(598));
    undoButton->setToolTip(CatalogText(631));
    NameControls(this);
    // The text is captured at every show, so Esc goes back to the start of this visit and not to
    // the loaded text.
    shown_ = text();
    QDialog::showEvent(event);
}

void PreambleWindow::reject()
{
    // The visit's starting text is put back before the dialog hides. Accepting skips this and
    // keeps the edits.
    preambleEdit->setPlainText(shown_);
    QDialog::reject();
}

QString PreambleWindow::text() const
{
    return preambleEdit->toPlainText();
}

void PreambleWindow::setText(const QString& text)
{
    // loaded_ is left alone, so a text set here counts as unsaved unless it equals the loaded one.
    preambleEdit->setPlainText(text);
}

void PreambleWindow::restoreBackup()
{
    bool exists = false;
    const QString backup = ReadPreambleBackup(DataFolder, &exists);
    // A missing backup leaves the box as it is. A restored text is only shown; it is not written
    // and not marked as saved.
    if (exists)
        preambleEdit->setPlainText(backup);
}
