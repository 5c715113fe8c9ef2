// The record editor's search box: search, search again, back to where the search began.
#include "editor/Unit_dyn.h"

#include "dbctrls/TDBMemo.h"
#include "platform/Dialogs.h"
#include "platform/Sounds.h"
#include "store/Catalog.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTextEdit>
#include <QToolBox>

namespace {

constexpr int EnterSearchText = 42;
constexpr int SearchTextNotFound = 43;

} // namespace

void TForm_dyn::Finden()
{
    PlaySoundResource(QStringLiteral("CLICK"));
    // The current record is remembered as the point zurueck returns to; an empty search box only
    // takes the focus instead of warning.
    returnPoint_ = main_.bookmark();
    if (EditSuche->text().isEmpty())
        EditSuche->setFocus();
    else
        suchen();
}

void TForm_dyn::zurueck()
{
    PlaySoundResource(QStringLiteral("KLOPF"));
    search_.cursor = 1;
    takePendingEdits();
    // Pending edits are taken before the move, and the record is shown again only when the
    // bookmark was found.
    if (main_.gotoBookmark(returnPoint_))
        showMovedRecord();
}

void TForm_dyn::CheckBoxGanzeWoerterClick() { EditSuche->setFocus(); }

void TForm_dyn::suchen()
{
    JvNavigationPane1->setCurrentIndex(0);
    const QString text = EditSuche->text();
    if (text.isEmpty()) {
        dialogs().message(CatalogText(EnterSearchText), Buttons::Ok, Beep::Information);
        return;
    }
    // Edits are taken and the table is put in browse mode before searching, and the wait cursor is
    // restored before any message appears.
    takePendingEdits();
    main_.checkBrowseMode();
    const bool wholeWords = CheckBoxGanzeWoerter->isChecked();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::optional<SearchHit> hit = search_.find(main_, text, wholeWords);
    QApplication::restoreOverrideCursor();
    if (!hit) {
        PlaySoundResource(QStringLiteral("CLOSE"));
        dialogs().message(CatalogText(SearchTextNotFound), Buttons::Ok, Beep::Information);
        // When nothing is found, the current record stays in place and only the counter is
        // refreshed.
        showRecordCounter();
        return;
    }
    main_.gotoBookmark(hit->record);
    showMovedRecord();
    PlaySoundResource(QStringLiteral("CLICK"));
    // The page holding the hit's field is opened, and the pattern's asterisks are dropped before
    // the text is selected.
    JvNavigationPane1->setCurrentIndex(EditorPageOfField(hit->field));
    selectFoundText(QString(ScanPattern(text, wholeWords, hit->field)).remove(QLatin1Char('*')), hit->field, wholeWords);
}

// The abstract and the annotation show where in their long text the hit lies.
void TForm_dyn::selectFoundText(const QString& pattern, int field, bool wholeWords)
{
    if (field == Field::Abstrakt) {
        // Searching from the top selects the first match in the abstract.
        RichEdit1->moveCursor(QTextCursor::Start);
        if (RichEdit1->find(pattern, wholeWords ? QTextDocument::FindWholeWords : QTextDocument::FindFlags()))
            RichEdit1->setFocus();
    } else if (field == Field::Anmerkung) {
        // The annotation is searched without case and without the whole-word rule; a pattern found
        // at 10 with 4 characters selects positions 10 to 14.
        const int at = int(DBMemo1->toPlainText().indexOf(pattern, 0, Qt::CaseInsensitive));
        if (at < 0)
            return;
        QTextCursor selection = DBMemo1->textCursor();
        selection.setPosition(at);
        selection.setPosition(at + int(pattern.size()), QTextCursor::KeepAnchor);
        DBMemo1->setTextCursor(selection);
        DBMemo1->setFocus();
    }
}
