// The record editor's abstract page: keywords, the abstract and its tool bar.
#include "editor/RecordEditor.h"

#include "biblio/MarkupToRtf.h"
#include "biblio/RichTextEdit.h"
#include "dbctrls/DbEdit.h"
#include "editor/RecordEditorPages.h"
#include "editor/ToolIcons.h"
#include "platform/Dialogs.h"
#include "platform/ProcessValues.h"
#include "platform/TabLeavesTextBox.h"
#include "store/Catalog.h"

#include <QAction>
#include <QLabel>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QToolBar>

// Lays out the keyword row and the abstract edit at fixed places on the page, then builds the tool
// bar; that call must come last because the tool bar adds its shortcut actions to abstractEdit,
// which has to exist by then.
void RecordEditor::buildAbstractPage()
{
    QWidget* p = abstractPage;
    p->setMinimumSize(PageWidth, 470);
    keywordsLabel = fixedLabel(p, 114);
    Place(keywordsLabel, 5, 8, 85, 22);
    keywordsEdit = boundEdit(p, QStringLiteral("Schlagworte"));
    keywordsEdit->setObjectName(QStringLiteral("keywordsEdit"));
    Place(keywordsEdit, 90, 8, 480, 22);
    keywordsLabel->setBuddy(keywordsEdit);
    abstractLabel = fixedLabel(p, 112);
    Place(abstractLabel, 5, 38, 480, 22);
    abstractEdit = new QTextEdit(p);
    abstractEdit->setObjectName(QStringLiteral("abstractEdit"));
    abstractEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    LetTabLeave(abstractEdit);
    abstractLabel->setBuddy(abstractEdit);
    // Arial at 10 points on a large screen and at 11 pixels otherwise, so the abstract's text size
    // follows the screen class and not only the system font.
    QFont font(QStringLiteral("Arial"));
    if (LargeScreen)
        font.setPointSize(10);
    else
        font.setPixelSize(11);
    abstractEdit->setFont(font);
    Place(abstractEdit, 5, 62, 575, 340);
    // Events for the abstract pass through RecordEditor::eventFilter before the edit sees them.
    abstractEdit->installEventFilter(this);
    buildAbstractToolBar();
}

void RecordEditor::buildAbstractToolBar()
{
    abstractToolBar = new QToolBar(abstractPage);
    abstractToolBar->setObjectName(QStringLiteral("abstractToolBar"));
    abstractToolBar->setIconSize(QSize(20, 20));
    // Each entry's name becomes the action's object name, which the on helper below uses to find
    // the action again; text is a catalogue text id; key is empty for buttons with no shortcut.
    struct Button {
        const char* name;
        ToolPicture picture;
        int text;
        QKeyCombination key = {};
    };
    static const Button buttons[] = {{"fontAction", ToolPicture::Font, 680},
                                     {"boldAction", ToolPicture::Bold, 570, Qt::CTRL | Qt::Key_B},
                                     {"underlineAction", ToolPicture::Underline, 572, Qt::CTRL | Qt::Key_U},
                                     {"italicAction", ToolPicture::Italic, 571, Qt::CTRL | Qt::Key_I},
                                     {"alignLeftAction", ToolPicture::AlignLeft, 681},
                                     {"alignCenterAction", ToolPicture::AlignCenter, 682},
                                     {"alignRightAction", ToolPicture::AlignRight, 683},
                                     {"pasteAction", ToolPicture::Paste, 630},
                                     {"copyAction", ToolPicture::Copy, 507},
                                     {"cutAction", ToolPicture::Cut, 629}};
    const QColor ink = palette().color(QPalette::ButtonText);
    for (const Button& button : buttons) {
        // Ampersands are stripped from the catalogue text so that mnemonic markers do not appear
        // in the button text, the tool tip or the accessible name.
        const QString text = QString(CatalogText(button.text)).remove(QLatin1Char('&'));
        QAction* action = abstractToolBar->addAction(ToolIcon(button.picture, ink, 20), text);
        action->setObjectName(QString::fromLatin1(button.name));
        // Only bold, underline and italic carry a key. Adding their actions to abstractEdit,
        // together with the widget shortcut context, makes the keys work only while the abstract
        // has the focus.
        if (button.key != QKeyCombination()) {
            action->setShortcut(button.key);
            action->setShortcutContext(Qt::WidgetShortcut); // only while the abstract or the button has the focus
            abstractEdit->addAction(action);
        }
        // The tool tip names the key where there is one, in the form "text (Ctrl+B)" as the
        // platform writes it.
        action->setToolTip(
            action->shortcut().isEmpty()
                ? text
                : QStringLiteral("%1 (%2)").arg(text, action->shortcut().toString(QKeySequence::NativeText)));
        QWidget* shown = abstractToolBar->widgetForAction(action);
        // With tab focus only, a click on a button does not take the focus from the abstract, but
        // the keyboard can still reach the buttons.
        shown->setFocusPolicy(Qt::TabFocus);
        shown->setAccessibleName(text);
        // The separators split the buttons into three groups: character style, alignment, and the
        // clipboard.
        if (button.picture == ToolPicture::Italic || button.picture == ToolPicture::AlignRight)
            abstractToolBar->addSeparator();
    }
    // Each action is found by the object name it was given in the table, so every name here must
    // match an entry in buttons.
    const auto on = [this](const char* name, auto handler) {
        connect(abstractToolBar->findChild<QAction*>(QString::fromLatin1(name)), &QAction::triggered, this, handler);
    };
    on("fontAction", &RecordEditor::chooseAbstractFont);
    on("boldAction", &RecordEditor::toggleBold);
    on("underlineAction", &RecordEditor::toggleUnderline);
    on("italicAction", &RecordEditor::toggleItalic);
    on("alignLeftAction", [this] { alignAbstract(Qt::AlignLeft); });
    on("alignCenterAction", [this] { alignAbstract(Qt::AlignHCenter); });
    on("alignRightAction", [this] { alignAbstract(Qt::AlignRight); });
    on("pasteAction", &RecordEditor::pasteIntoAbstract);
    on("copyAction", &RecordEditor::copyFromAbstract);
    on("cutAction", &RecordEditor::cutFromAbstract);
}

