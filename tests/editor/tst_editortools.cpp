// Tests of the record editor's aids: TeX and LyX hand-off, the search box, the special characters palette, the
// abstract's tool bar, completion and the optional fields page.
#include "dbctrls/TDBEdit.h"
#include "dbctrls/TDBMemo.h"
#include "biblio/RichTextEdit.h"
#include "editor/Unit_dyn.h"
#include "editor/Unit_sonder.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/ProcessValues.h"
#include "platform/ScriptedDialogs.h"
#include "platform/Settings.h"
#include "store/Catalog.h"
#include "store/Unit3.h"

#include <QApplication>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QStringListModel>
#include <QTextBlock>
#include <QToolBar>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

// Each test gets a new data module with three article records and a new ScriptedServices that
// answers dialogs and records messages, then opens the editor itself. Settings written in one test
// stay in the shared home folder.
class EditorToolsTest : public QObject {
    Q_OBJECT

    QTemporaryDir home;
    // Owns the table that table points into and that the editor is built on, so it must outlive
    // both.
    std::unique_ptr<TDataModule1> module;
    std::unique_ptr<ScriptedServices> scripted;
    std::unique_ptr<TForm_dyn> editor;
    Bookmark returnPoint = 0;
    // Points at module's Main table; it is invalid once cleanup resets module.
    Table* table = nullptr;

    // Every record is an article; the listed fields are set on top of that type.
    void addRecord(const QList<std::pair<int, QString>>& values)
    {
        table->append();
        table->setText(Field::Typ, QStringLiteral("article"));
        for (const auto& [field, value] : values)
            table->setText(field, value);
        table->post();
    }

    // Goes to the first record before building the editor, so it opens on Mueller2004. It then
    // waits until the window is active, so that focus and key clicks reach it.
    void open()
    {
        table->first();
        editor = std::make_unique<TForm_dyn>(*module, returnPoint);
        editor->show();
        QVERIFY(QTest::qWaitForWindowActive(editor.get()));
    }

    // Searches only direct, visible children of Panel1, so an edit hidden for the current entry
    // type is skipped. Returns null when there is none.
    TDBEdit* panelEdit(const QString& field) const
    {
        for (auto* edit : editor->Panel1->findChildren<TDBEdit*>(QString(), Qt::FindDirectChildrenOnly))
            if (edit->dataField() == field && edit->isVisible())
                return edit;
        return nullptr;
    }

    // Processes events so that focus-in handlers have run before the test goes on.
    void focus(QWidget* widget)
    {
        widget->setFocus();
        QApplication::processEvents();
    }

    // The action must exist under that object name in the tool bar.
    void triggerTool(const char* name) { editor->ToolBar1->findChild<QAction*>(QString::fromLatin1(name))->trigger(); }

    // The abstract as stored, read back into a fresh editor.
    QTextDocument* storedAbstract(QTextEdit& reader) const
    {
        StringToRichText(table->text(Field::Abstrakt), &reader);
        return reader.document();
    }

private slots:
    void initTestCase()
    {
        qputenv("QUORVEL_HOME", home.path().toUtf8());
        // DataFolder ends with a slash.
        DataFolder = home.path() + QLatin1Char('/');
    }

    void init()
    {
        // Resets the globals the editor reads before each test; DataModule1 is pointed at this
        // test's module.
        ReopenSettingsFile();
        LanguageOffset = 1000;
        LargeScreen = false;
        PendingRecordNumber = 0;
        scripted = std::make_unique<ScriptedServices>();
        module = std::make_unique<TDataModule1>();
        DataModule1 = module.get();
        table = &module->Main;
        // Schema first, then the primary index, then init_alle_felder, all before the records are
        // added.
        TDataModule1::CreateMainSchema(*table);
        TDataModule1::DefinePrimaryIndex(*table);
        module->init_alle_felder();
        // Appended in key order, so records 1 to 3 are Mueller2004, Nash2001 and Orr1999, which
        // the search tests rely on.
        addRecord({{Field::Kuerzel, QStringLiteral("Mueller2004")}, {Field::Autor, QStringLiteral("M\u00fcller, M.")}});
        addRecord({{Field::Kuerzel, QStringLiteral("Nash2001")}, {Field::Kurztitel, QStringLiteral("Games")}});
        addRecord({{Field::Kuerzel, QStringLiteral("Orr1999")}, {Field::Abstrakt, QStringLiteral("Of ships and the sea")},
                   {Field::Anmerkung, QStringLiteral("Lent to the Harbour library")}});
    }

