// Tests of the record editor: field panel per entry type, navigation, keys, key rename, selectors, URL, drop,
// abbreviations.
#include "LayoutCases.h"

#include "app/MainWindow.h"
#include "app/Themes.h"
#include "biblio/RecordingWordProcessors.h"
#include "bibtex/AbbreviationsWindow.h"
#include "bibtex/Strings.h"
#include "dbctrls/DbComboBox.h"
#include "dbctrls/DbEdit.h"
#include "dbctrls/DbRadioGroup.h"
#include "editor/FieldLayout.h"
#include "editor/RecordEditor.h"
#include "platform/CodePage.h"
#include "platform/Contrast.h"
#include "platform/Paths.h"
#include "platform/ProcessValues.h"
#include "platform/ScreenRules.h"
#include "platform/ScriptedDialogs.h"
#include "platform/Settings.h"
#include "store/Catalog.h"
#include "store/DataModule.h"

#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>
#include <QUrl>

// Drives a live RecordEditor against a DataModule table that is rebuilt before each test with
// three records: Ames2001 (an article), Brown1999 (a book) and Clark2010 (an article). The tests
// cover the field panel of each entry type, navigation, key entry and rename, the selectors, URL
// opening, drops, abbreviations, fonts and caption fitting. ScriptedServices records messages,
// sounds, opened documents and calls, and hands out queued input answers for the tests to check.
// The helpers open the editor at the first record, find field-panel controls by object name and
// flush deferred deletes before counting or measuring anything.
class RecordEditorTest : public QObject {
    Q_OBJECT

    QTemporaryDir home;
    // Owned per test; cleanup resets it last, after the editor built on it is gone.
    std::unique_ptr<DataModule> module;
    // Collects messages, sounds, input calls and opened documents; inputs is a queue of answers,
    // where nullopt means cancel.
    std::unique_ptr<ScriptedServices> scripted;
    // Rebuilt by every open call; tests that build it themselves replace it the same way.
    std::unique_ptr<RecordEditor> editor;
    // Passed to every RecordEditor; renameKey expects it to be invalid once the old record is
    // removed.
    Bookmark returnPoint = 0;
    // Points into module and is set again in init, because cleanup destroys the table it pointed
    // at.
    Table* table = nullptr;

    // Author and title default to empty, which is how Clark2010 gets no title.
    void addRecord(const QString& key, const QString& type, const QString& author = {}, const QString& title = {})
    {
        table->append();
        table->setText(Field::Kuerzel, key);
        table->setText(Field::Typ, type);
        table->setText(Field::Autor, author);
        table->setText(Field::Titel, title);
        // Posted at once, so the next append starts from Browse state and every seeded record is
        // stored.
        table->post();
    }

    // Moves to the first record before the editor is built, so each test starts there unless
    // PendingRecordNumber names another one (see opensAtThePendingRecord).
    void open()
    {
        table->first();
        editor = std::make_unique<RecordEditor>(*module, returnPoint);
        editor->show();
        // Waits for activation so that later key clicks sent to the window reach it.
        QVERIFY(QTest::qWaitForWindowActive(editor.get()));
    }

    template <typename T = QWidget>
    T* panel(const QString& name) const
    {
        // Only direct children of the field panel are searched; this gives null when no control of
        // that name and type exists.
        return editor->fieldPanel->findChild<T*>(name, Qt::FindDirectChildrenOnly);
    }

