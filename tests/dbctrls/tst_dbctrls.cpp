// Tests of the data-aware controls: following the record, storing typed values, the navigator's hooks.
#include "dbctrls/DbCheckBox.h"
#include "dbctrls/DbComboBox.h"
#include "dbctrls/DbDateEdit.h"
#include "dbctrls/DbEdit.h"
#include "dbctrls/DbMemo.h"
#include "dbctrls/DbNavigator.h"
#include "dbctrls/DbRadioGroup.h"
#include "platform/ScriptedDialogs.h"
#include "platform/Settings.h"
#include "store/Catalog.h"
#include "store/DataModule.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

// Each test function gets a fresh DataModule with three records (A1 Ames article, B2 Brown book,
// C3 Clark article), positioned on the first, and binds controls to its source.
class DbCtrlsTest : public QObject {
    Q_OBJECT

    QTemporaryDir home;
    std::unique_ptr<DataModule> module;
    // Points into module and is set again by init each time module is replaced.
    Table* table = nullptr;

    void addRecord(const QString& key, const QString& author, const QString& type = QStringLiteral("article"))
    {
        table->append();
        table->setText(Field::Kuerzel, key);
        table->setText(Field::Autor, author);
        table->setText(Field::Typ, type);
        table->post();
    }

private slots:
    void initTestCase() { qputenv("QUORVEL_HOME", home.path().toUtf8()); }

    // Runs before each test function, so no test sees what another typed or deleted.
    void init()
    {
        ReopenSettingsFile();
        LanguageOffset = 1000;
        module = std::make_unique<DataModule>();
        table = &module->table;
        DataModule::createSchema(*table);
        DataModule::definePrimaryIndex(*table);
        addRecord(QStringLiteral("A1"), QStringLiteral("Ames"));
        addRecord(QStringLiteral("B2"), QStringLiteral("Brown"), QStringLiteral("book"));
        addRecord(QStringLiteral("C3"), QStringLiteral("Clark"));
        table->first();
    }

    void editFollowsTheRecordAndStoresWhatIsTyped()
    {
        DbEdit edit;
        edit.setDataSource(&module->source);
        edit.setDataField(QStringLiteral("Autor"));
        QCOMPARE(edit.text(), QStringLiteral("Ames"));
        table->next();
        QCOMPARE(edit.text(), QStringLiteral("Brown"));

        edit.selectAll();
        QTest::keyClicks(&edit, QStringLiteral("Baker"));
        QCOMPARE(table->state(), Table::State::Edit);
        // Moving to the next record posts the pending edit, so the state returns to Browse and the
        // record that held Brown now holds Baker.
        table->next(); // moving posts
        QCOMPARE(table->state(), Table::State::Browse);
        QCOMPARE(edit.text(), QStringLiteral("Clark"));
        QCOMPARE(table->valueAt(table->bookmarkAt(1), Field::Autor), QStringLiteral("Baker"));
    }

    // Serie is ten characters in the schema; the value also goes past a line edit's own default limit.
    void longValuesShowAndPostWhole_data()
    {
        QTest::addColumn<bool>("combo");
        QTest::newRow("edit") << false;
        QTest::newRow("combo box") << true;
    }
    void longValuesShowAndPostWhole()
    {
        QFETCH(bool, combo);
        // 34 characters plus 40000 gives 40034, past a line edit's default length limit of 32767.
        const QString stored = QStringLiteral("Lecture Notes in Computer Science ") + QString(40000, u'x');
        table->setText(Field::Serie, stored);
        QVERIFY(table->post());
        DbEdit edit;
        DbComboBox box;
        // The same steps run through either control: the edit itself or the combo box's line edit.
        QLineEdit* line = combo ? box.lineEdit() : &edit;
        DataAware& bound = combo ? static_cast<DataAware&>(box) : edit;
        bound.setDataSource(&module->source);
        bound.setDataField(QStringLiteral("Serie"));
        QCOMPARE(line->text(), stored);

        // Cursor to the end without selecting, so typing and pasting append; the pasted character
        // lies above U+FFFF and takes two UTF-16 units.
        line->end(false);
        QTest::keyClicks(line, QStringLiteral("!"));
        QGuiApplication::clipboard()->setText(QStringLiteral(" \U0001D4D0"));
        line->paste();
        // Leaving the record posts it and coming back reads the stored value, which must hold
        // every character.
        table->next();
        table->first();
        QCOMPARE(table->text(Field::Serie), stored + QStringLiteral("! \U0001D4D0"));
    }

