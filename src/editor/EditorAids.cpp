// The record editor's aids for typing: the special characters palette, the abstract's tool bar and completion.
#include "editor/Unit_dyn.h"

#include "biblio/html2rtf.h"
#include "dbctrls/TDBEdit.h"
#include "dbctrls/TDBMemo.h"
#include "editor/Unit_sonder.h"
#include "platform/Dialogs.h"
#include "store/Unit3.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QStringListModel>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <algorithm>

// ---- special characters

void TForm_dyn::GetSonderzeichen()
{
    if (!palette_)
        palette_ = new TForm_sonder(this, [this](const QString& character) { typeSpecialCharacter(character); });
    palette_->lastCharacter.clear();
    palette_->move(frameGeometry().right() + 1, frameGeometry().top());
    palette_->show();
}

void TForm_dyn::Sonderzeichen()
{
    if (palette_)
        delete palette_.data();
    else
        GetSonderzeichen();
}

// The character goes in at the caret of the field last typed in, the search box included.
void TForm_dyn::typeSpecialCharacter(const QString& character)
{
    if (lastTyping_ == EditSuche) {
        EditSuche->insert(character);
    } else if (auto* edit = qobject_cast<TDBEdit*>(lastTyping_.data())) {
        edit->insert(character);
        edit->link().store(edit->text());
        main_.post();
    } else if (lastTyping_ == DBMemo1) {
        DBMemo1->insertPlainText(character);
        DBMemo1->link().store(DBMemo1->toPlainText());
        main_.post();
    }
}

void TForm_dyn::rememberTyping(QWidget* now)
{
    if (now == EditSuche || now == DBMemo1 || (qobject_cast<TDBEdit*>(now) && isAncestorOf(now)))
        lastTyping_ = now;
}

// ---- the abstract's tool bar

void TForm_dyn::Schrift()
{
    const QTextCharFormat current = RichEdit1->currentCharFormat();
    const QColor colour = current.hasProperty(QTextFormat::ForegroundBrush) ? current.foreground().color()
                                                                           : RichEdit1->palette().text().color();
    const std::optional<FontChoice> chosen = dialogs().chooseFont(FontChoice{current.font(), colour});
    if (!chosen)
        return;
    QTextCharFormat format;
    format.setFont(chosen->font);
    format.setForeground(chosen->colour);
    RichEdit1->mergeCurrentCharFormat(format);
    abstractEdited();
}

void TForm_dyn::Fett()
{
    QTextCharFormat format;
    format.setFontWeight(RichEdit1->fontWeight() >= QFont::Bold ? QFont::Normal : QFont::Bold);
    RichEdit1->mergeCurrentCharFormat(format);
    abstractEdited();
}

void TForm_dyn::Unterstreichen()
{
    QTextCharFormat format;
    format.setFontUnderline(!RichEdit1->fontUnderline());
    RichEdit1->mergeCurrentCharFormat(format);
    abstractEdited();
}

void TForm_dyn::Kursiv()
{
    QTextCharFormat format;
    format.setFontItalic(!RichEdit1->fontItalic());
    RichEdit1->mergeCurrentCharFormat(format);
    abstractEdited();
}

void TForm_dyn::alignAbstract(Qt::Alignment alignment)
{
    RichEdit1->setAlignment(alignment);
    abstractEdited();
}

// Markup on the clipboard replaces the abstract by its rendering; any other text goes in at the caret.
void TForm_dyn::Einfgen1Click()
{
    const QString text = clipboard().text();
    if (text.isEmpty())
        return;
    if (text.contains(QStringLiteral("</")))
        MarkupToRichEdit(text, RichEdit1->document());
    else
        RichEdit1->insertPlainText(text);
    abstractEdited();
}

void TForm_dyn::Kopieren1Click()
{
    const QString selected = RichEdit1->textCursor().selection().toPlainText();
    if (!selected.isEmpty())
        clipboard().setText(selected);
}

void TForm_dyn::Ausschneiden1Click()
{
    Kopieren1Click();
    RichEdit1->textCursor().removeSelectedText();
    abstractEdited();
}

// A tool bar button takes the focus from the abstract only for a moment: the change is kept as typed text is.
void TForm_dyn::abstractEdited()
{
    RichEdit1->document()->setModified(true);
    RichEdit1->setFocus();
}

// ---- completion

void TForm_dyn::EnterAutoVervoll(TDBEdit* edit)
{
    const int field = main_.fieldIndex(edit->dataField());
    const auto list = std::find(ValueListFields.begin(), ValueListFields.end(), field);
    if (field < 0 || list == ValueListFields.end())
        return;
    const int listId = int(list - ValueListFields.begin());
    const QStringList& values = module_.ValueLists[listId];
    if (!completionSource_.isSharedWith(values) || completionList_ != listId)
        updateCompletion(listId, values);
    if (JvLookupAutoComplete1->widget())
        static_cast<QLineEdit*>(JvLookupAutoComplete1->widget())->setCompleter(nullptr);
    edit->setCompleter(JvLookupAutoComplete1);
}

// Leaving a record only appends its new values to the lists: those are put in place, the rest keeps its order, so
// that entering a field does not sort a list of 100,000 values again after every record.
void TForm_dyn::updateCompletion(int listId, const QStringList& values)
{
    const bool appended = completionList_ == listId && values.size() >= completionSource_.size()
                          && std::equal(completionSource_.begin(), completionSource_.end(), values.begin());
    const auto before = [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; };
    if (appended) {
        for (qsizetype n = completionSource_.size(); n < values.size(); ++n)
            completionSorted_.insert(std::lower_bound(completionSorted_.begin(), completionSorted_.end(), values[n], before),
                                     values[n]);
    } else {
        completionSorted_ = values;
        std::sort(completionSorted_.begin(), completionSorted_.end(), before);
    }
    completionSource_ = values;
    completionList_ = listId;
    completionModel_->setStringList(completionSorted_);
}

void TForm_dyn::buildCompletion()
{
    completionModel_ = new QStringListModel(this);
    JvLookupAutoComplete1 = new QCompleter(completionModel_, this);
    JvLookupAutoComplete1->setObjectName(QStringLiteral("JvLookupAutoComplete1"));
    JvLookupAutoComplete1->setCaseSensitivity(Qt::CaseInsensitive);
    JvLookupAutoComplete1->setModelSorting(QCompleter::CaseInsensitivelySortedModel);
    connect(JvLookupAutoComplete1, qOverload<const QString&>(&QCompleter::activated), this, [this](const QString& value) {
        if (auto* edit = qobject_cast<TDBEdit*>(JvLookupAutoComplete1->widget())) {
            edit->setText(value);
            edit->link().store(value);
        }
    });
}

// The values of the record being left join the lists, so that they are offered from now on.
void TForm_dyn::addToValueLists()
{
    for (int listId = 0; listId < ValueListCount - 1; ++listId) {
        QStringList& values = module_.ValueLists[listId];
        const QString value = main_.text(ValueListFields[listId]);
        if (!value.isEmpty() && !values.contains(value))
            values << value;
    }
}