    QStringList panelNames() const
    {
        // Widgets of a panel that has been replaced may still wait for deferred deletion; flushing
        // first keeps them out of the count.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QStringList names;
        for (QWidget* child : editor->fieldPanel->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            names << child->objectName();
        // Sorted, so the comparison ignores the order in which the panel created its controls.
        names.sort();
        return names;
    }

    QStringList keys() const
    {
        QStringList result;
        // Gives keys in the table's order, the one allInOrder returns, as the expected lists
        // assume.
        for (Bookmark record : table->allInOrder())
            result << table->valueAt(record, Field::Kuerzel);
        return result;
    }

    // Writes into DataFolder, where the editor looks for strings.qvs; init deletes the file before
    // each test.
    void writeStrings(const QString& text) { WriteTextFile(DataFolder + QStringLiteral("strings.qvs"), text); }

    // Opens the editor as the single-record command does on a screen of that size.
    void openOnScreen(const QSize& screen)
    {
        // The large-screen flag is set from the screen height at 96 dpi before the editor is
        // built, so construction already sees it.
        LargeScreen = IsLargeScreen(screen.height(), 96);
        table->first();
        editor = std::make_unique<RecordEditor>(*module, returnPoint);
        // The screen size is given for both arguments.
        editor->fitToScreen(screen, screen);
        editor->show();
        QVERIFY(QTest::qWaitForWindowActive(editor.get()));
    }

    void showPage(int page)
    {
        editor->pages->setCurrentIndex(page);
        // Flushes the deletion of old panels, then lets layouts and visibility settle before the
        // geometry checks run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    QScrollArea* pageArea(int page) const
    {
        // A page widget sits in a scroll area's viewport, whose parent is the QScrollArea; the
        // cast gives null if the page is not inside one.
        return qobject_cast<QScrollArea*>(editor->pages->widget(page)->parentWidget()->parentWidget());
    }

    // Every caption of the page that is cut off, runs into the control beside it or is set more than two points
    // smaller than the page; shortened with an ellipsis counts as cut off unless allowed (a small screen), and then
    // the whole caption must be the tooltip.
    static QStringList clippedCaptions(QWidget* page, bool shortenedAllowed)
    {
        QStringList faults;
        // Walks every descendant, not only direct children, so captions inside nested boxes are
        // checked too.
        for (QWidget* widget : page->findChildren<QWidget*>()) {
            if (!widget->isVisibleTo(page))
                continue;
            QString text;
            int needed = 0;
            if (auto* label = qobject_cast<QLabel*>(widget)) {
                text = label->text();
                // U+2026 is the ellipsis character; a shortened caption passes only on a small
                // screen and only if it carries a tooltip.
                if (text.endsWith(QChar(0x2026)) && (!shortenedAllowed || label->toolTip().isEmpty()))
                    faults << text + QStringLiteral(": shortened");
                // Wrapped labels are checked by height instead: the height they need for their
                // width must fit the height they have.
                if (label->wordWrap() && label->heightForWidth(label->width()) > label->height())
                    faults << text + QStringLiteral(": too tall");
                // A needed width of 0 skips the width check for wrapped labels, because they can
                // always wrap to fit.
                needed = label->wordWrap() ? 0 : label->sizeHint().width();
                const double points = QFontInfo(label->font()).pointSizeF();
                // Example: on a 9 pt page, a 6.5 pt label is reported and a 7 pt label passes.
                if (points < QFontInfo(page->font()).pointSizeF() - 2)
                    faults << text + QStringLiteral(": shrunk to %1 pt").arg(points);
            } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
                auto* tool = qobject_cast<QToolButton*>(button);
                // Icon-only tool buttons show no caption, so they are skipped.
                if (tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
                    continue;
                text = button->text();
                needed = button->sizeHint().width();
            }
            if (text.isEmpty())
                continue;
            // Reports the caption as cut off when the width its size hint asks for is more than
            // the widget has.
            if (needed > widget->width())
                faults << QStringLiteral("%1: %2 wide in %3").arg(text).arg(needed).arg(widget->width());
            if (!widget->parentWidget()->rect().contains(widget->geometry()))
                faults << text + QStringLiteral(": outside its box");
            const int shown = std::min(needed, widget->width());
            auto* label = qobject_cast<QLabel*>(widget);
            // Right-aligned labels draw their text against the right edge, so the text box starts
            // there; left-aligned text starts at x.
            const int left =
                label && (label->alignment() & Qt::AlignRight) ? widget->x() + widget->width() - shown : widget->x();
            // Example: a right-aligned label at x 10, 100 wide, needing 60, gives a caption box
            // from x 50 that is 62 wide, with 2 px of margin.
            const QRect caption(left, widget->y(), shown + 2, widget->height());
            // Only siblings under the same parent are compared, because all of their geometries
            // use that parent's coordinates.
            for (QWidget* sibling : widget->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (sibling != widget && sibling->isVisibleTo(page) && caption.intersects(sibling->geometry()))
                    faults << text + QStringLiteral(" touches ") + sibling->objectName();
        }
        return faults;
    }

private slots:
    void initTestCase()
    {
        // Settings and data files go to the temporary home, so no test touches a real user folder.
        qputenv("QUORVEL_HOME", home.path().toUtf8());
        // Has a trailing slash, because file names are appended to it directly.
        DataFolder = home.path() + QLatin1Char('/');
    }

    void init()
    {
        // Starts each test from a freshly read settings file.
        ReopenSettingsFile();
        // Offset 1000 is English, as the language rows below show; tests switch it before opening
        // the editor.
        LanguageOffset = 1000;
        LargeScreen = false;
        // 0 means no pending record, so open leaves the table on the first record.
        PendingRecordNumber = 0;
        // Removes any strings file an earlier test wrote; f4WithoutTheFileSaysSo depends on the
        // file being absent.
        QFile::remove(DataFolder + QStringLiteral("strings.qvs"));
        scripted = std::make_unique<ScriptedServices>();
        module = std::make_unique<DataModule>();
        // The global module pointer is set before the editor or any other code can look it up.
        TheDataModule = module.get();
        table = &module->table;
        // Schema, primary index and field names are set up before any record is appended.
        DataModule::createSchema(*table);
        DataModule::definePrimaryIndex(*table);
        module->refreshBibFieldNames();
        // The seeded records that most tests rely on: record 2 is the only book, and Clark2010 has
        // no title.
        addRecord(QStringLiteral("Ames2001"), QStringLiteral("article"), QStringLiteral("Ames, A."),
                  QStringLiteral("On tests"));
        addRecord(QStringLiteral("Brown1999"), QStringLiteral("book"), QStringLiteral("Brown, B."),
                  QStringLiteral("A book"));
        addRecord(QStringLiteral("Clark2010"), QStringLiteral("article"), QStringLiteral("Clark, C."));
    }

    void cleanup()
    {
        // The editor goes first, then the services and the module it uses.
        editor.reset();
        scripted.reset();
        module.reset();
    }

    // Without a cover, the caption over the placeholder picture reads whole, on a plain ground, in every theme.
    void coverCaptionReadsWhole_data()
    {
        QTest::addColumn<int>("theme");
        QTest::addColumn<int>("language");
        // Three themes times four language offsets give twelve rows.
        for (int theme : {int(Theme::Silver), int(Theme::Blue), int(Theme::Dark)})
            for (int language : {0, 1000, 2000, 3000})
                QTest::addRow("%s, %d", qPrintable(ThemeNames()[theme]), language) << theme << language;
    }
    void coverCaptionReadsWhole()
    {
        QFETCH(int, theme);
        QFETCH(int, language);
        ApplyTheme(Theme(theme));
        LanguageOffset = language;
        open();
        editor->pages->setCurrentWidget(editor->morePage);
        QLabel* caption = editor->coverLabel;
        // The caption may be laid out only after the page becomes current, so the check retries
        // until it is visible.
        QTRY_VERIFY(caption->isVisible());
        // Wrapped text must get the full height it needs for its width.
        QVERIFY(caption->height() >= caption->heightForWidth(caption->width()));
        QVERIFY(editor->coverImage->contentsRect().contains(caption->geometry()));
        // Crops the grabbed cover picture to the caption's own area.
        const QImage shown = editor->coverImage->grab().toImage().copy(caption->geometry());
        QHash<QRgb, int> counts;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                ++counts[shown.pixel(x, y)];
        // max_element compares the counts, and key() gives the colour that fills most of the
        // caption area, taken as its background.
        const QRgb ground = std::max_element(counts.cbegin(), counts.cend()).key();
        const double contrast = ContrastRatio(caption->palette().color(caption->foregroundRole()), QColor(ground));
        // The style, style sheet and palette are reset before the check, because a failing
        // QVERIFY2 returns at once and would leave the theme applied for the tests that follow.
        QApplication::setStyle(QStringLiteral("Fusion"));
        qApp->setStyleSheet({});
        QApplication::setPalette(QApplication::style()->standardPalette());
        QVERIFY2(contrast >= ReadableContrast, qPrintable(QString::number(contrast)));
    }

    void layoutOfEveryEntryType_data()
    {
        AddLayoutColumns();
        AddLayoutRows();
    }

    void layoutOfEveryEntryType()
    {
        QFETCH(QString, typ);
        QFETCH(QString, rows);
        QFETCH(int, monthRow);
        QFETCH(QString, lookups);
        QFETCH(bool, large);
        // Set before open, because the panel geometry depends on it.
        LargeScreen = large;
        table->first();
        // The first record gets the row's type and is posted, so the editor opens on it.
        table->setText(Field::Typ, typ);
        table->post();
        open();
        // The labels widen, at the cost of the edits, for the widest caption of the panel.
        int widest = 0;
        // First pass: measures the widest caption the panel shows with the panel's own font.
        for (const ExpectedControl& control : ExpectedPanel(rows, monthRow, large))
            if (control.textId)
                widest =
                    std::max(widest, editor->fieldPanel->fontMetrics().horizontalAdvance(CatalogText(control.textId)));
        // The extra label width is widest + 3 − 85, floored at 0. Example: a widest caption of 100
        // px gives 18 px more; one of 70 px gives 0.
        const QList<ExpectedControl> expected = ExpectedPanel(rows, monthRow, large, std::max(0, widest + 3 - 85));
        QStringList expectedNames;
        for (const ExpectedControl& control : expected) {
            expectedNames << control.name;
            QWidget* widget = panel(control.name);
            // Fails naming the control that is missing.
            QVERIFY2(widget, qPrintable(control.name));
            QCOMPARE(widget->geometry(), control.geometry);
            if (auto* label = qobject_cast<QLabel*>(widget))
                QCOMPARE(label->text(), CatalogText(control.textId));
            else if (auto* edit = qobject_cast<DbEdit*>(widget))
                QCOMPARE(edit->dataField(), QString::fromLatin1(StandardFields[control.field].name));
            else
                QCOMPARE(qobject_cast<DbComboBox*>(widget)->count(), 12);
        }
        expectedNames.sort();
        // The sorted names must match exactly, so no extra control is left in the panel.
        QCOMPARE(panelNames(), expectedNames);
        // The lookups column reads "ean/isbn/issn", each part on, edit or off.
        const QStringList states = lookups.split('/');
        const QList<QPair<QLabel*, QWidget*>> groups = {{editor->eanLabel, editor->eanEdit},
                                                        {editor->isbnLabel, editor->isbnEdit},
                                                        {editor->issnLabel, editor->issnEdit}};
        const QToolButton* buttons[] = {editor->eanLookupButton, editor->isbnLookupButton, editor->issnLookupButton};
        // A lookup's hint names the entry types it serves, so a grey one says why.
        const QString caption = EntryTypeCaption(EntryTypeIndex(typ));
        for (int i = 0; i < 3; ++i) {
            // Label and edit are enabled unless the lookup is off.
            QCOMPARE(groups[i].first->isEnabled(), states[i] != "off");
            QCOMPARE(groups[i].second->isEnabled(), states[i] != "off");
            // A disabled lookup edit still stays visible.
            QVERIFY(groups[i].second->isVisible());
            const QString hint = buttons[i]->toolTip();
            // The served types are the text after the last ": ", split at ", ". Example: a hint
            // "X: Book, Article" gives Book and Article.
            const QStringList served = hint.section(QStringLiteral(": "), -1).split(QStringLiteral(", "));
            // The entry type's caption must be among the served types exactly when the state is
            // on.
            QVERIFY2(served.contains(caption) == (states[i] == "on"), qPrintable(hint));
            QCOMPARE(groups[i].first->toolTip(), buttons[i]->toolTip());
            if (states[i] != "on")
                QCOMPARE(groups[i].second->toolTip(), buttons[i]->toolTip());
        }
        QVERIFY(editor->keyEdit->isVisible() && editor->noteEdit->isVisible()); // fixed controls stay
    }

    void panelIsRebuiltOnTypeAndStatusChanges()
    {
        open();
        QCOMPARE(panelNames().size(), 14); // article: six rows of two and the month row
        // QPointer becomes null when the widget is deleted, which shows that the panel was rebuilt
        // and not reused.
        QPointer<QWidget> articleEdit = panel(QStringLiteral("Ed0"));
        editor->navigator->press(NavigatorButton::Next); // a book
        // The book panel has 20 controls.
        QCOMPARE(panelNames().size(), 20);
        QVERIFY(articleEdit.isNull());
        QVERIFY(panel(QStringLiteral("Comb9")) && panel(QStringLiteral("Lab9")) && panel(QStringLiteral("Ed8")));
        // For the book, ISBN is enabled and ISSN is not; going back to the article turns this
        // round.
        QVERIFY(!editor->issnEdit->isEnabled() && editor->isbnEdit->isEnabled());
        editor->navigator->press(NavigatorButton::Prior);
        QCOMPARE(panelNames().size(), 14);
        QVERIFY(editor->issnEdit->isEnabled() && !editor->isbnEdit->isEnabled());

        const QStringList before = panelNames();
        // Changing the acquisition status stores "ordered" but must not rebuild the panel.
        editor->statusGroup->item(1)->click();
        QCOMPARE(table->text(Field::Erworben), QStringLiteral("ordered"));
        QCOMPARE(panelNames(), before);
        // The rebuilt-free panel still shows the record's author.
        QCOMPARE(panel<DbEdit>(QStringLiteral("Ed0"))->text(), QStringLiteral("Ames, A."));
    }

    void fixedTextsAndEntryTypeCaptions_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("video");
        QTest::addColumn<QString>("data");
        QTest::newRow("English") << 1000 << QStringLiteral("Video") << QStringLiteral("Data");
        QTest::newRow("German") << 0 << QStringLiteral("Video") << QStringLiteral("Daten");
        QTest::newRow("French") << 2000 << QStringLiteral("Vid\u00e9o") << QStringLiteral("Donn\u00e9es");
        QTest::newRow("Spanish") << 3000 << QStringLiteral("V\u00eddeo") << QStringLiteral("Datos");
    }

    void fixedTextsAndEntryTypeCaptions()
    {
        QFETCH(int, language);
        QFETCH(QString, video);
        QFETCH(QString, data);
        LanguageOffset = language;
        open();
        // 19 entry types; the captions of types 16 to 18 come from the data rows, not from the
        // catalogue.
        QCOMPARE(editor->typeGroup->count(), 19);
        QCOMPARE(editor->typeGroup->item(0)->text(), CatalogText(950));
        QCOMPARE(editor->typeGroup->item(15)->text(), CatalogText(965));
        // The caption "Audio" is the same in every language.
        QCOMPARE(editor->typeGroup->item(16)->text(), QStringLiteral("Audio"));
        QCOMPARE(editor->typeGroup->item(17)->text(), video);
        QCOMPARE(editor->typeGroup->item(18)->text(), data);
        QCOMPARE(editor->statusGroup->count(), 4);
        QCOMPARE(editor->statusGroup->item(3)->text(), CatalogText(638));
        QCOMPARE(editor->keyLabel->text(), CatalogText(526));
        QCOMPARE(editor->pages->count(), 4);
        QCOMPARE(editor->pages->itemText(3), CatalogText(624));
        QCOMPARE(editor->pages->currentIndex(), 0);
        QCOMPARE(editor->languageBox->count(), 27);
        QCOMPARE(editor->languageBox->itemText(26), QStringLiteral("[other]"));
        QCOMPARE(editor->contextMenu->actions().first()->text(), CatalogText(631));
        QCOMPARE(editor->windowTitle(), CatalogText(538) + QStringLiteral(": Ames, A."));
        // Shown as position/count: the first of three records.
        QCOMPARE(editor->recordCounter->text(), QStringLiteral("1/3"));
        for (QWidget* later :
             std::initializer_list<QWidget*>{editor->wordButton, editor->writerButton, editor->isbnLookupButton})
            QVERIFY(!later->isEnabled());
        // Opening plays exactly one sound.
        QCOMPARE(scripted->soundsPlayed(), QStringList({QStringLiteral("OPEN")}));
    }

    void captionFallsBackToEditorThenJournal()
    {
        table->first();
        // Without an author, the window caption falls back to the editor's name; with neither, it
        // falls back to the journal.
        table->setText(Field::Autor, QString());
        table->setText(Field::Herausgeber, QStringLiteral("Editor, E."));
        table->post();
        open();
        QCOMPARE(editor->windowTitle(), CatalogText(538) + QStringLiteral(": Editor, E."));
        // These changes are left unposted; pressing First refreshes the caption from them.
        table->setText(Field::Herausgeber, QString());
        table->setText(Field::Zeitschrift, QStringLiteral("JACM"));
        editor->navigator->press(NavigatorButton::First);
        QCOMPARE(editor->windowTitle(), CatalogText(538) + QStringLiteral(": JACM"));
    }

    void typedValuesAreStoredByMovingAndByEsc()
    {
        open();
        auto* title = panel<DbEdit>(QStringLiteral("Ed1"));
        title->setFocus();
        title->selectAll();
        QTest::keyClicks(title, QStringLiteral("Renamed"));
        // Alt+Right moves to the next record and stores the typed title on the way.
        QTest::keyClick(editor.get(), Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(table->recNo(), 2);
        QCOMPARE(table->valueAt(table->bookmarkAt(0), Field::Titel), QStringLiteral("Renamed"));

        auto* note = editor->noteEdit;
        note->setFocus();
        QTest::keyClicks(note, QStringLiteral("to read"));
        QCOMPARE(table->state(), Table::State::Edit);
        // Esc closes the editor and posts the typed note; the table ends in Browse state.
        QTest::keyClick(note, Qt::Key_Escape);
        QVERIFY(!editor->isVisible());
        QCOMPARE(table->state(), Table::State::Browse);
        QCOMPARE(table->text(Field::Notiz), QStringLiteral("to read"));
        QCOMPARE(scripted->soundsPlayed().last(), QStringLiteral("KLOPF"));
    }

    void keypadPlusStartsANewRecordFromInsideAField()
    {
        // Record 2 is the book, so the test can check that the new record does not take its type.
        table->setRecNo(2); // a book
        editor = std::make_unique<RecordEditor>(*module, returnPoint);
        editor->show();
        QVERIFY(QTest::qWaitForWindowActive(editor.get()));
        // Turns to page 2 and back to page 0 before the plus key is pressed.
        editor->pages->setCurrentIndex(2);
        editor->pages->setCurrentIndex(0);
        auto* publisher = panel<DbEdit>(QStringLiteral("Ed3"));
        publisher->setFocus();
        // The keypad plus starts a new record even while focus is inside a field edit.
        QTest::keyClick(publisher, Qt::Key_Plus, Qt::KeypadModifier);
        QCOMPARE(table->state(), Table::State::Insert);
        // The new record starts with type index 0, the article.
        QCOMPARE(editor->typeGroup->itemIndex(), 0);
        QCOMPARE(editor->pages->currentIndex(), 0);
        QVERIFY(editor->keyEdit->isEnabled());
        QCOMPARE(QApplication::focusWidget(), editor->keyEdit);
        QTest::keyClicks(editor->keyEdit, QStringLiteral("New2024"));
        QCOMPARE(editor->keyEdit->text(), QStringLiteral("New2024")); // the plus typed nothing
        QCOMPARE(table->valueAt(table->bookmarkAt(1), Field::Typ),
                 QStringLiteral("book")); // the record left keeps its type

        // Moving away posts the new record, and the key edit closes again.
        editor->navigator->press(NavigatorButton::First);
        QVERIFY(!editor->keyEdit->isEnabled());
        QCOMPARE(table->recordCount(), 4);
        QVERIFY(table->locate(Field::Kuerzel, QStringLiteral("New2024")));
        // The new record was stored as an article, although the editor opened on a book.
        QCOMPARE(table->text(Field::Typ), QStringLiteral("article"));
    }

    void openingOnAnEmptyTableStartsANewRecord()
    {
        // With no record at all, opening goes straight into Insert state with the key edit
        // focused.
        table->emptyTable();
        open();
        QCOMPARE(table->state(), Table::State::Insert);
        QVERIFY(editor->keyEdit->isEnabled());
        QCOMPARE(QApplication::focusWidget(), editor->keyEdit);
        QCOMPARE(editor->typeGroup->itemIndex(), 0);
    }

    void aKeyTwiceIsAllowedForNewRecords()
    {
        open();
        editor->navigator->press(NavigatorButton::Insert);
        QTest::keyClicks(editor->keyEdit, QStringLiteral("Ames2001"));
        // Moving to the last record posts the new one; the repeated key is stored without being
        // refused.
        editor->navigator->press(NavigatorButton::Last);
        QCOMPARE(keys().count(QStringLiteral("Ames2001")), 2);
    }

    void renameKey_data()
    {
        // One answer is taken per input prompt, in order.
        QTest::addColumn<QStringList>("answers"); // "<cancel>" cancels
        QTest::addColumn<QString>("newKey");      // empty: nothing renamed
        // How many times the message with catalogue text 37 is shown.
        QTest::addColumn<int>("messages37");
        QTest::newRow("free key") << QStringList{"Zeta1990"} << "Zeta1990" << 0;
        QTest::newRow("same key") << QStringList{"Brown1999"} << "" << 0;
        QTest::newRow("cancel") << QStringList{"<cancel>"} << "" << 0;
        // Each answer that names a taken key shows message 37 once and asks again.
        QTest::newRow("existing, then cancel") << QStringList{"Ames2001", "<cancel>"} << "" << 1;
        QTest::newRow("existing twice, then free")
            << QStringList{"Ames2001", "Clark2010", "Brown2000"} << "Brown2000" << 2;
        // A key that differs only in letter case counts as free.
        QTest::newRow("letter case only") << QStringList{"ames2001"} << "ames2001" << 0;
    }

    void renameKey()
    {
        QFETCH(QStringList, answers);
        QFETCH(QString, newKey);
        QFETCH(int, messages37);
        // Record 2 (Brown1999) gets a note, an acquisition date and the date 2000-01-01, all
        // posted.
        table->setRecNo(2);
        table->setText(Field::Notiz, QStringLiteral("kept"));
        table->setText(Field::Erwerbsdatum, QStringLiteral("2001-02-03"));
        table->setDate(Field::Datum, QDate(2000, 1, 1));
        table->post();
        table->setDate(Field::Datum, QDate(2000, 1, 1)); // stays unposted: the rename posts it first
        for (const QString& answer : answers)
            scripted->inputs.push_back(answer == "<cancel>" ? std::nullopt : std::optional<QString>(answer));
        open();
        // Set again after open, because open moves the table to the first record.
        table->setRecNo(2);
        editor->renameKeyButton->click();

        // QStringList(n, text) holds n copies, so this checks how often message 37 was shown.
        QCOMPARE(scripted->messages(), QStringList(messages37, CatalogText(37)));
        // Looks for the first input call the rename made, and checks its title and its prompt
        // text.
        const auto input = std::find_if(scripted->calls.begin(), scripted->calls.end(),
                                        [](const ScriptedServices::Call& call) { return call.kind == "input"; });
        QVERIFY(input != scripted->calls.end());
        QCOMPARE(input->detail, QStringLiteral("Quorvel"));
        QCOMPARE(input->text, CatalogText(585));
        // The count stays 3 in every row, so a rename replaces the record rather than adding one.
        QCOMPARE(table->recordCount(), 3);
        if (newKey.isEmpty()) {
            QCOMPARE(keys(), QStringList({"Ames2001", "Brown1999", "Clark2010"}));
            return;
        }
        QVERIFY(!keys().contains(QStringLiteral("Brown1999")));
        QCOMPARE(keys().count(newKey), 1);
        // The renamed record is current and keeps every other field, except the date.
        QCOMPARE(table->text(Field::Kuerzel), newKey);
        QCOMPARE(table->text(Field::Autor), QStringLiteral("Brown, B."));
        QCOMPARE(table->text(Field::Titel), QStringLiteral("A book"));
        QCOMPARE(table->text(Field::Typ), QStringLiteral("book"));
        QCOMPARE(table->text(Field::Notiz), QStringLiteral("kept"));
        QCOMPARE(table->text(Field::Erwerbsdatum), QStringLiteral("2001-02-03"));
        // The renamed record's date becomes today's date, not the 2000-01-01 that was stored or
        // pending.
        QCOMPARE(table->date(Field::Datum), QDate::currentDate());
        // No work table named TempTT is left under the module.
        QVERIFY(!module->findChild<Table*>(QStringLiteral("TempTT")));
        QVERIFY(table->bookmarkValid(returnPoint) == false); // the old record is gone
    }

    void genderSelector()
    {
        table->setRecNo(2);
        // Record 2 stores "pm", which the box shows as Plural Male; record 3 stores a value the
        // box does not list.
        table->setText(Field::Geschlecht, QStringLiteral("pm"));
        table->post();
        table->setRecNo(3);
        table->setText(Field::Geschlecht, QStringLiteral("xx"));
        table->post();
        open();
        editor->navigator->press(NavigatorButton::Next);
        editor->pages->setCurrentIndex(2);
        QCOMPARE(editor->genderBox->currentText(), QStringLiteral("Plural Male"));
        editor->navigator->press(NavigatorButton::Next);
        // A stored value the box does not list gives no selection.
        QCOMPARE(editor->genderBox->currentIndex(), -1);
        editor->genderBox->setCurrentIndex(4);
        // Only the activated signal stores a value; setting the index alone does not.
        emit editor->genderBox->activated(4);
        QCOMPARE(table->text(Field::Geschlecht), QStringLiteral("sn"));
        // Activating index -1 clears the stored value.
        emit editor->genderBox->activated(-1);
        QCOMPARE(table->text(Field::Geschlecht), QString());
    }

    void crossReferenceSelector()
    {
        table->setRecNo(3);
        table->setText(Field::Kreuzreferenz, QStringLiteral("Ames2001"));
        table->post();
        open();
        editor->navigator->press(NavigatorButton::Last);
        editor->pages->setCurrentIndex(2);
        editor->crossReferenceBox->setFocus();
        QStringList items;
        for (int i = 0; i < editor->crossReferenceBox->count(); ++i)
            items << editor->crossReferenceBox->itemText(i);
        // The list holds every key in table order, including the current record's own key.
        QCOMPARE(items, QStringList({"Ames2001", "Brown1999", "Clark2010"}));
        QCOMPARE(editor->crossReferenceBox->currentText(), QStringLiteral("Ames2001"));
        // Building the list leaves the table on the same record.
        QCOMPARE(table->recNo(), 3);
        // Activating item 1 stores that item's key.
        emit editor->crossReferenceBox->activated(1);
        QCOMPARE(table->text(Field::Kreuzreferenz), QStringLiteral("Brown1999"));
    }

    void urlClick_data()
    {
        QTest::addColumn<QString>("url");
        // The error text that opening the document gives back; empty means it opened.
        QTest::addColumn<QString>("failure"); // what opening answers
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("message");
        const QString file = home.filePath(QStringLiteral("paper.pdf"));
        QTest::newRow("bare www gets the prefix") << "www.example.org/paper"
                                                  << ""
                                                  << "http://www.example.org/paper"
                                                  << "http://www.example.org/paper"
                                                  << "";
        // A www further inside an address that already has a scheme is left alone.
        QTest::newRow("web address") << "http://example.org/www"
                                     << ""
                                     << "http://example.org/www"
                                     << "http://example.org/www"
                                     << "";
        QTest::newRow("secure web address") << "https://www.example.org"
                                            << ""
                                            << "https://www.example.org"
                                            << "https://www.example.org"
                                            << "";
        QTest::newRow("existing file") << file << "" << file << file << "";
        // Nothing is opened, the value stays as it is, and the message says so.
        QTest::newRow("nothing opens it") << "notes.txt"
                                          << ""
                                          << ""
                                          << "notes.txt"
                                          << "No application linked to this file/path.";
        // The opening error is shown as a message, and the value stays stored.
        QTest::newRow("opening fails") << file << "File not found." << file << file << "File not found.";
        // An empty field opens nothing and shows nothing.
        QTest::newRow("empty") << ""
                               << ""
                               << ""
                               << ""
                               << "";
    }

    void urlClick()
    {
        QFETCH(QString, url);
        QFETCH(QString, failure);
        QFETCH(QString, opened);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        // Makes the file that the file rows expect to exist.
        WriteTextFile(home.filePath(QStringLiteral("paper.pdf")), QStringLiteral("x"));
        table->first();
        table->setText(Field::URL, url);
        table->post();
        // The scripted services answer a document opening with this error text.
        scripted->openDocumentError = failure;
        open();
        // A single click on the URL edit opens its value.
        QTest::mouseClick(editor->urlEdit, Qt::LeftButton);
        QCOMPARE(scripted->openedDocuments(), opened.isEmpty() ? QStringList() : QStringList{opened});
        QCOMPARE(table->text(Field::URL), stored);
        QCOMPARE(scripted->messages(), message.isEmpty() ? QStringList() : QStringList{message});
    }

    void droppingThreeFilesTakesTheFirst()
    {
        open();
        // The events do not own the mime data, so it is deleted by hand at the end.
        auto* mime = new QMimeData;
        mime->setUrls({QUrl::fromLocalFile("/data/one.pdf"), QUrl::fromLocalFile("/data/two.pdf"),
                       QUrl::fromLocalFile("/data/three.pdf")});
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QVERIFY(!editor->noteEdit->acceptDrops()); // a drop on a field goes up to the window
        // The drag must be accepted on entry before the drop is sent.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor.get(), &enter);
        QVERIFY(enter.isAccepted());
        QApplication::sendEvent(editor.get(), &drop);
        // Dropping stores the first file in the URL field and posts it; the other two files are
        // ignored.
        QCOMPARE(table->state(), Table::State::Browse);
        QCOMPARE(table->text(Field::URL), QStringLiteral("/data/one.pdf"));
        // The note field gets nothing from the drop.
        QCOMPARE(editor->noteEdit->text(), QString());
        delete mime;
    }

    void f4ExpandsAnAbbreviation_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("state");
        // Names match in any letter case: the value is replaced and left unposted, so the table is
        // in Edit state.
        QTest::newRow("name in other case") << "jacm"
                                            << "Journal of the ACM" << int(Table::State::Edit);
        // An unknown name changes nothing and leaves the table in Browse state.
        QTest::newRow("unknown name") << "tocs"
                                      << "tocs" << int(Table::State::Browse);
        // A name with an empty value keeps the typed text, but the table still goes into Edit
        // state.
        QTest::newRow("empty value") << "empty"
                                     << "empty" << int(Table::State::Edit);
    }

    void f4ExpandsAnAbbreviation()
    {
        QFETCH(QString, typed);
        QFETCH(QString, after);
        QFETCH(int, state);
        // The file holds CRLF lines of the form name=value.
        writeStrings(QStringLiteral("JACM=Journal of the ACM\r\nempty=\r\n"));
        table->first();
        table->setText(Field::Zeitschrift, typed);
        table->post();
        open();
        auto* journal = panel<DbEdit>(QStringLiteral("Ed2"));
        journal->setFocus();
        QTest::keyClick(journal, Qt::Key_F4);
        QCOMPARE(journal->text(), after);
        QCOMPARE(int(table->state()), state);
        QCOMPARE(table->text(Field::Zeitschrift), after);
        // The picked-abbreviation buffer is empty again afterwards.
        QVERIFY(PickedAbbreviation.isEmpty());
    }

    void f4WithoutTheFileSaysSo()
    {
        open();
        auto* journal = panel<DbEdit>(QStringLiteral("Ed2"));
        journal->setFocus();
        QTest::keyClick(journal, Qt::Key_F4);
        // Without strings.qvs, F4 shows one message that names the file and leaves the record
        // untouched.
        QCOMPARE(scripted->messages().size(), 1);
        QVERIFY(scripted->messages().first().contains(QStringLiteral("strings.qvs")));
        QCOMPARE(table->state(), Table::State::Browse);
    }

    void doubleClickPicksAnAbbreviation_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("after");
        QTest::newRow("picked") << "JACM=Journal of the ACM\r\nTOCS=Transactions\r\n"
                                << "TOCS";
        QTest::newRow("nothing to pick") << ""
                                         << "Ames, A.";
    }

    void doubleClickPicksAnAbbreviation()
    {
        QFETCH(QString, file);
        QFETCH(QString, after);
        writeStrings(file);
        open();
        auto* author = panel<DbEdit>(QStringLiteral("Ed0"));
        author->setFocus();
        QString caption;
        // The double click blocks while the picker is shown as a modal window, so this timer runs
        // inside its event loop, picks a row and closes it.
        QTimer::singleShot(0, this, [&caption] {
            auto* picker = qobject_cast<AbbreviationsWindow*>(QApplication::activeModalWidget());
            caption = picker->windowTitle();
            // Selects row 1 only if there is more than one row; with an empty file nothing is
            // selected and the author stays as it was.
            if (picker->abbreviationTable->rowCount() > 1)
                picker->abbreviationTable->setCurrentCell(1, 0);
            picker->pickCurrentRow();
        });
        QTest::mouseDClick(author, Qt::LeftButton);
        // The picker's title must be catalogue text 14.
        QCOMPARE(caption, CatalogText(14));
        // The table is in Edit state even when nothing was picked.
        QCOMPARE(table->state(), Table::State::Edit);
        QCOMPARE(author->text(), after);
        QCOMPARE(table->text(Field::Autor), after);
        QVERIFY(PickedAbbreviation.isEmpty());
    }

    void popupOffersStringsOnlyInsideThePanel()
    {
        open();
        panel(QStringLiteral("Ed0"))->setFocus();
        // inPanel is true while focus is on a field-panel control.
        QVERIFY(editor->inPanel());
        editor->prepareContextMenu();
        QVERIFY(editor->contextMenu->findChild<QAction*>(QStringLiteral("abbreviationsEntry")));
        QVERIFY(editor->contextMenu->findChild<QAction*>(QStringLiteral("specialCharactersEntry")));
        // Inside the panel the menu has six actions, including the two string entries; elsewhere
        // it has four.
        QCOMPARE(editor->contextMenu->actions().size(), 6);
        editor->noteEdit->setFocus();
        editor->prepareContextMenu();
        QCOMPARE(editor->contextMenu->actions().size(), 4);
    }

    void listViewButtonAsksForTheList()
    {
        open();
        editor->navigator->press(NavigatorButton::Next);
        editor->listViewButton->click();
        // The list-view button sets the pending number to -2 and closes the editor.
        QCOMPARE(PendingRecordNumber, -2);
        QVERIFY(!editor->isVisible());
    }

    // The Word and Writer buttons cite the record being edited through the installed link, and show what it answers.
    void wordProcessorButtonsCiteTheRecord()
    {
        RecordingWordProcessors link;
        // The recording link gives these two notices for each cite call, so each button shows both
        // of them.
        link.citeNotices = {Notice{QStringLiteral("no office")}, Notice{QStringLiteral("not cited")}};
        open();
        editor->navigator->press(NavigatorButton::Next);
        // Clears earlier calls, so only the messages from the two buttons are counted.
        scripted->calls.clear();
        editor->wordButton->click();
        editor->writerButton->click();
        const QString key = table->text(Field::Kuerzel);
        // Each button cites the current record's key under its own word processor.
        QCOMPARE(link.cited, (QStringList{"Word " + key, "Writer " + key}));
        QCOMPARE(scripted->messages(), (QStringList{"no office", "not cited", "no office", "not cited"}));
    }

    void opensAtThePendingRecord()
    {
        // A pending number of 3 opens the editor at record 3 and resets the number to 0.
        PendingRecordNumber = 3;
        open();
        QCOMPARE(table->recNo(), 3);
        QCOMPARE(PendingRecordNumber, 0);
        QCOMPARE(editor->windowTitle(), CatalogText(538) + QStringLiteral(": Clark, C."));
        QCOMPARE(editor->recordCounter->text(), QStringLiteral("3/3"));
    }

    // The main window opens the editor for a positive pending record number and shows itself again afterwards.
    void mainWindowOpensTheEditorAtThePendingRecord()
    {
        MainWindow shell;
        table->emptyTable(); // start-up loaded the (missing) database file
        addRecord(QStringLiteral("Ames2001"), QStringLiteral("article"));
        addRecord(QStringLiteral("Brown1999"), QStringLiteral("book"));
        PendingRecordNumber = 2;
        QString current;
        bool shellHidden = false;
        // Runs inside the modal editor's event loop: it records the current key and whether the
        // shell is hidden, then closes the editor through the list button.
        QTimer::singleShot(0, this, [&] {
            auto* opened = qobject_cast<RecordEditor*>(QApplication::activeModalWidget());
            QVERIFY(opened);
            current = table->text(Field::Kuerzel);
            shellHidden = !shell.isVisible();
            opened->listViewButton->click();
        });
        // Returns only after the modal editor has closed.
        shell.openPendingWindow();
        QCOMPARE(current, QStringLiteral("Brown1999"));
        QVERIFY(shellHidden);
        // The shell shows itself again once the editor is closed.
        QVERIFY(shell.isVisible());
        QCOMPARE(PendingRecordNumber, -2); // the list comes next
        // Reset, so later tests do not start with a pending list.
        PendingRecordNumber = 0;
    }

    void typedAbstractStaysWithItsRecord_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("next record") << int(Qt::Key_Right) << int(Qt::AltModifier);
        QTest::newRow("new record") << int(Qt::Key_Plus) << int(Qt::KeypadModifier);
        QTest::newRow("close") << int(Qt::Key_Escape) << int(Qt::NoModifier);
    }