    // A value longer than its box shows its beginning, as a reader expects, not its end.
    void longValuesShowTheirBeginning()
    {
        const QString value = QStringLiteral("This is a full INCOLLECTION entry");
        table->last();
        table->setText(Field::Autor, value);
        table->setText(Field::Sprache, value);
        table->post();
        table->first();
        DbEdit edit;
        edit.setDataSource(&module->source);
        edit.setDataField(QStringLiteral("Autor"));
        DbComboBox combo;
        combo.setDataSource(&module->source);
        combo.setDataField(QStringLiteral("Sprache"));
        for (QWidget* box : std::initializer_list<QWidget*>{&edit, &combo}) {
            // 80 pixels is narrower than the value, so only part of it can show.
            box->resize(80, 22);
            box->show();
        }
        table->last();
        // Refreshing the controls in edit state must still leave each cursor at 0, showing the
        // start of the value.
        table->setText(Field::Titel, QStringLiteral("typed elsewhere")); // the table goes into edit state
        QCOMPARE(edit.text(), value);
        QCOMPARE(edit.cursorPosition(), 0);
        QCOMPARE(combo.currentText(), value);
        QCOMPARE(combo.lineEdit()->cursorPosition(), 0);
    }

    void controlsWaitWhileTheTableDisablesThem()
    {
        DbEdit edit;
        edit.setDataSource(&module->source);
        edit.setDataField(QStringLiteral("Kuerzel"));
        // While controls are disabled the edit keeps showing A1; enabling them brings it to the
        // current record, C3.
        table->disableControls();
        table->last();
        QCOMPARE(edit.text(), QStringLiteral("A1"));
        table->enableControls();
        QCOMPARE(edit.text(), QStringLiteral("C3"));
    }

    void typingIntoAnEmptyTableStoresNothing()
    {
        table->emptyTable();
        DbEdit edit;
        edit.setDataSource(&module->source);
        edit.setDataField(QStringLiteral("Autor"));
        // With no record there is nothing to edit: the keystroke is dropped and the table never
        // enters Edit.
        QTest::keyClicks(&edit, QStringLiteral("x"));
        QCOMPARE(edit.text(), QString());
        QCOMPARE(table->state(), Table::State::Browse);
    }

    void memoAndComboStoreTypedText()
    {
        DbMemo memo;
        memo.setDataSource(&module->source);
        memo.setDataField(QStringLiteral("Anmerkung"));
        DbComboBox combo;
        combo.addItems({QStringLiteral("english"), QStringLiteral("german")});
        combo.setDataSource(&module->source);
        combo.setDataField(QStringLiteral("Sprache"));
        QCOMPARE(table->state(), Table::State::Browse); // showing values changes nothing

        QTest::keyClicks(&memo, QStringLiteral("line one"));
        // Text that is not among the combo's entries is still stored as typed.
        QTest::keyClicks(combo.lineEdit(), QStringLiteral("klingon")); // free text, not an entry
        table->next();
        table->first();
        QCOMPARE(table->text(Field::Anmerkung), QStringLiteral("line one"));
        QCOMPARE(table->text(Field::Sprache), QStringLiteral("klingon"));
        // Choosing an entry stores it right away, without a post.
        combo.setCurrentIndex(1);
        QCOMPARE(table->text(Field::Sprache), QStringLiteral("german"));
        table->next();
        // The second record has neither value, so both controls show empty text.
        QCOMPARE(combo.currentText(), QString());
        QCOMPARE(memo.toPlainText(), QString());
    }

    void radioGroupStoresItemValuesAndReportsChanges()
    {
        DbRadioGroup group;
        group.setColumns(2);
        group.addItem(QStringLiteral("Article"), QStringLiteral("article"));
        group.addItem(QStringLiteral("Book"), QStringLiteral("book"));
        group.setDataSource(&module->source);
        group.setDataField(QStringLiteral("Typ"));
        QCOMPARE(group.itemIndex(), 0);

        // Counts changed: moving to the book makes 1, "manual" clearing the choice makes 2,
        // clicking Article makes 3; the third record is an article, so moving there adds none.
        QSignalSpy changed(&group, &DbRadioGroup::changed);
        table->next(); // a book
        QCOMPARE(group.itemIndex(), 1);
        QCOMPARE(changed.count(), 1);
        table->setText(Field::Typ, QStringLiteral("manual")); // no such item
        QCOMPARE(group.itemIndex(), -1);
        QVERIFY(!group.item(0)->isChecked() && !group.item(1)->isChecked());

        group.item(0)->click();
        QCOMPARE(table->text(Field::Typ), QStringLiteral("article"));
        QCOMPARE(group.itemIndex(), 0);
        QCOMPARE(changed.count(), 3);
        table->next(); // the third record is an article too: no change
        QCOMPARE(changed.count(), 3);
    }

    void checkBoxStoresItsTwoValues()
    {
        DbCheckBox box;
        // The box stores the first value when checked and the second when unchecked.
        box.setValues(QStringLiteral("T"), QStringLiteral("F"));
        box.setDataSource(&module->source);
        box.setDataField(QStringLiteral("Erworben"));
        QVERIFY(!box.isChecked());
        box.click();
        QCOMPARE(table->text(Field::Erworben), QStringLiteral("T"));
        box.click();
        QCOMPARE(table->text(Field::Erworben), QStringLiteral("F"));
    }

