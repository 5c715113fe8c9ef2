// Tests of the record editor's aids: TeX and LyX hand-off, the search box, the special characters palette, the
// abstract's tool bar, completion and the optional fields page.
#include "biblio/RichTextEdit.h"
#include "dbctrls/DbEdit.h"
#include "dbctrls/DbMemo.h"
#include "dbctrls/DbNavigator.h"
#include "editor/RecordEditor.h"
#include "editor/SpecialCharacters.h"
#include "lookup/Covers.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/ProcessValues.h"
#include "platform/ScriptedDialogs.h"
#include "platform/Settings.h"
#include "store/Catalog.h"
#include "store/DataModule.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>

// Qt Test fixture for the record editor's tools. init builds a fresh data module with three
// records for every test, each test opens its own editor, and cleanup tears everything down again.
class RecordEditorToolsTest : public QObject {
    Q_OBJECT

    QTemporaryDir home;
    std::unique_ptr<DataModule> module;
    std::unique_ptr<ScriptedServices> scripted;
    std::unique_ptr<RecordEditor> editor;
    // Bookmark handed to each new editor when open() creates it.
    Bookmark returnPoint = 0;
    Table* table = nullptr;

    // Typ is set to "article" before the given pairs are applied, so a pair for Field::Typ would
    // override it; post() stores the record at once.
    void addRecord(const QList<std::pair<int, QString>>& values)
    {
        table->append();
        table->setText(Field::Typ, QStringLiteral("article"));
        for (const auto& [field, value] : values)
            table->setText(field, value);
        table->post();
    }

    // A caption as a button shows it: "&&" is an ampersand, a single "&" marks the next letter and is not shown.
    static QString ShownText(const QString& caption)
    {
        QString shown;
        // Example: "R&&D" gives "R&D" and "&File" gives "File"; a lone "&" at the very end is
        // dropped.
        for (qsizetype i = 0; i < caption.size(); ++i)
            if (caption[i] != QLatin1Char('&'))
                shown += caption[i];
            else if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&'))
                shown += caption[++i];
        return shown;
    }

    // Rewinds to the first record (Mueller2004) before the editor is built, so every test starts
    // there; the active-window wait makes key and focus checks reliable.
    void open()
    {
        table->first();
        editor = std::make_unique<RecordEditor>(*module, returnPoint);
        editor->show();
        QVERIFY(QTest::qWaitForWindowActive(editor.get()));
    }

    // Only direct children of the field panel that are currently visible are matched, so an edit
    // hidden on the panel is never returned; nullptr when none fits.
    DbEdit* panelEdit(const QString& field) const
    {
        for (auto* edit : editor->fieldPanel->findChildren<DbEdit*>(QString(), Qt::FindDirectChildrenOnly))
            if (edit->dataField() == field && edit->isVisible())
                return edit;
        return nullptr;
    }

    // processEvents lets the focus change and its handlers run before the test continues.
    void focus(QWidget* widget)
    {
        widget->setFocus();
        QApplication::processEvents();
    }

    // The action is looked up by its object name, as the data rows of toolBarFormattingIsStored
    // give it.
    void triggerTool(const char* name)
    {
        editor->abstractToolBar->findChild<QAction*>(QString::fromLatin1(name))->trigger();
    }

    // The abstract as stored, read back into a fresh editor.
    QTextDocument* storedAbstract(QTextEdit& reader) const
    {
        // The returned document belongs to the caller's reader, so the reader must outlive every
        // use of it.
        StringToRichText(table->text(Field::Abstrakt), &reader);
        return reader.document();
    }

private slots:
    // Points QUORVEL_HOME and DataFolder at the temporary folder; DataFolder keeps a trailing
    // slash because CoverFilePath is given it as a folder.
    void initTestCase()
    {
        qputenv("QUORVEL_HOME", home.path().toUtf8());
        DataFolder = home.path() + QLatin1Char('/');
    }