    // The abstract is typed into a rich-text box that the table does not watch; every move, insert and
    // close must take it into the record it was typed for.
    void typedAbstractStaysWithItsRecord()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        open();
        // Page 1 holds the abstract box.
        showPage(1);
        editor->abstractEdit->setFocus();
        QTest::keyClicks(editor->abstractEdit, QStringLiteral("Typed abstract"));
        // Each row's key either moves, inserts or closes; in every case the text goes into record
        // 1 first.
        QTest::keyClick(editor->abstractEdit, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(table->valueAt(table->bookmarkAt(0), Field::Abstrakt).contains(QStringLiteral("Typed abstract")));
        // The second record's abstract must stay empty.
        QCOMPARE(table->valueAt(table->bookmarkAt(1), Field::Abstrakt), QString());
        if (key == Qt::Key_Escape) {
            QVERIFY(!editor->isVisible());
            QCOMPARE(table->state(), Table::State::Browse);
            return;
        }
        // The record that is now current, whether the next one or a new one, gets none of the
        // text, and the box is cleared.
        QCOMPARE(table->text(Field::Abstrakt), QString()); // the record now current, or the new one
        QCOMPARE(editor->abstractEdit->toPlainText(), QString());
        editor->navigator->setFocus(); // leaving the abstract box now stores nothing more
        QCOMPARE(table->text(Field::Abstrakt), QString());
    }

