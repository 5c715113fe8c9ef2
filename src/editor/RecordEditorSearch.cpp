// The record editor's search box: search, search again, back to where the search began.
#include "editor/RecordEditor.h"

#include "dbctrls/DbMemo.h"
#include "platform/Dialogs.h"
#include "platform/Sounds.h"
#include "store/Catalog.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTextEdit>
#include <QToolBox>

namespace {

// Catalog numbers of the three texts the search shows: the prompt for an empty search box, the
// not-found notice and the wrap question.
constexpr int EnterSearchText = 42;
constexpr int SearchTextNotFound = 43;
constexpr int WrapQuestion = 580;

} // namespace

// The bookmark taken here is where returnToSearchStart goes back to. When the search box is empty,
// the focus goes to the box instead of running a search.
void RecordEditor::startSearch()
{
    PlaySoundResource(QStringLiteral("CLICK"));
    returnPoint_ = main_.bookmark();
    if (searchEdit->text().isEmpty())
        searchEdit->setFocus();
    else
        findNext();
}

void RecordEditor::returnToSearchStart()
{
    PlaySoundResource(QStringLiteral("KLOPF"));
    // A cursor of 1 makes the next findNext start afresh with the quick phase. Pending edits are
    // taken before the table moves away from the record.
    search_.cursor = 1;
    takePendingEdits();
    if (main_.gotoBookmark(returnPoint_))
        showMovedRecord();
}

void RecordEditor::wholeWordsToggled()
{
    searchEdit->setFocus();
}

void RecordEditor::findNext()
{
    // Page 0 is shown first, also when the text turns out to be empty.
    pages->setCurrentIndex(0);
    const QString text = searchEdit->text();
    if (text.isEmpty()) {
        dialogs().message(CatalogText(EnterSearchText), Buttons::Ok, Beep::Information);
        return;
    }
    takePendingEdits();
    main_.checkBrowseMode();
    const bool wholeWords = wholeWordsBox->isChecked();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The lambda asks the wrap question only when the scan passes the table's last record, and a
    // No ends the search without a hit. The wait cursor is restored before any message is shown.
    const std::optional<SearchHit> hit = search_.find(main_, text, wholeWords, [] {
        return dialogs().message(CatalogText(WrapQuestion), Buttons::YesNo, Beep::Question) == Answer::Yes;
    });
    QApplication::restoreOverrideCursor();
    if (!hit) {
        PlaySoundResource(QStringLiteral("CLOSE"));
        dialogs().message(CatalogText(SearchTextNotFound), Buttons::Ok, Beep::Information);
        showRecordCounter();
        return;
    }
    main_.gotoBookmark(hit->record);
    showMovedRecord();
    PlaySoundResource(QStringLiteral("CLICK"));
    pages->setCurrentIndex(EditorPageOfField(hit->field));
    // ScanPattern gives the hit field's pattern, and removing its stars leaves the plain
    // lower-cased text to select: "Kant" in the abstract gives "*kant*", then "kant".
    selectFoundText(QString(ScanPattern(text, wholeWords, hit->field)).remove(QLatin1Char('*')), hit->field,
                    wholeWords);
}

// The abstract and the annotation show where in their long text the hit lies.
void RecordEditor::selectFoundText(const QString& pattern, int field, bool wholeWords)
{
    // QTextEdit::find searches forward from the start, whole words if asked, and selects the first
    // match. The focus moves only when a match is found.
    if (field == Field::Abstrakt) {
        abstractEdit->moveCursor(QTextCursor::Start);
        if (abstractEdit->find(pattern, wholeWords ? QTextDocument::FindWholeWords : QTextDocument::FindFlags()))
            abstractEdit->setFocus();
    } else if (field == Field::Anmerkung) {
        // The memo is searched case-insensitively from its start, and the first occurrence is
        // selected by anchoring at its start and keeping the anchor up to its end. Nothing is
        // selected when the text does not occur, and a hit in any other field selects nothing.
        const int at = int(annotationMemo->toPlainText().indexOf(pattern, 0, Qt::CaseInsensitive));
        if (at < 0)
            return;
        QTextCursor selection = annotationMemo->textCursor();
        selection.setPosition(at);
        selection.setPosition(at + int(pattern.size()), QTextCursor::KeepAnchor);
        annotationMemo->setTextCursor(selection);
        annotationMemo->setFocus();
    }
}