    // Resets the globals each test depends on and rebuilds the table. The three records come in
    // this order: Mueller2004 with an author containing ü, Nash2001 with the short title "Games",
    // and Orr1999 with both an abstract and an annotation.
    void init()
    {
        ReopenSettingsFile();
        LanguageOffset = 1000;
        LargeScreen = false;
        PendingRecordNumber = 0;
        scripted = std::make_unique<ScriptedServices>();
        module = std::make_unique<DataModule>();
        TheDataModule = module.get();
        table = &module->table;
        DataModule::createSchema(*table);
        DataModule::definePrimaryIndex(*table);
        module->refreshBibFieldNames();
        addRecord({{Field::Kuerzel, QStringLiteral("Mueller2004")}, {Field::Autor, QStringLiteral("M\u00fcller, M.")}});
        addRecord({{Field::Kuerzel, QStringLiteral("Nash2001")}, {Field::Kurztitel, QStringLiteral("Games")}});
        addRecord({{Field::Kuerzel, QStringLiteral("Orr1999")},
                   {Field::Abstrakt, QStringLiteral("Of ships and the sea")},
                   {Field::Anmerkung, QStringLiteral("Lent to the Harbour library")}});
    }

    // The editor goes first because it was built on *module, and the scripted services go before
    // the module as well.
    void cleanup()
    {
        editor.reset();
        scripted.reset();
        module.reset();
    }

    // On the first record the cite button produces \cite with that record's key, captured by the
    // scripted clipboard.
    void citeButtonPutsTheCommandOnTheClipboard()
    {
        open();
        QVERIFY(editor->clipboardButton->isEnabled());
        editor->clipboardButton->click();
        QCOMPARE(scripted->clipboardText, QStringLiteral("\\cite{Mueller2004}"));
    }