    // A value longer than its edit shows its beginning, in the fixed edits and in the field panel.
    void longValuesShowTheirBeginning()
    {
        const QString note = QStringLiteral("This is a full INCOLLECTION entry, longer than the edit");
        table->setRecNo(2);
        table->setText(Field::Notiz, note);
        table->setText(Field::Titel, note);
        table->post();
        // Pending number 2 makes open start at record 2.
        PendingRecordNumber = 2;
        open();
        QCOMPARE(editor->noteEdit->text(), note);
        // The cursor sits at 0, so the beginning of the value is shown.
        QCOMPARE(editor->noteEdit->cursorPosition(), 0);
        QCOMPARE(panel<DbEdit>(QStringLiteral("Ed1"))->cursorPosition(), 0);
    }

    // The box shows the stored key before its list of keys is built (which happens when it is entered).
    void crossReferenceShowsWithoutEnteringTheBox()
    {
        table->setRecNo(3);
        table->setText(Field::Kreuzreferenz, QStringLiteral("Ames2001-a-long-key-that-does-not-fit-the-box-at-all"));
        table->post();
        open();
        showPage(2);
        // The first record has no cross-reference, so the box is empty.
        QCOMPARE(editor->crossReferenceBox->currentText(), QString());
        editor->navigator->press(NavigatorButton::Last);
        QCOMPARE(editor->crossReferenceBox->currentText(),
                 QStringLiteral("Ames2001-a-long-key-that-does-not-fit-the-box-at-all"));
        // The long key is shown from its start.
        QCOMPARE(editor->crossReferenceBox->lineEdit()->cursorPosition(), 0);
        editor->navigator->press(NavigatorButton::First);
        QCOMPARE(editor->crossReferenceBox->currentText(), QString());
        showPage(0);
        // The table is moved while another page is shown; turning back to page 2 must show record
        // 3's key.
        table->setRecNo(3);
        showPage(2);
        QCOMPARE(editor->crossReferenceBox->currentText(),
                 QStringLiteral("Ames2001-a-long-key-that-does-not-fit-the-box-at-all"));
        // Showing the key does not put the table into Edit state.
        QCOMPARE(table->state(), Table::State::Browse);
    }