    // The editor goes first and the module last, because the editor and table refer into the
    // module.
    void cleanup()
    {
        editor.reset();
        scripted.reset();
        module.reset();
    }

    void citeButtonPutsTheCommandOnTheClipboard()
    {
        open();
        QVERIFY(editor->BtClipBoard->isEnabled());
        // The editor is on Mueller2004, so the clipboard receives its \cite command.
        editor->BtClipBoard->click();
        QCOMPARE(scripted->clipboardText, QStringLiteral("\\cite{Mueller2004}"));
    }

    void lyxButtonWithoutLyXSaysSo()
    {
        // The pipe path names a file that does not exist, so the click reports message 23.
        SettingsFile().writeString(QStringLiteral("Default"), QStringLiteral("LyXPipe"), home.filePath(QStringLiteral("none.in")));
        open();
        QVERIFY(editor->BtLyX->isEnabled());
        editor->BtLyX->click();
        QCOMPARE(scripted->messages(), QStringList{CatalogText(23)});
    }
    void ctrlFGoesToTheSearchBox()
    {
        open();
        // Ctrl+F moves focus to the search box from any field, here the year edit.
        QTest::keyClick(editor->EditJahr, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), editor->EditSuche);
    }

    // The hit's page is shown; in the abstract and the annotation the found text is selected.
    void hitShowsItsPageAndSelection_data()
    {
        // page is the navigation pane index the hit must show: 2 for the short title, 1 for the
        // abstract, 0 for the annotation. An empty selected means the selection is not checked.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("wholeWords");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("selected");
        QTest::newRow("short title") << "games" << true << "Nash2001" << 2 << "";
        QTest::newRow("abstract, whole word") << "sea" << true << "Orr1999" << 1 << "sea";
        QTest::newRow("annotation, any case") << "harbour" << false << "Orr1999" << 0 << "Harbour";
    }
    void hitShowsItsPageAndSelection()
    {
        QFETCH(QString, text);
        QFETCH(bool, wholeWords);
        QFETCH(QString, key);
        QFETCH(int, page);
        QFETCH(QString, selected);
        open();
        editor->CheckBoxGanzeWoerter->setChecked(wholeWords);
        editor->EditSuche->setText(text);
        // Button 7 searches for the text.
        editor->JvTransparentButton7->click();
        QCOMPARE(table->text(Field::Kuerzel), key);
        QCOMPARE(editor->JvNavigationPane1->currentIndex(), page);
        // The record counter reads current/total, with a total of 3.
        QCOMPARE(editor->EditRecNumbers->text(), QStringLiteral("%1/3").arg(table->recNo()));
        // The abstract's selection is in RichEdit1 on page 1; an annotation hit's selection is in
        // DBMemo1.
        if (page == 1)
            QCOMPARE(editor->RichEdit1->textCursor().selectedText(), selected);
        else if (!selected.isEmpty())
            QCOMPARE(editor->DBMemo1->textCursor().selectedText(), selected);
        QVERIFY(scripted->messages().isEmpty());
    }

    void notFoundStaysAndBackReturns()
    {
        open();
        table->setRecNo(2);
        editor->EditSuche->setText(QStringLiteral("nowhere"));
        // Answers are used in order; Yes goes to the prompt that follows the not-found message
        // 580.
        scripted->answers = {Answer::Yes};
        editor->JvTransparentButton7->click();
        QCOMPARE(scripted->messages(), QStringList({CatalogText(580), CatalogText(43)}));
        QCOMPARE(table->recNo(), 2);
        editor->EditSuche->setText(QStringLiteral("Orr"));
        editor->JvTransparentButton7->click();
        // A hit on Orr moves from record 2 to 3. Button 8 then goes back to record 2, where the
        // search started.
        QCOMPARE(table->recNo(), 3);
        editor->JvTransparentButton8->click();
        QCOMPARE(table->recNo(), 2);
    }

    void emptySearchText()
    {
        open();
        // With an empty text the button only focuses the search box; Return there reports message
        // 42.
        editor->JvTransparentButton7->click();
        QCOMPARE(QApplication::focusWidget(), editor->EditSuche);
        QTest::keyClick(editor->EditSuche, Qt::Key_Return);
        QCOMPARE(scripted->messages(), QStringList{CatalogText(42)});
    }
    void f2TogglesThePaletteAndItsRanges()
    {
        open();
        QTest::keyClick(editor->EditJahr, Qt::Key_F2);
        TForm_sonder* palette = editor->specialCharacters();
        QVERIFY(palette && palette->isVisible());
        QCOMPARE(palette->windowTitle(), CatalogText(81));
        // 96 buttons in the first range and 95 in the second.
        QCOMPARE(palette->Panel1->findChildren<QToolButton*>().size(), 96);
        // 14 rows of 7, the last row with 5.
        QCOMPARE(palette->Panel1->findChild<QToolButton*>(QStringLiteral("SpeedButton128"))->geometry(), QRect(4 * 23, 13 * 22, 23, 22));
        palette->ComboBox1->setCurrentIndex(1);
        QCOMPARE(palette->Panel1->findChildren<QToolButton*>().size(), 95);
        QCOMPARE(palette->Panel1->findChild<QToolButton*>(QStringLiteral("SpeedButton233"))->text(), QStringLiteral("\u00e9"));
        // A second F2 closes the palette, and the editor no longer has one.
        QTest::keyClick(editor->EditJahr, Qt::Key_F2);
        QVERIFY(!editor->specialCharacters());
    }

    // The character goes in at the caret of the field last typed in and is stored with the record.
    void paletteTypesAtTheCaret()
    {
        open();
        TDBEdit* author = panelEdit(QStringLiteral("Autor"));
        QVERIFY(author);
        focus(author);
        // Caret after the M, so é goes between M and ü.
        author->setCursorPosition(1);
        editor->GetSonderzeichen();
        TForm_sonder* palette = editor->specialCharacters();
        palette->ComboBox1->setCurrentIndex(1);
        // The click leaves the author edit's caret in place. The character is stored and the
        // record is posted, not left in edit.
        palette->Panel1->findChild<QToolButton*>(QStringLiteral("SpeedButton233"))->click();
        QCOMPARE(table->valueAt(table->bookmark(), Field::Autor), QStringLiteral("M\u00e9\u00fcller, M."));
        QVERIFY(!table->isEditing());
        QCOMPARE(palette->lastCharacter, QStringLiteral("\u00e9"));

        // Now the search box is the field last typed in, so range 0's "!" goes between a and b.
        focus(editor->EditSuche);
        editor->EditSuche->setText(QStringLiteral("ab"));
        editor->EditSuche->setCursorPosition(1);
        palette->ComboBox1->setCurrentIndex(0);
        palette->Panel1->findChild<QToolButton*>(QStringLiteral("SpeedButton33"))->click();
        QCOMPARE(editor->EditSuche->text(), QStringLiteral("a!b"));
    }

    // Each button's formatting reaches the stored RTF and comes back from it.
    void toolBarFormattingIsStored_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("presses");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QColor>("colour"); // the font dialog answers Courier New, 14 points, in this colour
        QTest::newRow("bold") << "BtFett" << 1 << "bold" << QColor();
        // A second press turns bold off again.
        QTest::newRow("bold twice") << "BtFett" << 2 << "plain" << QColor();
        QTest::newRow("italic") << "BtKursiv" << 1 << "italic" << QColor();
        QTest::newRow("underline") << "BtUnterstreichen" << 1 << "underline" << QColor();
        QTest::newRow("font") << "BtSchrift" << 1 << "Courier New 14 #000000" << QColor(Qt::black);
        QTest::newRow("font and colour") << "BtSchrift" << 1 << "Courier New 14 #c00000" << QColor(0xc0, 0, 0);
        QTest::newRow("centred") << "BtAlCenter" << 1 << "centre" << QColor();
        QTest::newRow("right") << "BtAlignRt" << 1 << "right" << QColor();
    }
    void toolBarFormattingIsStored()
    {
        QFETCH(QString, button);
        QFETCH(int, presses);
        QFETCH(QString, expected);
        QFETCH(QColor, colour);
        open();
        // Page 1 shows the abstract and its tool bar. Every action other than a separator must be
        // enabled and have a tooltip.
        editor->JvNavigationPane1->setCurrentIndex(1);
        for (QAction* action : editor->ToolBar1->actions())
            QVERIFY(action->isSeparator() || (action->isEnabled() && !action->toolTip().isEmpty()));
        focus(editor->RichEdit1);
        editor->RichEdit1->setPlainText(QStringLiteral("one two"));
        QTextCursor selection = editor->RichEdit1->textCursor();
        // Selects "two", characters 4 to 7.
        selection.setPosition(4);
        selection.setPosition(7, QTextCursor::KeepAnchor);
        editor->RichEdit1->setTextCursor(selection);
        // The scripted font dialog answers once with this font and colour.
        scripted->fonts = {FontChoice{QFont(QStringLiteral("Courier New"), 14), colour}};
        for (int i = 0; i < presses; ++i)
            triggerTool(button.toLatin1().constData());
        // Moving focus to another field stores the abstract into the record.
        focus(editor->DBEdit13);
        QTextEdit reader;
        // Reading back through StringToRichText checks what was stored, not the live editor.
        QTextDocument* stored = storedAbstract(reader);
        QCOMPARE(stored->toPlainText(), QStringLiteral("one two"));
        QTextCursor two(stored);
        // Position 6 lies inside "two"; charFormat gives the format of the character before it,
        // the "w".
        two.setPosition(6);
        const QTextCharFormat format = two.charFormat();
        // The first test that matches names the result, so a row's expected name must be the first
        // one its format meets. Alignment is read from the first block.
        QString found = QStringLiteral("plain");
        if (format.fontWeight() >= QFont::Bold)
            found = QStringLiteral("bold");
        else if (format.fontItalic())
            found = QStringLiteral("italic");
        else if (format.fontUnderline())
            found = QStringLiteral("underline");
        else if (format.fontFamilies().toStringList().value(0) == QLatin1String("Courier New"))
            found = QStringLiteral("Courier New %1 %2").arg(qRound(format.fontPointSize())).arg(format.foreground().color().name());
        else if (stored->firstBlock().blockFormat().alignment() & Qt::AlignHCenter)
            found = QStringLiteral("centre");
        else if (stored->firstBlock().blockFormat().alignment() & Qt::AlignRight)
            found = QStringLiteral("right");
        QCOMPARE(found, expected);
    }

    void pasteRendersMarkupOrInsertsText()
    {
        open();
        editor->JvNavigationPane1->setCurrentIndex(1);
        focus(editor->RichEdit1);
        editor->RichEdit1->setPlainText(QStringLiteral("ab"));
        QTextCursor caret = editor->RichEdit1->textCursor();
        caret.setPosition(1);
        editor->RichEdit1->setTextCursor(caret);
        // Plain clipboard text goes in at the caret: a|b becomes aXYb.
        scripted->clipboardText = QStringLiteral("XY");
        triggerTool("BtPaste");
        QCOMPARE(editor->RichEdit1->toPlainText(), QStringLiteral("aXYb"));
        // Text with markup replaces the whole content with its rendering, so "<B>Bold</B> end"
        // leaves "Bold end" with the first fragment bold.
        scripted->clipboardText = QStringLiteral("<B>Bold</B> end");
        triggerTool("BtPaste");
        QCOMPARE(editor->RichEdit1->toPlainText(), QStringLiteral("Bold end"));
        QVERIFY(editor->RichEdit1->document()->firstBlock().begin().fragment().charFormat().fontWeight() >= QFont::Bold);
    }

    // The value lists' fields complete; others do not; a value typed into a record left behind joins its list.
    void completionFromTheValueLists()
    {
        // List 2 feeds the Verlag edit.
        module->ValueLists[2] = {QStringLiteral("Springer"), QStringLiteral("addison"), QStringLiteral("Spektrum")};
        table->first();
        table->edit();
        // A book shows a Verlag field, which an article's panel does not.
        table->setText(Field::Typ, QStringLiteral("book"));
        table->post();
        open();
        TDBEdit* publisher = panelEdit(QStringLiteral("Verlag"));
        QVERIFY(publisher);
        focus(publisher);
        QCOMPARE(publisher->completer(), editor->JvLookupAutoComplete1);
        auto* model = qobject_cast<QStringListModel*>(editor->JvLookupAutoComplete1->model());
        // Sorted without regard to case, so addison comes before Spektrum.
        QCOMPARE(model->stringList(), QStringList({"addison", "Spektrum", "Springer"}));
        editor->JvLookupAutoComplete1->setCompletionPrefix(QStringLiteral("sp"));
        // The prefix sp matches Spektrum and Springer whatever their case.
        QCOMPARE(editor->JvLookupAutoComplete1->completionCount(), 2);
        TDBEdit* pages = panelEdit(QStringLiteral("Seiten"));
        focus(pages);
        QVERIFY(!pages->completer());
        // Values added to the list are put in place; a list made anew is sorted anew.
        module->ValueLists[2] << QStringLiteral("beck") << QStringLiteral("Zed") << QStringLiteral("ABC");
        // On focus again the appended values are merged into their sorted places.
        focus(publisher);
        QCOMPARE(model->stringList(), QStringList({"ABC", "addison", "beck", "Spektrum", "Springer", "Zed"}));
        focus(pages);
        // The list is replaced while focus is elsewhere; on refocus the model holds only the new
        // list, sorted.
        module->ValueLists[2] = {QStringLiteral("Vieweg"), QStringLiteral("Hanser")};
        focus(publisher);
        QCOMPARE(model->stringList(), QStringList({"Hanser", "Vieweg"}));
        QTest::keyClicks(publisher, QStringLiteral("Teubner"));
        // Typing Teubner and moving to the next record adds it to list 2.
        editor->DBNavigator1->BtnClick(NavigateBtn::nbNext);
        QVERIFY(module->ValueLists[2].contains(QStringLiteral("Teubner")));
    }

    void optionalFieldsPage()
    {
        open();
        table->setRecNo(2);
        // A cancelled prompt, Autor and Signatur give one message 195 and a single new field, so
        // the table grows from 45 to 46 fields.
        scripted->inputs = {std::nullopt, QStringLiteral("Autor"), QStringLiteral("Signatur")};
        for (int i = 0; i < 3; ++i)
            editor->JvTransparentButton1->click();
        QCOMPARE(scripted->messages(), QStringList{CatalogText(195)});
        QCOMPARE(table->fieldCount(), 46);
        QCOMPARE(table->recNo(), 2);
        // The new field is saved in the settings as OptFeld0 with a count of 1.
        QCOMPARE(SettingsFile().readInteger(QStringLiteral("OptFelder"), QStringLiteral("AnzOptFelder"), 0), 1);
        QCOMPARE(SettingsFile().readString(QStringLiteral("OptFelder"), QStringLiteral("OptFeld0")), QStringLiteral("Signatur"));
        QCOMPARE(editor->Panel_Optional->findChild<QLabel*>(QStringLiteral("NLabel0"))->text(), QStringLiteral("Signatur"));
        auto* value = editor->Panel_Optional->findChild<TDBEdit*>(QStringLiteral("NEdit0"));
        QCOMPARE(value->dataField(), QStringLiteral("Signatur"));
        // Its name also joins BibFieldNames, in upper case.
        QCOMPARE(module->BibFieldNames.last(), QStringLiteral("SIGNATUR"));
        // Page 3 holds the optional fields.
        editor->JvNavigationPane1->setCurrentIndex(3);
        focus(value);
        QTest::keyClicks(value, QStringLiteral("B 12"));
        // Both clicks ask with message 194. No keeps the field and the typed B 12; Yes removes it.
        scripted->answers = {Answer::No, Answer::Yes};
        editor->JvTransparentButton2->click();
        QCOMPARE(table->fieldCount(), 46);
        QCOMPARE(table->text(FirstOptionalField), QStringLiteral("B 12"));
        editor->JvTransparentButton2->click();
        QCOMPARE(scripted->messages().mid(1), QStringList(2, CatalogText(194).arg(1)));
        QCOMPARE(table->fieldCount(), 45);
        QCOMPARE(SettingsFile().readInteger(QStringLiteral("OptFelder"), QStringLiteral("AnzOptFelder"), -1), 0);
        // The field's controls are deleted later, so posted deletions must run before NLabel0 is
        // gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!editor->Panel_Optional->findChild<QLabel*>(QStringLiteral("NLabel0")));
        // Removing the field leaves the table on the same record.
        QCOMPARE(table->recNo(), 2);
    }
};

QTEST_MAIN(EditorToolsTest)
#include "tst_editortools.moc"
