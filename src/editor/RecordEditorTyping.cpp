// The record editor's aids for typing: the special characters palette and completion.
#include "editor/RecordEditor.h"

#include "dbctrls/DbEdit.h"
#include "dbctrls/DbMemo.h"
#include "editor/SpecialCharacters.h"
#include "store/DataModule.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QStringListModel>
#include <algorithm>

// ---- special characters

void RecordEditor::showSpecialCharacters()
{
    if (!palette_)
        palette_ = new SpecialCharacterPalette(
            this, [this](const QString& character) { typeSpecialCharacter(character); }, [this] { returnToTyping(); });
    palette_->lastCharacter.clear();
    palette_->move(frameGeometry().right() + 1, frameGeometry().top());
    palette_->show();
    palette_->focusCharacters();
}

void RecordEditor::returnToTyping()
{
    activateWindow();
    if (lastTyping_)
        lastTyping_->setFocus(Qt::OtherFocusReason);
}

void RecordEditor::toggleSpecialCharacters()
{
    if (palette_)
        delete palette_.data();
    else
        showSpecialCharacters();
}

// The character goes in at the caret of the field last typed in, the search box included.
void RecordEditor::typeSpecialCharacter(const QString& character)
{
    if (lastTyping_ == searchEdit) {
        searchEdit->insert(character);
    } else if (auto* edit = qobject_cast<DbEdit*>(lastTyping_.data())) {
        edit->insert(character);
        edit->link().store(edit->text());
        main_.post();
    } else if (lastTyping_ == annotationMemo) {
        annotationMemo->insertPlainText(character);
        annotationMemo->link().store(annotationMemo->toPlainText());
        main_.post();
    }
}

void RecordEditor::rememberTyping(QWidget* now)
{
    if (now == searchEdit || now == annotationMemo || (qobject_cast<DbEdit*>(now) && isAncestorOf(now)))
        lastTyping_ = now;
}

// ---- completion

void RecordEditor::attachCompletion(DbEdit* edit)
{
    const int field = main_.fieldIndex(edit->dataField());
    const auto list = std::find(ValueListFields.begin(), ValueListFields.end(), field);
    if (field < 0 || list == ValueListFields.end())
        return;
    const int listId = int(list - ValueListFields.begin());
    const QStringList& values = module_.valueLists[listId];
    if (!completionSource_.isSharedWith(values) || completionList_ != listId)
        updateCompletion(listId, values);
    if (completer->widget())
        static_cast<QLineEdit*>(completer->widget())->setCompleter(nullptr);
    edit->setCompleter(completer);
}

// Leaving a record only appends its new values to the lists: those are put in place, the rest keeps its order, so
// that entering a field does not sort a list of 100,000 values again after every record.
void RecordEditor::updateCompletion(int listId, const QStringList& values)
{
    const bool appended = completionList_ == listId && values.size() >= completionSource_.size()
                          && std::equal(completionSource_.begin(), completionSource_.end(), values.begin());
    const auto before = [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; };
    if (appended) {
        for (qsizetype n = completionSource_.size(); n < values.size(); ++n)
            completionSorted_.insert(
                std::lower_bound(completionSorted_.begin(), completionSorted_.end(), values[n], before), values[n]);
    } else {
        completionSorted_ = values;
        std::sort(completionSorted_.begin(), completionSorted_.end(), before);
    }
    completionSource_ = values;
    completionList_ = listId;
    completionModel_->setStringList(completionSorted_);
}

void RecordEditor::buildCompletion()
{
    completionModel_ = new QStringListModel(this);
    completer = new QCompleter(completionModel_, this);
    completer->setObjectName(QStringLiteral("completer"));
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setModelSorting(QCompleter::CaseInsensitivelySortedModel);
    connect(completer, qOverload<const QString&>(&QCompleter::activated), this, [this](const QString& value) {
        if (auto* edit = qobject_cast<DbEdit*>(completer->widget())) {
            edit->setText(value);
            edit->link().store(value);
        }
    });
}

// The values of the record being left join the lists, so that they are offered from now on.
void RecordEditor::addToValueLists()
{
    for (int listId = 0; listId < ValueListCount - 1; ++listId) {
        QStringList& values = module_.valueLists[listId];
        const QString value = main_.text(ValueListFields[listId]);
        if (!value.isEmpty() && !values.contains(value))
            values << value;
    }
}