    void dateEditShowsAndStoresNoDate()
    {
        DbDateEdit date;
        date.setDataSource(&module->source);
        date.setDataField(QStringLiteral("Erwerbsdatum"));
        QVERIFY(date.isNull());
        QCOMPARE(date.text().trimmed(), QString());

        date.setDate(QDate(2021, 3, 4));
        QCOMPARE(table->text(Field::Erwerbsdatum), QStringLiteral("2021-03-04"));
        date.selectAll();
        // Deleting the selected text leaves no date and stores empty text.
        QTest::keyClick(&date, Qt::Key_Delete);
        QVERIFY(date.isNull());
        QCOMPARE(table->text(Field::Erwerbsdatum), QString());

        table->post();
        DbDateEdit readOnly;
        readOnly.setReadOnlyDate(true);
        readOnly.setDataSource(&module->source);
        readOnly.setDataField(QStringLiteral("Datum"));
        QCOMPARE(readOnly.date(), QDate::currentDate()); // stamped by the post
        // A read-only date edit ignores setDate: the table stays in Browse and Datum keeps today.
        readOnly.setDate(QDate(2000, 1, 1));
        QCOMPARE(table->state(), Table::State::Browse);
        QCOMPARE(table->date(Field::Datum), QDate::currentDate());
    }

    void navigatorRunsHooksAroundTheAction_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("recNoAfter");
        QTest::addColumn<int>("countAfter");
        QTest::addColumn<int>("stateAfter");
        // Starting at record 2 of 3: Prior goes to 1, Next to 3, Insert leaves no current number
        // (0) in Insert state, and Delete keeps number 2 as the following record moves up, leaving
        // 2 records.
        QTest::newRow("first") << int(NavigatorButton::First) << 1 << 3 << int(Table::State::Browse);
        QTest::newRow("prior") << int(NavigatorButton::Prior) << 1 << 3 << int(Table::State::Browse);
        QTest::newRow("next") << int(NavigatorButton::Next) << 3 << 3 << int(Table::State::Browse);
        QTest::newRow("last") << int(NavigatorButton::Last) << 3 << 3 << int(Table::State::Browse);
        QTest::newRow("insert") << int(NavigatorButton::Insert) << 0 << 3 << int(Table::State::Insert);
        QTest::newRow("delete") << int(NavigatorButton::Delete) << 2 << 2 << int(Table::State::Browse);
    }

    void navigatorRunsHooksAroundTheAction()
    {
        QFETCH(int, button);
        QFETCH(int, recNoAfter);
        QFETCH(int, countAfter);
        QFETCH(int, stateAfter);
        ScriptedServices scripted;
        DbNavigator navigator;
        navigator.setDataSource(&module->source);
        table->setRecNo(2);
        QStringList trace;
        // The hooks log the button and the record number, so the trace shows the before hook ran
        // at 2 and the after hook at the position the action left.
        navigator.beforeAction = [&](NavigatorButton b) {
            trace << QStringLiteral("before %1 at %2").arg(int(b)).arg(table->recNo());
        };
        navigator.afterAction = [&](NavigatorButton b) {
            trace << QStringLiteral("click %1 at %2").arg(int(b)).arg(table->recNo());
        };
        navigator.button(NavigatorButton(button))->click();
        QCOMPARE(trace, QStringList({QStringLiteral("before %1 at 2").arg(button),
                                     QStringLiteral("click %1 at %2").arg(button).arg(recNoAfter)}));
        QCOMPARE(table->recordCount(), countAfter);
        QCOMPARE(int(table->state()), stateAfter);
    }

    void navigatorDeleteAsksThroughTheTable()
    {
        int asked = 0;
        // The comma expression counts the question and then answers no, so the delete is refused
        // and all three records stay.
        module->setDeleteQuestion([&asked] { return ++asked, false; });
        DbNavigator navigator;
        navigator.setDataSource(&module->source);
        navigator.press(NavigatorButton::Delete);
        QCOMPARE(table->recordCount(), 3);
        QCOMPARE(asked, 1);
    }

    void navigatorButtonsFollowThePosition()
    {
        DbNavigator navigator;
        navigator.setDataSource(&module->source);
        QVERIFY(!navigator.button(NavigatorButton::Prior)->isEnabled());
        QVERIFY(navigator.button(NavigatorButton::Next)->isEnabled());
        table->last();
        QVERIFY(navigator.button(NavigatorButton::Prior)->isEnabled());
        QVERIFY(!navigator.button(NavigatorButton::Next)->isEnabled());
        table->emptyTable();
        // On an empty table there is nothing to delete, but a record can still be inserted.
        QVERIFY(!navigator.button(NavigatorButton::Delete)->isEnabled());
        QVERIFY(navigator.button(NavigatorButton::Insert)->isEnabled());
    }

    void navigatorTellsWhenItGetsTheFocus()
    {
        QWidget window;
        DbNavigator navigator(&window);
        QLineEdit other(&window);
        window.show();
        // Focus events only come once the window is active; other takes the focus first so that
        // the navigator's setFocus is a real change.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        other.setFocus();
        QSignalSpy entered(&navigator, &DbNavigator::entered);
        navigator.setFocus();
        QCOMPARE(entered.count(), 1);
    }
};

QTEST_MAIN(DbCtrlsTest)
#include "tst_dbctrls.moc"