// ---- the abstract kept in the record

void RecordEditor::loadAbstract()
{
    // Clearing the modified flag after loading means storeAbstract writes only what the user
    // changes afterwards.
    abstractEdit->clear();
    StringToRichText(main_.text(Field::Abstrakt), abstractEdit);
    abstractEdit->document()->setModified(false);
}

void RecordEditor::storeAbstract()
{
    // An unchanged abstract is not written back, so the field keeps its stored text as it was.
    if (!abstractEdit->document()->isModified())
        return;
    main_.setText(Field::Abstrakt, RichTextToString(abstractEdit));
    abstractEdit->document()->setModified(false);
}

// ---- the abstract's tool bar

void RecordEditor::chooseAbstractFont()
{
    const QTextCharFormat current = abstractEdit->currentCharFormat();
    // The dialog starts from the caret's explicit colour if it has one, and otherwise from the
    // edit's text colour.
    const QColor colour = current.hasProperty(QTextFormat::ForegroundBrush) ? current.foreground().color()
                                                                            : abstractEdit->palette().text().color();
    const std::optional<FontChoice> chosen = dialogs().chooseFont(FontChoice{current.font(), colour});
    if (!chosen)
        return;
    // The new format carries only the font and colour, so merging it keeps the other properties of
    // the selection or caret.
    QTextCharFormat format;
    format.setFont(chosen->font);
    format.setForeground(chosen->colour);
    abstractEdit->mergeCurrentCharFormat(format);
    abstractEdited();
}

void RecordEditor::toggleBold()
{
    QTextCharFormat format;
    // Any weight at or above Bold turns to Normal and any lower weight turns to Bold: Black (900)
    // becomes Normal, and DemiBold (600) becomes Bold.
    format.setFontWeight(abstractEdit->fontWeight() >= QFont::Bold ? QFont::Normal : QFont::Bold);
    abstractEdit->mergeCurrentCharFormat(format);
    abstractEdited();
}

void RecordEditor::toggleUnderline()
{
    QTextCharFormat format;
    format.setFontUnderline(!abstractEdit->fontUnderline());
    abstractEdit->mergeCurrentCharFormat(format);
    abstractEdited();
}

void RecordEditor::toggleItalic()
{
    QTextCharFormat format;
    format.setFontItalic(!abstractEdit->fontItalic());
    abstractEdit->mergeCurrentCharFormat(format);
    abstractEdited();
}

void RecordEditor::alignAbstract(Qt::Alignment alignment)
{
    abstractEdit->setAlignment(alignment);
    abstractEdited();
}

// Markup on the clipboard replaces the abstract by its rendering; any other text goes in at the caret.
void RecordEditor::pasteIntoAbstract()
{
    const QString text = clipboard().text();
    if (text.isEmpty())
        return;
    // Any closing tag, as in "<i>x</i>", marks the text as markup.
    if (text.contains(QStringLiteral("</")))
        MarkupToRichEdit(text, abstractEdit->document());
    else
        abstractEdit->insertPlainText(text);
    abstractEdited();
}

void RecordEditor::copyFromAbstract()
{
    // Only the selection is copied, as plain text; with nothing selected, the clipboard keeps what
    // it held.
    const QString selected = abstractEdit->textCursor().selection().toPlainText();
    if (!selected.isEmpty())
        clipboard().setText(selected);
}

void RecordEditor::cutFromAbstract()
{
    copyFromAbstract();
    // If nothing was selected, removeSelectedText has nothing to remove, but the abstract is still
    // marked as edited.
    abstractEdit->textCursor().removeSelectedText();
    abstractEdited();
}

// A tool bar button takes the focus from the abstract only for a moment: the change is kept as typed text is.
void RecordEditor::abstractEdited()
{
    // A format change with no selection affects only the caret and does not mark the document as
    // changed, so the flag is set here to make storeAbstract write it.
    abstractEdit->document()->setModified(true);
    abstractEdit->setFocus();
}