    void postingWarnsAboutEmptyAndTakenKeys_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byClosing");
        QTest::addColumn<int>("warning"); // catalogue message, 0 for none
        QTest::newRow("free key") << "New2024" << false << 0;
        // Rows 39 and 37 pair those messages with an empty key and with a taken one.
        QTest::newRow("empty key") << "" << false << 39;
        QTest::newRow("taken key") << "Ames2001" << false << 37;
        QTest::newRow("taken key, closing") << "Brown1999" << true << 37;
        // The check for a taken key is case-sensitive: ames2001 does not clash with Ames2001.
        QTest::newRow("other letter case") << "ames2001" << false << 0;
    }

    // Citations and bookmarks are named after the key: a new record posted with an empty key or one that
    // another record has is stored, with a warning; the key field follows the record's key afterwards.
    void postingWarnsAboutEmptyAndTakenKeys()
    {
        QFETCH(QString, typed);
        QFETCH(bool, byClosing);
        QFETCH(int, warning);
        open();
        // Starts a new record and types the row's key, which may be empty.
        editor->navigator->press(NavigatorButton::Insert);
        QTest::keyClicks(editor->keyEdit, typed);
        // Esc posts the record and closes the editor; otherwise moving to the next record posts
        // it.
        if (byClosing)
            QTest::keyClick(editor->keyEdit, Qt::Key_Escape);
        else
            editor->navigator->press(NavigatorButton::Next);
        QCOMPARE(scripted->messages(), warning ? QStringList{CatalogText(warning)} : QStringList());
        QCOMPARE(table->state(), Table::State::Browse);
        // The new record is always stored, even when a warning is shown.
        QCOMPARE(table->recordCount(), 4);
        // Also holds for the empty key row, where the stored key is empty.
        QVERIFY(keys().contains(typed));
        if (!byClosing)
            QCOMPARE(editor->keyEdit->isEnabled(), table->text(Field::Kuerzel).isEmpty());
    }

    // Keypad + and Esc leave nothing behind, however often; a new record with anything typed is kept and warned about.
    void closingDropsOnlyAnUntouchedNewRecord_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("records");
        QTest::addColumn<QStringList>("messages");
        // An untouched new record is dropped quietly, leaving the three seeded records.
        QTest::newRow("untouched") << "" << 3 << QStringList();
        // A typed title keeps the record and shows message 39, the same one the empty-key row
        // shows.
        QTest::newRow("a title typed") << "Untitled draft" << 4 << QStringList{CatalogText(39)};
    }
    void closingDropsOnlyAnUntouchedNewRecord()
    {
        QFETCH(QString, title);
        QFETCH(int, records);
        QFETCH(QStringList, messages);
        open();
        // The keypad plus starts a new record without any field having focus.
        QTest::keyClick(editor.get(), Qt::Key_Plus, Qt::KeypadModifier);
        QCOMPARE(table->state(), Table::State::Insert);
        if (!title.isEmpty()) {
            auto* titleEdit = panel<DbEdit>(QStringLiteral("Ed1"));
            titleEdit->setFocus();
            QTest::keyClicks(titleEdit, title);
        }
        // Esc both ends the new record and closes the editor.
        QTest::keyClick(editor.get(), Qt::Key_Escape);
        QVERIFY(!editor->isVisible());
        QCOMPARE(table->state(), Table::State::Browse);
        QCOMPARE(table->recordCount(), records);
        QCOMPARE(scripted->messages(), messages);
    }

    // A stored record without a key (an import, or one posted despite the warning) can be given one there.
    void keyFieldIsOpenWhileTheKeyIsEmpty()
    {
        // Adds a book without a key, so it has an empty key.
        table->append();
        table->setText(Field::Typ, QStringLiteral("book"));
        table->post();
        open(); // the empty key comes first
        QCOMPARE(table->text(Field::Kuerzel), QString());
        QVERIFY(editor->keyEdit->isEnabled());
        QTest::keyClick(editor.get(), Qt::Key_Right, Qt::AltModifier);
        // Moving away from the keyless record leaves it keyless and closes the key edit for
        // Ames2001.
        QCOMPARE(table->text(Field::Kuerzel), QStringLiteral("Ames2001"));
        QVERIFY(!editor->keyEdit->isEnabled());
        editor->navigator->press(NavigatorButton::First);
        QVERIFY(editor->keyEdit->isEnabled());
        editor->keyEdit->setFocus();
        // Types a key that is already taken into the keyless record.
        QTest::keyClicks(editor->keyEdit, QStringLiteral("Clark2010"));
        // Moving away posts it with warning 37, and the record stays.
        editor->navigator->press(NavigatorButton::Last);
        QCOMPARE(scripted->messages(), QStringList{CatalogText(37)});
        // Both Clark2010 records are kept and the keyless one is gone.
        QCOMPARE(keys(), QStringList({"Ames2001", "Brown1999", "Clark2010", "Clark2010"}));
        editor->navigator->press(NavigatorButton::First);
        // With a key stored, the key edit stays closed.
        QVERIFY(!editor->keyEdit->isEnabled());
        editor->noteEdit->setFocus();
        QTest::keyClicks(editor->noteEdit, QStringLiteral("seen")); // a stored key left alone warns no more
        editor->navigator->press(NavigatorButton::Next);
        // Editing another field of a record whose key is stored and taken shows no new warning.
        QCOMPARE(scripted->messages().size(), 1);
    }

    void wholePanelOnCommonScreens_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<double>("scale");
        // Example: 1280x800 scales by 640/768, so the key edit is 22 × 0.833 = 18.3, rounded to 18
        // px high.
        QTest::newRow("1280x800") << QSize(1280, 800) << 640 / 768.0;
        QTest::newRow("1366x768") << QSize(1366, 768) << 1.0;
        QTest::newRow("1600x1000") << QSize(1600, 1000) << 800 / 768.0;
        QTest::newRow("1920x1080") << QSize(1920, 1080) << 864 / 768.0;
    }

    // Scaled with the screen's height, every page fits the window without a scroll bar, the tallest
    // field panel (incollection) included.
    void wholePanelOnCommonScreens()
    {
        QFETCH(QSize, screen);
        QFETCH(double, scale);
        table->first();
        // Uses the incollection panel, the tallest one, as the comment above says.
        table->setText(Field::Typ, QStringLiteral("incollection"));
        table->post();
        // Read before opening, so the check below compares the editor's font with the
        // application's font scaled.
        const double appFont = QApplication::font().pointSizeF();
        openOnScreen(screen);
        // The whole window fits on the screen.
        QVERIFY(editor->width() <= screen.width() && editor->height() <= screen.height());
        QCOMPARE(editor->keyEdit->height(), qRound(22 * scale));
        QVERIFY(qAbs(editor->font().pointSizeF() - appFont * scale) < 0.01);
        // Ed9's unscaled height is 22 on a large screen and 20 otherwise, scaled like the key
        // edit.
        QCOMPARE(panel(QStringLiteral("Ed9"))->height(), qRound((LargeScreen ? 22 : 20) * scale));
        for (int page = 0; page < 4; ++page) {
            showPage(page);
            QScrollArea* area = pageArea(page);
            // Neither scroll bar may be visible on any page.
            QVERIFY2(!area->verticalScrollBar()->isVisible() && !area->horizontalScrollBar()->isVisible(),
                     qPrintable(QStringLiteral("page %1 scrolls").arg(page)));
            QWidget* content = editor->pages->widget(page);
            for (QWidget* child : content->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (child->isVisibleTo(content))
                    QVERIFY2(content->rect().contains(child->geometry()), qPrintable(child->objectName()));
        }
        // Every control of the field panel lies inside the panel.
        for (QWidget* row : editor->fieldPanel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            QVERIFY2(editor->fieldPanel->rect().contains(row->geometry()), qPrintable(row->objectName()));
    }

    // The optional rows shrink with the page: no row runs under a scroll bar, and a few rows need none.
    void optionalRowsFitThePage_data()
    {
        QTest::addColumn<QSize>("screen");
        for (const QSize screen : {QSize(1280, 800), QSize(1366, 768), QSize(1920, 1080)})
            QTest::addRow("%dx%d", screen.width(), screen.height()) << screen;
    }
    void optionalRowsFitThePage()
    {
        QFETCH(QSize, screen);
        openOnScreen(screen);
        // Answers the two input prompts that the add-field clicks raise, one field name each.
        scripted->inputs = {QStringLiteral("Signatur"), QStringLiteral("Standort")};
        editor->addFieldButton->click();
        editor->addFieldButton->click();
        showPage(3);
        auto* area = editor->optionalPage->findChild<QScrollArea*>(QStringLiteral("optionalScroll"));
        // The two added rows fit in the scroll area without any scroll bar.
        QVERIFY(!area->horizontalScrollBar()->isVisible());
        QVERIFY(!area->verticalScrollBar()->isVisible());
        const QList<DbEdit*> edits = editor->optionalPanel->findChildren<DbEdit*>();
        QCOMPARE(edits.size(), 2);
        for (const DbEdit* edit : edits)
            QVERIFY(area->viewport()->rect().contains(edit->geometry()));
    }

    void captionsFitInEveryLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("theme");
        // Four languages times three themes times three screens give 36 rows.
        for (const auto& [name, offset] :
             {std::pair{"German", 0}, {"English", 1000}, {"French", 2000}, {"Spanish", 3000}}) {
            for (int theme = 0; theme < 3; ++theme) {
                QTest::addRow("%s, 1280x800, theme %d", name, theme) << offset << QSize(1280, 800) << theme;
                QTest::addRow("%s, 1366x768, theme %d", name, theme) << offset << QSize(1366, 768) << theme;
                QTest::addRow("%s, 1920x1080, theme %d", name, theme) << offset << QSize(1920, 1080) << theme;
            }
        }
    }

    // No caption is cut off or runs into its edit, on any page and for any entry type's field panel.
    void captionsFitInEveryLanguage()
    {
        QFETCH(int, language);
        QFETCH(QSize, screen);
        QFETCH(int, theme);
        LanguageOffset = language;
        ApplyStyleSetting(theme); // the theme's style sheet changes the sizes the controls ask for
        openOnScreen(screen);
        // On a screen whose content scale is below 1, pages may shorten captions if the full text
        // is the tooltip; the field panel below never may.
        const bool smallScreen = EditorContentScale(EditorBasis(screen)) < 1;
        // The annotation caption must not contain the sequence "- ".
        QVERIFY(!editor->annotationLabel->text().contains(QStringLiteral("- ")));
        for (int page = 0; page < 4; ++page) {
            showPage(page);
            // The faults are joined, so a failing row lists all of them at once.
            QCOMPARE(clippedCaptions(editor->pages->widget(page), smallScreen).join(QLatin1Char('\n')), QString());
        }
        showPage(0);
        for (int type = 0; type < EntryTypeCount; ++type) {
            // Clicking each type's radio item rebuilds the field panel for that type.
            editor->typeGroup->item(type)->click();
            // Deletes the previous panel's widgets, so only the new panel is measured.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCOMPARE(clippedCaptions(editor->fieldPanel, false).join(QLatin1Char('\n')), QString());
        }
        qApp->setStyleSheet(QString());
    }

    void abstractToolBarSpeaksTheLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("German") << 0;
        QTest::newRow("English") << 1000;
        QTest::newRow("French") << 2000;
        QTest::newRow("Spanish") << 3000;
    }

    // Pictures with translated tooltips, in the order of the formatting commands; no internal names shown.
    void abstractToolBarSpeaksTheLanguage()
    {
        QFETCH(int, language);
        LanguageOffset = language;
        open();
        QStringList names, tips;
        for (QAction* action : editor->abstractToolBar->actions()) {
            if (action->isSeparator())
                continue;
            names << action->objectName();
            // Only the text before " (" is compared.
            tips << action->toolTip().section(QStringLiteral(" ("), 0, 0); // the key in brackets is the same
            QVERIFY(!action->icon().isNull());
            // Tooltips carry no & of a menu shortcut.
            QVERIFY(!action->toolTip().contains(QLatin1Char('&')));
        }
        QCOMPARE(names,
                 QStringList({"fontAction", "boldAction", "underlineAction", "italicAction", "alignLeftAction",
                              "alignCenterAction", "alignRightAction", "pasteAction", "copyAction", "cutAction"}));
        QStringList expected;
        // The catalogue texts, in the same order as the action names; none may be empty.
        for (int text : {680, 570, 572, 571, 681, 682, 683, 630, 507, 629}) {
            QVERIFY(!CatalogText(text).isEmpty());
            // & is removed from the catalogue text, just as the tooltips lack it.
            expected << CatalogText(text).remove(QLatin1Char('&'));
        }
        QCOMPARE(tips, expected);
        QStringList internal{"AlLeft", "AlCenter", "AlignRt"};
        // The German words are checked only for other languages, because offset 0 is the German
        // catalogue.
        if (language != 0)
            internal << QStringList{"Schrift", "Fett", "Unterstreichen", "Kursiv"};
        for (const QString& name : internal)
            QVERIFY2(!tips.contains(name), qPrintable(name));
        const QRect bar = editor->abstractToolBar->geometry();
        QVERIFY(editor->abstractPage->rect().contains(bar));
        // The toolbar starts 10 px below the abstract edit; bottom() + 1 is the first row under
        // the edit.
        QCOMPARE(bar.top(), editor->abstractEdit->geometry().bottom() + 1 + 10);
    }

    void altArrowsTurnThePages()
    {
        open();
        QTest::keyClick(editor.get(), Qt::Key_Up, Qt::AltModifier);
        // From page 0, Alt+Up turns to page 1, and two Alt+Down then reach page 3.
        QCOMPARE(editor->pages->currentIndex(), 1);
        QTest::keyClick(editor.get(), Qt::Key_Down, Qt::AltModifier);
        QTest::keyClick(editor.get(), Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(editor->pages->currentIndex(), 3);
        // Each page turn plays one CLICK, three in all.
        QCOMPARE(scripted->soundsPlayed().count(QStringLiteral("CLICK")), 3);
    }
};

QTEST_MAIN(RecordEditorTest)
#include "tst_recordeditor.moc"