    void lyxButtonWithoutLyXSaysSo()
    {
        // The LyX pipe is set to a path in the temporary folder that is never created, so the
        // button stays enabled but can only report catalog message 23.
        SettingsFile().writeString(QStringLiteral("Default"), QStringLiteral("LyXPipe"),
                                   home.filePath(QStringLiteral("none.in")));
        open();
        QVERIFY(editor->lyxButton->isEnabled());
        editor->lyxButton->click();
        QCOMPARE(scripted->messages(), QStringList{CatalogText(23)});
    }
    void ctrlFGoesToTheSearchBox()
    {
        open();
        // The shortcut is sent from the year edit, so it must work from a field other than the
        // search box.
        QTest::keyClick(editor->yearEdit, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), editor->searchEdit);
    }

    // The hit's page is shown; in the abstract and the annotation the found text is selected.
    void hitShowsItsPageAndSelection_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("wholeWords");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("selected");
        QTest::newRow("short title") << "games" << true << "Nash2001" << 2 << "";
        QTest::newRow("abstract, whole word") << "sea" << true << "Orr1999" << 1 << "sea";
        QTest::newRow("annotation, any case") << "harbour" << false << "Orr1999" << 0 << "Harbour";
    }
    // After each hit the record counter must read "recNo/3", matching the record the table moved
    // to.
    void hitShowsItsPageAndSelection()
    {
        QFETCH(QString, text);
        QFETCH(bool, wholeWords);
        QFETCH(QString, key);
        QFETCH(int, page);
        QFETCH(QString, selected);
        open();
        editor->wholeWordsBox->setChecked(wholeWords);
        editor->searchEdit->setText(text);
        editor->findButton->click();
        QCOMPARE(table->text(Field::Kuerzel), key);
        QCOMPARE(editor->pages->currentIndex(), page);
        QCOMPARE(editor->recordCounter->text(), QStringLiteral("%1/3").arg(table->recNo()));
        // Page 1 holds the abstract editor, so its selection is checked there. Other pages are
        // checked against the annotation memo only when a selection is expected.
        if (page == 1)
            QCOMPARE(editor->abstractEdit->textCursor().selectedText(), selected);
        else if (!selected.isEmpty())
            QCOMPARE(editor->annotationMemo->textCursor().selectedText(), selected);
        QVERIFY(scripted->messages().isEmpty());
    }

    // The search starts from record 2. A miss shows messages 580 and 43 and leaves the record
    // alone. The later hit moves to Orr1999 at 3, and the return button goes back to 2, where the
    // search began.
    void notFoundStaysAndBackReturns()
    {
        open();
        table->setRecNo(2);
        editor->searchEdit->setText(QStringLiteral("nowhere"));
        scripted->answers = {Answer::Yes};
        editor->findButton->click();
        QCOMPARE(scripted->messages(), QStringList({CatalogText(580), CatalogText(43)}));
        QCOMPARE(table->recNo(), 2);
        editor->searchEdit->setText(QStringLiteral("Orr"));
        editor->findButton->click();
        QCOMPARE(table->recNo(), 3);
        editor->returnButton->click();
        QCOMPARE(table->recNo(), 2);
    }

    void emptySearchText()
    {
        open();
        // With no text, a click only moves the focus into the search box and shows nothing.
        // Message 42 appears only on Return.
        editor->findButton->click();
        QCOMPARE(QApplication::focusWidget(), editor->searchEdit);
        QTest::keyClick(editor->searchEdit, Qt::Key_Return);
        QCOMPARE(scripted->messages(), QStringList{CatalogText(42)});
    }
    void f2TogglesThePaletteAndItsRanges()
    {
        open();
        // F2 is sent from the year edit, so the palette opens from any field.
        QTest::keyClick(editor->yearEdit, Qt::Key_F2);
        SpecialCharacterPalette* palette = editor->specialCharacters();
        QVERIFY(palette && palette->isVisible());
        QCOMPARE(palette->windowTitle(), CatalogText(81));
        // Range 0 has buttons SpeedButton33 to SpeedButton128, 96 in all. Button 128 has index 95,
        // which gives row 95 / 7 = 13 and column 95 % 7 = 4; at 23 by 22 pixels per button that is
        // x = 92, y = 286.
        QCOMPARE(palette->buttonPanel->findChildren<QToolButton*>().size(), 96);
        // 14 rows of 7, the last row with 5.
        QCOMPARE(palette->buttonPanel->findChild<QToolButton*>(QStringLiteral("SpeedButton128"))->geometry(),
                 QRect(4 * 23, 13 * 22, 23, 22));
        // Range 1 holds 95 buttons. Each button is still named by its character code, so 233 shows
        // é.
        palette->rangeBox->setCurrentIndex(1);
        QCOMPARE(palette->buttonPanel->findChildren<QToolButton*>().size(), 95);
        QCOMPARE(palette->buttonPanel->findChild<QToolButton*>(QStringLiteral("SpeedButton233"))->text(),
                 QStringLiteral("\u00e9"));
        // The palette must be wide enough for its whole title plus the title bar's buttons.
        QVERIFY(palette->width()
                >= palette->fontMetrics().horizontalAdvance(palette->windowTitle()) + TitleBarButtonsWidth);
        // A second F2 closes the palette, and specialCharacters() then returns null.
        QTest::keyClick(editor->yearEdit, Qt::Key_F2);
        QVERIFY(!editor->specialCharacters());
    }

    // A button shows the character it types, the ampersand too, which a button would take as an access key.
    void paletteButtonsShowTheirCharacters()
    {
        open();
        editor->showSpecialCharacters();
        SpecialCharacterPalette* palette = editor->specialCharacters();
        for (int range : {0, 1}) {
            palette->rangeBox->setCurrentIndex(range);
            for (QToolButton* button : palette->buttonPanel->findChildren<QToolButton*>()) {
                if (!button->isEnabled())
                    continue;
                // "SpeedButton" is 11 characters long, so mid(11) leaves the decimal code; for
                // example, SpeedButton33 must show "!". Disabled buttons are skipped.
                const QString typed = QChar(char16_t(button->objectName().mid(11).toInt()));
                QCOMPARE(ShownText(button->text()), typed);
            }
        }
    }

    // The character goes in at the caret of the field last typed in and is stored with the record.
    void paletteTypesAtTheCaret()
    {
        open();
        DbEdit* author = panelEdit(QStringLiteral("Autor"));
        QVERIFY(author);
        focus(author);
        // The caret sits after the "M" of "Müller, M.", so é lands at position 1.
        author->setCursorPosition(1);
        editor->showSpecialCharacters();
        SpecialCharacterPalette* palette = editor->specialCharacters();
        palette->rangeBox->setCurrentIndex(1);
        palette->buttonPanel->findChild<QToolButton*>(QStringLiteral("SpeedButton233"))->click();
        // The value is read straight from the table at the current bookmark, and isEditing() must
        // be false, so the palette's typing is already posted.
        QCOMPARE(table->valueAt(table->bookmark(), Field::Autor), QStringLiteral("M\u00e9\u00fcller, M."));
        QVERIFY(!table->isEditing());
        QCOMPARE(palette->lastCharacter, QStringLiteral("\u00e9"));

        // The search box is not a data field, yet it takes the character at its own caret: code 33
        // goes between "a" and "b".
        focus(editor->searchEdit);
        editor->searchEdit->setText(QStringLiteral("ab"));
        editor->searchEdit->setCursorPosition(1);
        palette->rangeBox->setCurrentIndex(0);
        palette->buttonPanel->findChild<QToolButton*>(QStringLiteral("SpeedButton33"))->click();
        QCOMPARE(editor->searchEdit->text(), QStringLiteral("a!b"));
    }

    // Arrows choose a character, Enter types it into the field last typed in and keeps the palette for the next,
    // Escape goes back to the field; a click types and gives the field its focus back at once.
    void paletteByKeyboard()
    {
        open();
        DbEdit* author = panelEdit(QStringLiteral("Autor"));
        focus(author);
        author->setCursorPosition(1);
        // Here F2 is pressed in the author edit itself. The palette window then takes the focus on
        // its first button, SpeedButton33.
        QTest::keyClick(author, Qt::Key_F2);
        SpecialCharacterPalette* palette = editor->specialCharacters();
        QTRY_COMPARE(QApplication::activeWindow(), palette);
        // Reads the focus widget's name at each call, because every key below moves the focus.
        const auto focusedName = [] { return QApplication::focusWidget()->objectName(); };
        QCOMPARE(focusedName(), QStringLiteral("SpeedButton33"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        // Right adds 1 and Down adds a row of 7, so 33 + 1 + 7 = 41.
        QCOMPARE(focusedName(), QStringLiteral("SpeedButton41"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Enter types character 41 at caret 1 of the author, yet the focus stays on the same
        // button, ready for the next character.
        QCOMPARE(table->valueAt(table->bookmark(), Field::Autor), QStringLiteral("M)\u00fcller, M."));
        QCOMPARE(focusedName(), QStringLiteral("SpeedButton41"));
        // Escape hands the focus back to the author edit, and the editor window is still shown.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_COMPARE(QApplication::focusWidget(), author);
        QVERIFY(editor->isVisible());

        palette->focusCharacters();
        QTRY_COMPARE(QApplication::activeWindow(), palette);
        // A real mouse click on button 35 types "#" and, unlike Enter, gives the focus back to the
        // author at once.
        QTest::mouseClick(palette->buttonPanel->findChild<QToolButton*>(QStringLiteral("SpeedButton35")),
                          Qt::LeftButton);
        QTRY_COMPARE(QApplication::focusWidget(), author);
        QVERIFY(author->text().contains(QLatin1Char('#')));
    }

    // Tab goes on to the next control from the annotation and the abstract; Ctrl+Tab types the tab character.
    void tabLeavesTheMultiLineBoxes_data()
    {
        QTest::addColumn<QString>("box");
        QTest::newRow("annotation") << "annotationMemo";
        QTest::newRow("abstract") << "abstractEdit";
    }
    void tabLeavesTheMultiLineBoxes()
    {
        QFETCH(QString, box);
        open();
        // The box is found by object name, and its parent is made the current page so it can take
        // the focus.
        auto* edit = editor->findChild<QAbstractScrollArea*>(box);
        editor->pages->setCurrentWidget(edit->parentWidget());
        focus(edit);
        // Reads the text from a QPlainTextEdit or a QTextEdit, whichever the box turns out to be.
        const auto text = [edit] {
            if (auto* plain = qobject_cast<QPlainTextEdit*>(edit))
                return plain->toPlainText();
            return static_cast<QTextEdit*>(edit)->toPlainText();
        };
        const QString before = text();
        QTest::keyClick(edit, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != edit);
        QCOMPARE(text(), before);
        focus(edit);
        QTest::keyClick(edit, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), edit);
        // The first record has no tab in either box, so exactly one tab means Ctrl+Tab typed it.
        QCOMPARE(text().count(QLatin1Char('\t')), 1);
    }

    // The abstract answers the usual keys for bold, italic and underline, and its tool bar is reached by Tab.
    void abstractToolBarByKeyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Ctrl+B") << int(Qt::Key_B) << "bold";
        QTest::newRow("Ctrl+I") << int(Qt::Key_I) << "italic";
        QTest::newRow("Ctrl+U") << int(Qt::Key_U) << "underline";
    }
    void abstractToolBarByKeyboard()
    {
        QFETCH(int, key);
        QFETCH(QString, expected);
        open();
        editor->pages->setCurrentWidget(editor->abstractPage);
        focus(editor->abstractEdit);
        QTest::keyClicks(editor->abstractEdit, QStringLiteral("Sea"));
        editor->abstractEdit->selectAll();
        // All of "Sea" is selected, so the shortcut applies to the whole text and the current
        // format shows the result.
        QTest::keyClick(editor->abstractEdit, Qt::Key(key), Qt::ControlModifier);
        const QTextCharFormat format = editor->abstractEdit->currentCharFormat();
        // Checks run in the order bold, italic, underline, and the first match wins; "plain" means
        // none applied.
        const QString shown = format.fontWeight() >= QFont::Bold ? QStringLiteral("bold")
                              : format.fontItalic()              ? QStringLiteral("italic")
                              : format.fontUnderline()           ? QStringLiteral("underline")
                                                                 : QStringLiteral("plain");
        QCOMPARE(shown, expected);
        // Tabs onward at most 20 times. The test passes only if some control inside the tool bar
        // gets the focus along the way.
        for (int presses = 0; presses < 20 && !editor->abstractToolBar->isAncestorOf(QApplication::focusWidget());
             ++presses)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(editor->abstractToolBar->isAncestorOf(QApplication::focusWidget()));
    }

    // Alt+Home and Alt+End reach the first and the last record; a page switched to by keys takes the focus.
    void recordAndPageKeys()
    {
        open();
        // With three records, Alt+End must reach recNo 3 and Alt+Home recNo 1.
        QTest::keyClick(editor->yearEdit, Qt::Key_End, Qt::AltModifier);
        QCOMPARE(table->recNo(), table->recordCount());
        QTest::keyClick(editor->yearEdit, Qt::Key_Home, Qt::AltModifier);
        QCOMPARE(table->recNo(), 1);
        // The tool tip of the navigator's First button must name the Home key.
        QVERIFY(editor->navigator->button(NavigatorButton::First)->toolTip().contains(QStringLiteral("Home")));
        // Alt+Up switches the page, and the focus must land inside the newly shown page.
        QTest::keyClick(editor->yearEdit, Qt::Key_Up, Qt::AltModifier);
        QVERIFY(editor->pages->currentWidget()->isAncestorOf(QApplication::focusWidget()));
    }

    // The cover's button loads a picture as a click on the picture does.
    void coverButtonLoadsAPicture()
    {
        // The EAN is stored on the first record before the editor opens. CoverFilePath then
        // derives the cover's file name from it and DataFolder.
        const QString ean = QStringLiteral("9783161484100");
        table->first();
        table->edit();
        table->setText(Field::EAN, ean);
        table->post();
        const QString picture = home.filePath(QStringLiteral("cover.jpg"));
        // The 30 by 40 image is queued as the scripted file dialog's answer, so the button loads
        // it without a real dialog.
        QImage image(30, 40, QImage::Format_RGB32);
        image.fill(Qt::darkBlue);
        QVERIFY(image.save(picture));
        scripted->files.push_back(picture);
        open();
        editor->pages->setCurrentWidget(editor->morePage);
        QVERIFY(editor->coverButton->isVisible());
        QVERIFY(editor->coverButton->focusPolicy() & Qt::TabFocus);
        // Space on the focusable button must act as a click. The cover file must then exist, and
        // the label is hidden.
        QTest::keyClick(editor->coverButton, Qt::Key_Space);
        QVERIFY(QFile::exists(CoverFilePath(DataFolder, ean)));
        QVERIFY(editor->coverLabel->isHidden());
    }

    // Each button's formatting reaches the stored RTF and comes back from it.
    void toolBarFormattingIsStored_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("presses");
        QTest::addColumn<QString>("expected");
        // Expected values for the font rows read "family points colour", the colour written with
        // QColor::name(), so black becomes #000000.
        QTest::addColumn<QColor>("colour"); // the font dialog answers Courier New, 14 points, in this colour
        QTest::newRow("bold") << "boldAction" << 1 << "bold" << QColor();
        // A second press of bold turns it off again, so the text is stored plain.
        QTest::newRow("bold twice") << "boldAction" << 2 << "plain" << QColor();
        QTest::newRow("italic") << "italicAction" << 1 << "italic" << QColor();
        QTest::newRow("underline") << "underlineAction" << 1 << "underline" << QColor();
        QTest::newRow("font") << "fontAction" << 1 << "Courier New 14 #000000" << QColor(Qt::black);
        QTest::newRow("font and colour") << "fontAction" << 1 << "Courier New 14 #c00000" << QColor(0xc0, 0, 0);
        QTest::newRow("centred") << "alignCenterAction" << 1 << "centre" << QColor();
        QTest::newRow("right") << "alignRightAction" << 1 << "right" << QColor();
    }
    void toolBarFormattingIsStored()
    {
        QFETCH(QString, button);
        QFETCH(int, presses);
        QFETCH(QString, expected);
        QFETCH(QColor, colour);
        open();
        editor->pages->setCurrentIndex(1);
        // Every tool bar entry other than a separator must be enabled and carry a tool tip.
        for (QAction* action : editor->abstractToolBar->actions())
            QVERIFY(action->isSeparator() || (action->isEnabled() && !action->toolTip().isEmpty()));
        focus(editor->abstractEdit);
        editor->abstractEdit->setPlainText(QStringLiteral("one two"));
        QTextCursor selection = editor->abstractEdit->textCursor();
        // Positions 4 to 7 select "two" in "one two".
        selection.setPosition(4);
        selection.setPosition(7, QTextCursor::KeepAnchor);
        editor->abstractEdit->setTextCursor(selection);
        // A single font answer is queued: Courier New at 14 points in the row's colour, used only
        // by the font rows.
        scripted->fonts = {FontChoice{QFont(QStringLiteral("Courier New"), 14), colour}};
        for (int i = 0; i < presses; ++i)
            triggerTool(button.toLatin1().constData());
        // Focus moves to the keywords box before the table's abstract is read, so the check sees
        // what was stored after leaving the editor.
        focus(editor->keywordsEdit);
        QTextEdit reader;
        QTextDocument* stored = storedAbstract(reader);
        QCOMPARE(stored->toPlainText(), QStringLiteral("one two"));
        QTextCursor two(stored);
        // Position 6 lies inside "two", and charFormat() gives the format of the character before
        // it, the "w".
        two.setPosition(6);
        const QTextCharFormat format = two.charFormat();
        QString found = QStringLiteral("plain");
        // Character formats are checked before alignment and the first match wins; the alignment
        // checks read the first block, which holds the whole line.
        if (format.fontWeight() >= QFont::Bold)
            found = QStringLiteral("bold");
        else if (format.fontItalic())
            found = QStringLiteral("italic");
        else if (format.fontUnderline())
            found = QStringLiteral("underline");
        else if (format.fontFamilies().toStringList().value(0) == QLatin1String("Courier New"))
            found = QStringLiteral("Courier New %1 %2")
                        .arg(qRound(format.fontPointSize()))
                        .arg(format.foreground().color().name());
        else if (stored->firstBlock().blockFormat().alignment() & Qt::AlignHCenter)
            found = QStringLiteral("centre");
        else if (stored->firstBlock().blockFormat().alignment() & Qt::AlignRight)
            found = QStringLiteral("right");
        QCOMPARE(found, expected);
    }

    void pasteRendersMarkupOrInsertsText()
    {
        open();
        editor->pages->setCurrentIndex(1);
        focus(editor->abstractEdit);
        editor->abstractEdit->setPlainText(QStringLiteral("ab"));
        QTextCursor caret = editor->abstractEdit->textCursor();
        caret.setPosition(1);
        editor->abstractEdit->setTextCursor(caret);
        scripted->clipboardText = QStringLiteral("XY");
        // Plain clipboard text goes in at caret 1, turning "ab" into "aXYb".
        triggerTool("pasteAction");
        QCOMPARE(editor->abstractEdit->toPlainText(), QStringLiteral("aXYb"));
        // Markup is rendered rather than typed: the whole abstract becomes "Bold end", and its
        // first fragment is bold.
        scripted->clipboardText = QStringLiteral("<B>Bold</B> end");
        triggerTool("pasteAction");
        QCOMPARE(editor->abstractEdit->toPlainText(), QStringLiteral("Bold end"));
        QVERIFY(editor->abstractEdit->document()->firstBlock().begin().fragment().charFormat().fontWeight()
                >= QFont::Bold);
    }

    // The value lists' fields complete; others do not; a value typed into a record left behind joins its list.
    void completionFromTheValueLists()
    {
        // List 2 feeds the publisher field, Verlag. The first record is turned into a book so that
        // its panel shows that field.
        module->valueLists[2] = {QStringLiteral("Springer"), QStringLiteral("addison"), QStringLiteral("Spektrum")};
        table->first();
        table->edit();
        table->setText(Field::Typ, QStringLiteral("book"));
        table->post();
        open();
        DbEdit* publisher = panelEdit(QStringLiteral("Verlag"));
        QVERIFY(publisher);
        focus(publisher);
        QCOMPARE(publisher->completer(), editor->completer);
        auto* model = qobject_cast<QStringListModel*>(editor->completer->model());
        // The shared completer's list is sorted without regard to case, so "addison" comes before
        // "Spektrum".
        QCOMPARE(model->stringList(), QStringList({"addison", "Spektrum", "Springer"}));
        editor->completer->setCompletionPrefix(QStringLiteral("sp"));
        // The prefix "sp", matched without regard to case, finds Spektrum and Springer.
        QCOMPARE(editor->completer->completionCount(), 2);
        DbEdit* pages = panelEdit(QStringLiteral("Seiten"));
        focus(pages);
        // Seiten has no value list, so it gets no completer at all.
        QVERIFY(!pages->completer());
        // Values added to the list are put in place; a list made anew is sorted anew.
        module->valueLists[2] << QStringLiteral("beck") << QStringLiteral("Zed") << QStringLiteral("ABC");
        focus(publisher);
        QCOMPARE(model->stringList(), QStringList({"ABC", "addison", "beck", "Spektrum", "Springer", "Zed"}));
        // Focus leaves the publisher edit before the list is replaced, so returning to it rebuilds
        // the model from the new list.
        focus(pages);
        module->valueLists[2] = {QStringLiteral("Vieweg"), QStringLiteral("Hanser")};
        focus(publisher);
        QCOMPARE(model->stringList(), QStringList({"Hanser", "Vieweg"}));
        QTest::keyClicks(publisher, QStringLiteral("Teubner"));
        // Moving to the next record leaves the typed value behind, and it is added to list 2.
        editor->navigator->press(NavigatorButton::Next);
        QVERIFY(module->valueLists[2].contains(QStringLiteral("Teubner")));
    }

    void optionalFieldsPage()
    {
        open();
        table->setRecNo(2);
        // The three clicks are answered in turn: a cancelled input, the existing name "Autor", and
        // "Signatur". Only one message, catalog 195, is shown, and only one field is added.
        scripted->inputs = {std::nullopt, QStringLiteral("Autor"), QStringLiteral("Signatur")};
        for (int i = 0; i < 3; ++i)
            editor->addFieldButton->click();
        QCOMPARE(scripted->messages(), QStringList{CatalogText(195)});
        // 46 fields means the one optional field is in the table; the record stays 2 throughout.
        QCOMPARE(table->fieldCount(), 46);
        QCOMPARE(table->recNo(), 2);
        // The settings file records one optional field, named Signatur, under OptFelder.
        QCOMPARE(SettingsFile().readInteger(QStringLiteral("OptFelder"), QStringLiteral("AnzOptFelder"), 0), 1);
        QCOMPARE(SettingsFile().readString(QStringLiteral("OptFelder"), QStringLiteral("OptFeld0")),
                 QStringLiteral("Signatur"));
        // The label and edit for the new field are named NLabel0 and NEdit0, and the edit is bound
        // to Signatur.
        QCOMPARE(editor->optionalPanel->findChild<QLabel*>(QStringLiteral("NLabel0"))->text(),
                 QStringLiteral("Signatur"));
        auto* value = editor->optionalPanel->findChild<DbEdit*>(QStringLiteral("NEdit0"));
        QCOMPARE(value->dataField(), QStringLiteral("Signatur"));
        // The field names list ends with the new name in capitals.
        QCOMPARE(module->bibFieldNames.last(), QStringLiteral("SIGNATUR"));
        editor->pages->setCurrentIndex(3);
        focus(value);
        QTest::keyClicks(value, QStringLiteral("B 12"));
        // Each remove-all click asks catalog 194 with a count of 1, and the answers are used in
        // turn. After No the field and its typed "B 12" stay; after Yes the table is back to 45
        // fields and the settings count to 0.
        scripted->answers = {Answer::No, Answer::Yes};
        editor->removeAllFieldsButton->click();
        QCOMPARE(table->fieldCount(), 46);
        QCOMPARE(table->text(FirstOptionalField), QStringLiteral("B 12"));
        editor->removeAllFieldsButton->click();
        QCOMPARE(scripted->messages().mid(1), QStringList(2, CatalogText(194).arg(1)));
        QCOMPARE(table->fieldCount(), 45);
        QCOMPARE(SettingsFile().readInteger(QStringLiteral("OptFelder"), QStringLiteral("AnzOptFelder"), -1), 0);
        // Deferred deletions are run so that the removed label is really gone before findChild
        // looks for it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!editor->optionalPanel->findChild<QLabel*>(QStringLiteral("NLabel0")));
        QCOMPARE(table->recNo(), 2);
    }
};

// Creates the application object and runs every private slot as a test.
QTEST_MAIN(RecordEditorToolsTest)
#include "tst_recordeditortools.moc"
