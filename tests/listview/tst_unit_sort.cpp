// Tests of the list window: opening, chooser, columns, sorting, status, selection, keys, editing, deleting, filter and keywords.
#include "app/unit_main.h"
#include "dbctrls/TDBGrid.h"
#include "listview/ListFilter.h"
#include "listview/ListRules.h"
#include "listview/Unit_sort.h"
#include "platform/IniFile.h"
#include "platform/ProcessValues.h"
#include "platform/ScriptedDialogs.h"
#include "platform/Settings.h"
#include "store/Catalog.h"
#include "store/Unit3.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

namespace {

// One record's text fields as UTF-8 strings; keywords are a comma-separated list, and an empty
// string leaves the field empty.
struct Reference {
    const char* key;
    const char* author;
    const char* title;
    const char* year;
    const char* keywords;
};

// In primary order; the record without a key comes first and is hidden while the filter is on.
const Reference References[] = {
    {"", "Nobody", "x", "", ""},
    {"adams", "Smith, John", "Zeta functions", "2001", "Statistics, Review"},
    {"baker", "Smyth, Anne", "alpha particles", "1999", "review"},
    {"brown", "Jones, Bob", "Beta decay", "2010", "Alpha"},
    {"carter", "Miller, Sue", "gamma rays", "2005", "Beta"},
    {"davis", "Brown, Tim", "Delta waves", "2003", ""},
};

} // namespace

// Unlike the fixture-based tests, this class builds its own environment in init: a temporary home,
// scripted services and a data module filled with the six References records.
class UnitSortTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> home;
    // Scripted services record the messages, sounds and opened documents, and hand out the queued
    // answers and inputs that the dialogs would otherwise ask the user for.
    std::unique_ptr<ScriptedServices> script;
    // Owns the tables for one test; the global DataModule1 points at it from init until cleanup.
    std::unique_ptr<TDataModule1> module;

    Table& main() { return module->Main; }

    // Walks positions 0 to recordCount - 1, so the keys follow the active index and leave out
    // records hidden by the filter.
    QStringList shownKeys()
    {
        QStringList keys;
        for (int position = 0; position < main().recordCount(); ++position)
            keys << main().valueAt(main().bookmarkAt(position), Field::Kuerzel);
        return keys;
    }

    // Field names of the grid's columns in display order.
    static QStringList columnFields(const TForm_sort& form)
    {
        QStringList names;
        for (const GridColumn& column : form.DBGrid1->gridModel()->columns())
            names << column.fieldName;
        return names;
    }

    // Texts of the filter-field combo box in list order.
    static QStringList filterEntries(const TForm_sort& form)
    {
        QStringList entries;
        for (int i = 0; i < form.JvComboBox1->count(); ++i)
            entries << form.JvComboBox1->itemText(i);
        return entries;
    }

    // Returns the first record in primary order with this key, or bookmark 0 if none has it.
    Bookmark recordOf(const QString& key)
    {
        for (Bookmark record : main().allInOrder())
            if (main().valueAt(record, Field::Kuerzel) == key)
                return record;
        return 0;
    }

    // Selects the records in the given order, then makes the last one current; keys must not be
    // empty, since keys.last() is read.
    void select(TForm_sort& form, const QStringList& keys)
    {
        for (const QString& key : keys)
            form.DBGrid1->gridModel()->selectRecord(recordOf(key));
        main().gotoBookmark(recordOf(keys.last()));
    }

    static QString title(int field) { return CatalogText(FieldTitleBase + field); }

    // Key and focus tests need an active window, so this waits until the window manager reports it
    // active.
    static void showAndActivate(TForm_sort& form)
    {
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
    }

    // Adds every References entry in array order, posting each one before the next append.
    void addReferences()
    {
        for (const Reference& reference : References) {
            main().append();
            main().setText(Field::Kuerzel, QString::fromUtf8(reference.key));
            main().setText(Field::Autor, QString::fromUtf8(reference.author));
            main().setText(Field::Titel, QString::fromUtf8(reference.title));
            main().setText(Field::Jahr, QString::fromUtf8(reference.year));
            main().setText(Field::Schlagworte, QString::fromUtf8(reference.keywords));
            main().post();
        }
    }

private slots:
    // Each test gets a fresh temporary home named in QUORVEL_HOME before the settings file is
    // reopened, so it starts from settings written by no other test.
    void init()
    {
        home = std::make_unique<QTemporaryDir>();
        qputenv("QUORVEL_HOME", home->path().toUtf8());
        ReopenSettingsFile();
        script = std::make_unique<ScriptedServices>();
        // Globals that the window reads are reset, so no value is carried over from an earlier
        // test.
        LanguageOffset = 1000;
        LargeScreen = false;
        PendingRecordNumber = 0;
        module = std::make_unique<TDataModule1>();
        DataModule1 = module.get();
        // Schema, primary index and field setup come before any record is added.
        TDataModule1::CreateMainSchema(main());
        TDataModule1::DefinePrimaryIndex(main());
        module->init_alle_felder();
        addReferences();
    }

    // DataModule1 is cleared before the module is destroyed, so the global never points at a freed
    // module; home is replaced at the next init.
    void cleanup()
    {
        DataModule1 = nullptr;
        module.reset();
        script.reset();
    }

    void firstOpeningWithNoSettings()
    {
        QList<int> expectedWidths;
        // Expected widths are the optimal widths of each field's longest text, measured at 96 dpi,
        // and are taken before the window exists.
        for (int field : {0, 1, 2, 3})
            expectedWidths << OptimalWidth(LongestText(main(), field), 96);
        TForm_sort form;
        QCOMPARE(columnFields(form), (QStringList{"Kuerzel", "Autor", "Titel", "Jahr"}));
        QList<int> widths;
        for (const GridColumn& column : form.DBGrid1->gridModel()->columns())
            widths << column.width * 96 / form.logicalDpiX();
        QCOMPARE(widths, expectedWidths);
        QCOMPARE(filterEntries(form), (QStringList{title(0), title(1), title(2), title(3)}));
        for (int field : {0, 1, 2, 3})
            QVERIFY(form.chooserBox(field)->isChecked());
        QVERIFY(!form.chooserBox(4)->isChecked());
        // The box numbers have gaps: 29 and 39 have no box, while 34 and 44 do, and the group
        // holds 36 boxes in all.
        QVERIFY(!form.chooserBox(29) && !form.chooserBox(39) && form.chooserBox(34) && form.chooserBox(44));
        QVERIFY(form.Panel1->isHidden());
        // The tolerance slider starts at 3.
        QCOMPARE(form.TrackBar1->value(), 3);
        // The filter is on with an empty text: the record without a key is not listed.
        QVERIFY(main().isFiltered());
        // Five keys: the record with an empty key is the one left out.
        QCOMPARE(shownKeys(), (QStringList{"adams", "baker", "brown", "carter", "davis"}));
        QCOMPARE(script->soundsPlayed(), QStringList{"OPEN"});
        // These export buttons stay disabled in this window.
        for (QPushButton* later : {form.BtLyX, form.BtWord, form.BtOO, form.BtExpBib, form.BtCSV, form.BtExcel,
                                   form.BtExpWordAlles, form.BtExpHTM})
            QVERIFY(!later->isEnabled());
    }

    // p is the 1-based slot passed to ChooserBoxGeometry. Field 9 sits in slot 10, but field 34
    // sits in slot 30, so five lower field numbers have no box, and field 44 ends at slot 36.
    void chooserPlacement_data()
    {
        QTest::addColumn<bool>("large");
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("p");
        QTest::newRow("first") << false << 0 << 1;
        QTest::newRow("tenth box starts row 1") << false << 9 << 10;
        QTest::newRow("ISBN after the gap") << false << 34 << 30;
        QTest::newRow("last standard field") << false << 44 << 36;
        QTest::newRow("large, last standard field") << true << 44 << 36;
    }

    void chooserPlacement()
    {
        QFETCH(bool, large);
        QFETCH(int, field);
        QFETCH(int, p);
        LargeScreen = large;
        TForm_sort form;
        QCOMPARE(form.chooserBox(field)->geometry(), ChooserBoxGeometry(p, large));
        QCOMPARE(form.chooserBox(field)->text(), title(field));
        // The count does not depend on LargeScreen; only the geometry does.
        QCOMPARE(form.GroupBox1->findChildren<QCheckBox*>().size(), 36);
    }

    // shown: fields marked in the settings before the window opens; clicks: boxes toggled in turn;
    // columns and entries: the grid columns and filter-field list expected afterwards.
    void checkColumnsInsertPositions_data()
    {
        QTest::addColumn<QList<int>>("shown");   // fields shown when the window opens
        QTest::addColumn<QList<int>>("clicks");  // chooser boxes clicked in turn
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QList<int>>("entries"); // fields of the filter-field list, in order
        QTest::newRow("type appended after the four")
            << QList<int>{0, 1, 2, 3} << QList<int>{5} << QStringList{"Kuerzel", "Autor", "Titel", "Jahr", "Typ"}
            << QList<int>{0, 1, 2, 3, 5};
        // Autor returns at index 1 in the grid, but its filter entry goes to the end: 0, 2, 3, 1.
        QTest::newRow("hidden and shown again at its number")
            << QList<int>{0, 1, 2, 3} << QList<int>{1, 1} << QStringList{"Kuerzel", "Autor", "Titel", "Jahr"}
            << QList<int>{0, 2, 3, 1};
        // With 10, 20 and 40 shown, Titel (field 2) is inserted at grid index 2, giving Abstrakt,
        // ArtVeroeff, Titel, Preis, while its filter entry is appended last.
        QTest::newRow("lands at position n among the shown")
            << QList<int>{10, 20, 40} << QList<int>{2} << QStringList{"Abstrakt", "ArtVeroeff", "Titel", "Preis"}
            << QList<int>{10, 20, 40, 2};
        QTest::newRow("keywords appended") << QList<int>{0, 1, 2, 3} << QList<int>{43}
                                           << QStringList{"Kuerzel", "Autor", "Titel", "Jahr", "Schlagworte"}
                                           << QList<int>{0, 1, 2, 3, 43};
    }

    void checkColumnsInsertPositions()
    {
        QFETCH(QList<int>, shown);
        QFETCH(QList<int>, clicks);
        QFETCH(QStringList, columns);
        QFETCH(QList<int>, entries);
        // Every standard field gets an explicit mark, so fields missing from shown are hidden
        // rather than left at their defaults.
        for (int field = 0; field < StandardFieldCount; ++field)
            SettingsFile().writeBool("ListView", QStringLiteral("Field[%1]").arg(field), shown.contains(field));
        TForm_sort form;
        for (int field : clicks) {
            QCheckBox* box = form.chooserBox(field);
            // The box state is flipped first and checkColumns is then called with the box, as a
            // click would do.
            box->setChecked(!box->isChecked());
            form.checkColumns(box);
        }
        QCOMPARE(columnFields(form), columns);
        QStringList expectedEntries;
        for (int field : entries)
            expectedEntries << title(field);
        QCOMPARE(filterEntries(form), expectedEntries);
    }

    // With Autor hidden the columns are Kuerzel, Titel, Jahr. Showing Autor inserts it at 1 and
    // moves Titel to 2, and both then carry the stored widths 55 and 99, not the 42 set by hand.
    void movedColumnsTakeTheirStoredWidths()
    {
        SettingsFile().writeBool("ListView", "Field[1]", false);
        SettingsFile().writeInteger("ListView", "Width[2]", 99);
        SettingsFile().writeInteger("ListView", "Width[1]", 55);
        TForm_sort form;
        GridModel* model = form.DBGrid1->gridModel();
        model->setColumnWidth(1, 42); // Titel, resized by hand
        form.chooserBox(1)->setChecked(true);
        form.checkColumns(form.chooserBox(1));
        QCOMPARE(model->columns()[1].width, 55);
        QCOMPARE(model->columns()[2].width, 99);
    }

    // A stored mark for Typ checks its box but opens no column. On close the sound KLOPF plays,
    // the mark stays true and no width is written for the missing column.
    void typeIsNotRestoredButItsMarkIsStored()
    {
        SettingsFile().writeBool("ListView", "Field[5]", true);
        {
            TForm_sort form;
            form.show();
            QVERIFY(!columnFields(form).contains("Typ"));
            QVERIFY(form.chooserBox(5)->isChecked());
            form.close();
        }
        QCOMPARE(script->soundsPlayed(), (QStringList{"OPEN", "KLOPF"}));
        QVERIFY(SettingsFile().readBool("ListView", "Field[5]", false));
        QVERIFY(!SettingsFile().valueExists("ListView", "Width[5]"));
        QVERIFY(SettingsFile().valueExists("ListView", "Width[2]"));
    }

    // With every column hidden, closing writes 0 for each mark, including the never-shown
    // Field[4], and writes no widths.
    void hidingEveryColumnStoresMarksAndNoWidths()
    {
        {
            TForm_sort form;
            form.show();
            for (int field : {0, 1, 2, 3}) {
                form.chooserBox(field)->setChecked(false);
                form.checkColumns(form.chooserBox(field));
            }
            QVERIFY(form.DBGrid1->gridModel()->columns().isEmpty());
            form.close();
        }
        for (int field : {0, 1, 2, 3})
            QCOMPARE(SettingsFile().readString("ListView", QStringLiteral("Field[%1]").arg(field)), QString("0"));
        QCOMPARE(SettingsFile().readString("ListView", "Field[4]"), QString("0"));
        QVERIFY(!SettingsFile().valueExists("ListView", "Width[0]"));
    }

    // Titel is shrunk to 5 before the click, so the width check proves the click resets it. The
    // order alpha, Beta, Delta, gamma, Zeta (baker, brown, davis, carter, adams) shows that case
    // is ignored.
    void titleClickSortsIgnoringCase()
    {
        TForm_sort form;
        form.DBGrid1->gridModel()->setColumnWidth(2, 5);
        form.DBGrid1TitleClick(2);
        QCOMPARE(main().activeIndex(), QString("index_Titel"));
        QCOMPARE(shownKeys(), (QStringList{"baker", "brown", "davis", "carter", "adams"}));
        QCOMPARE(form.JvComboBox1->currentText(), title(Field::Titel));
        QCOMPARE(form.DBGrid1->gridModel()->columns()[2].width, form.OptimalWidth(Field::Titel));
        QVERIFY(script->messages().isEmpty());

        // A column named Gone is appended at index 4; clicking its title must give message 103 and
        // nothing else.
        form.DBGrid1->gridModel()->appendColumn({"Gone", "Gone", 10});
        form.DBGrid1TitleClick(4);
        QCOMPARE(script->messages(), QStringList{CatalogText(103)});
    }

    // select makes carter current, which is number 4 among the shown adams, baker, brown, carter;
    // the five-record count excludes the keyless record.
    void statusPanels()
    {
        TForm_sort form;
        select(form, {"baker", "carter"});
        form.DBGrid1CellClick();
        QCOMPARE(form.statusPanel(1), QString("  2 record(s). selected"));
        QCOMPARE(form.statusPanel(2), QString("5 record(s). "));
        QCOMPARE(form.statusPanel(3), QString("Rec. No. 4"));
        // The panel says OFF with an empty filter text, even though the table is filtered to hide
        // the keyless record.
        QCOMPARE(form.statusPanel(4), QString("Filter:  OFF"));
        form.EditFilter->setText("Smith");
        QCOMPARE(form.statusPanel(4), QString("Filter:  ON"));
        QCOMPARE(form.statusPanel(2), QString("%1 record(s). ").arg(main().recordCount()));
    }

    void filterEditAndSlider()
    {
        TForm_sort form;
        form.JvComboBox1->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, so the signal is sent by hand to run the
        // window's handler.
        emit form.JvComboBox1->activated(1);
        QCOMPARE(ListFilter().field(), QString("Autor"));
        form.EditFilter->setText("Smith");
        QCOMPARE(shownKeys(), (QStringList{"adams", "baker"})); // Smyth is near enough at 3
        form.TrackBar1->setValue(0);
        QCOMPARE(shownKeys(), QStringList{"adams"});
        // Choosing the field again puts the tolerance back to 3.
        emit form.JvComboBox1->activated(1);
        QCOMPARE(form.TrackBar1->value(), 3);
        QCOMPARE(shownKeys(), (QStringList{"adams", "baker"}));
        form.EditFilter->clear();
        // An empty text turns the table filter off entirely.
        QVERIFY(!main().isFiltered());
    }

    // No standard title matches an optional field's column: the filter falls back to the key.
    void optionalFieldColumnFiltersOnTheKey()
    {
        QList<FieldDef> fields = main().fields();
        fields << FieldDef{"Farbe", FieldType::Text, 50};
        main().setFields(fields);
        TDataModule1::DefinePrimaryIndex(main());
        module->init_alle_felder();
        addReferences();
        SettingsFile().writeBool("ListView", "Field[45]", true);
        TForm_sort form;
        QCOMPARE(form.chooserBox(45)->text(), QString("Farbe"));
        QCOMPARE(filterEntries(form).last(), QString("Farbe"));
        form.JvComboBox1->setCurrentIndex(4);
        emit form.JvComboBox1->activated(4);
        // Choosing Farbe falls back to filtering on Kuerzel and moves the combo box back to its
        // first entry.
        QCOMPARE(ListFilter().field(), QString("Kuerzel"));
        QCOMPARE(form.JvComboBox1->currentIndex(), 0);
    }

    void escapeInTheFilterEditKeepsTheWindowOpen()
    {
        TForm_sort form;
        showAndActivate(form);
        form.EditFilter->setFocus();
        // Escape in the filter edit must not close the window, while the same key in the grid
        // does.
        QTest::keyClick(form.EditFilter, Qt::Key_Escape);
        QVERIFY(form.isVisible());
        form.DBGrid1->setFocus();
        QTest::keyClick(form.DBGrid1, Qt::Key_Escape);
        QVERIFY(!form.isVisible());
    }

    void shiftClickSelectsARange()
    {
        TForm_sort form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        TDBGrid* grid = form.DBGrid1;
        // The point clicked is the centre of the row's first cell in viewport coordinates.
        const auto rowCentre = [grid](int row) { return grid->visualRect(grid->gridModel()->index(row, 0)).center(); };
        // A Shift-click with no anchor only sets it.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, rowCentre(2));
        QCOMPARE(grid->gridModel()->selectedCount(), 1);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rowCentre(1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, rowCentre(3));
        // Rows are sorted before comparing, so the test does not depend on the order in which
        // selectedRecords lists them.
        QList<int> rows;
        for (Bookmark record : grid->gridModel()->selectedRecords())
            rows << grid->gridModel()->rowOf(record);
        std::sort(rows.begin(), rows.end());
        QCOMPARE(rows, (QList<int>{1, 2, 3}));
        QCOMPARE(form.statusPanel(1), QString("  3 record(s). selected"));
    }

    void selectAllWithCtrlA()
    {
        TForm_sort form;
        showAndActivate(form);
        form.DBGrid1->setFocus();
        QTest::keyClick(form.DBGrid1, Qt::Key_A, Qt::ControlModifier);
        // All five shown records are selected, and the last of them becomes current.
        QCOMPARE(form.DBGrid1->gridModel()->selectedCount(), 5);
        QCOMPARE(main().recNo(), 5);
    }

    void typeAheadWithoutWrapAround()
    {
        TForm_sort form;
        showAndActivate(form);
        form.DBGrid1->setFocus();
        main().first();
        // From adams, B moves to the next key starting with b; the third B stays on brown because
        // the search does not wrap, and A from davis finds nothing after it, so the record stays
        // put.
        QTest::keyClick(form.DBGrid1, Qt::Key_B);
        QCOMPARE(main().text(Field::Kuerzel), QString("baker"));
        QTest::keyClick(form.DBGrid1, Qt::Key_B);
        QCOMPARE(main().text(Field::Kuerzel), QString("brown"));
        QTest::keyClick(form.DBGrid1, Qt::Key_B);
        QCOMPARE(main().text(Field::Kuerzel), QString("brown"));
        main().last();
        QTest::keyClick(form.DBGrid1, Qt::Key_A);
        QCOMPARE(main().text(Field::Kuerzel), QString("davis"));
    }

    void wheelNotchMovesOneRow()
    {
        TForm_sort form;
        showAndActivate(form);
        form.DBGrid1->setFocus();
        main().setRecNo(3);
        const QPointF at = form.DBGrid1->viewport()->rect().center();
        // One notch forward is an angle delta of 120 on the y axis, which must move the current
        // record from 3 to 2.
        QWheelEvent forward(at, form.DBGrid1->viewport()->mapToGlobal(at), {}, QPoint(0, 120), Qt::NoButton,
                            Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(form.DBGrid1->viewport(), &forward);
        QCOMPARE(main().recNo(), 2);
    }

    // Yes deletes the three selected records and leaves two; No keeps all five. Either way only
    // one question is asked and the selection is cleared.
    void deleteSelectionAsksOnce_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<int>("remaining");
        QTest::newRow("yes") << Answer::Yes << 2;
        QTest::newRow("no") << Answer::No << 5;
    }

    void deleteSelectionAsksOnce()
    {
        QFETCH(Answer, answer);
        QFETCH(int, remaining);
        TForm_sort form;
        select(form, {"adams", "brown", "davis"});
        script->answers.push_back(answer);
        form.AuswahlLoeschen();
        QCOMPARE(script->messages(), QStringList{CatalogText(41)});
        QCOMPARE(main().recordCount(), remaining);
        QCOMPARE(form.DBGrid1->gridModel()->selectedCount(), 0);
    }

    void deleteWithoutSelection()
    {
        TForm_sort form;
        form.AuswahlLoeschen();
        // With nothing selected, message 40 is shown and nothing is deleted.
        QCOMPARE(script->messages(), QStringList{CatalogText(40)});
        QCOMPARE(main().recordCount(), 5);
    }

    // Sorted and filtered, the editor is handed the record's number in its own order.
    void editHandOffLandsOnTheChosenRecord()
    {
        {
            TForm_sort form;
            form.DBGrid1TitleClick(2);
            form.TrackBar1->setValue(0);
            form.EditFilter->setText("b");
            QCOMPARE(shownKeys(), (QStringList{"baker", "brown"}));
            select(form, {"brown"});
            form.GotoBearbeiten();
            QCOMPARE(PendingRecordNumber, 2);
        }
        QCOMPARE(PendingRecordNumber, 4);
        main().setRecNo(PendingRecordNumber);
        QCOMPARE(main().text(Field::Kuerzel), QString("brown"));
    }

    void editNeedsExactlyOneRow()
    {
        TForm_sort form;
        select(form, {"adams", "baker"});
        form.GotoBearbeiten();
        // Two selected rows give message 73, and no record is handed over.
        QCOMPARE(script->messages(), QStringList{CatalogText(73)});
        QCOMPARE(PendingRecordNumber, 0);
    }

    void negativePendingNumberOpensAtThatRecord()
    {
        // A negative pending number names the record to open at, here 4, which is brown; the
        // window resets it to 0 once used.
        PendingRecordNumber = -4;
        TForm_sort form;
        form.show();
        QCOMPARE(main().text(Field::Kuerzel), QString("brown"));
        QCOMPARE(PendingRecordNumber, 0);
    }

    // Destroying the window puts back the Kuerzel index, switches the table filter off and clears
    // the stored filter text.
    void destroyingGivesTheTableBack()
    {
        {
            TForm_sort form;
            form.DBGrid1TitleClick(1);
            form.EditFilter->setText("Smith");
        }
        QCOMPARE(main().activeIndex(), QString("index_Kuerzel"));
        QVERIFY(!main().isFiltered());
        QVERIFY(ListFilter().text().isEmpty());
    }

    void keywordListAndDoubleClickFilter()
    {
        TForm_sort form;
        // The five keyword entries yield four items, so Review and review count as one.
        QCOMPARE(form.ListBox1->count(), 4);
        form.BtEinblendenClick();
        QVERIFY(form.Panel1->isVisibleTo(&form));
        form.ListBox1->setCurrentItem(form.ListBox1->findItems("Statistics", Qt::MatchExactly).first());
        // A double-click shows the keyword column and sets its filter to the item at tolerance 0,
        // so only adams remains.
        form.ListBox1DblClick();
        QVERIFY(form.chooserBox(Field::Schlagworte)->isChecked());
        QVERIFY(columnFields(form).contains("Schlagworte"));
        QCOMPARE(form.JvComboBox1->currentText(), QString("Tags"));
        QCOMPARE(form.TrackBar1->value(), 0);
        QCOMPARE(shownKeys(), QStringList{"adams"});
    }

    void markingTheKeywordsOfTheSelection()
    {
        TForm_sort form;
        form.show();
        form.BtEinblendenClick();
        select(form, {"brown", "carter"});
        // The cell click marks in the list the keywords of the selected records: Alpha from brown
        // and Beta from carter.
        form.DBGrid1CellClick();
        QStringList marked;
        for (const QListWidgetItem* item : form.ListBox1->selectedItems())
            marked << item->text();
        marked.sort();
        QCOMPARE(marked, (QStringList{"Alpha", "Beta"}));
    }

    void groupingTheSelection()
    {
        TForm_sort form;
        select(form, {"carter", "davis"});
        // The queued input is placed in front of existing keywords with a comma and space, and
        // becomes the whole value where there were none.
        script->inputs.push_back(QStringLiteral("Physics"));
        form.BtGroupClick();
        QCOMPARE(main().valueAt(recordOf("carter"), Field::Schlagworte), QString("Physics, Beta"));
        QCOMPARE(main().valueAt(recordOf("davis"), Field::Schlagworte), QString("Physics"));
        QVERIFY(!form.ListBox1->findItems("Physics", Qt::MatchExactly).isEmpty());
    }

    // The main window opens the list for a negative pending record number; the list lands on that record.
    void mainWindowOpensTheListAtThePendingRecord()
    {
        TForm1 shell;
        // The table is emptied and refilled, so the record numbers match the References order.
        main().emptyTable(); // start-up loaded the (missing) database file
        addReferences();
        PendingRecordNumber = -4;
        QString current;
        QTimer::singleShot(0, this, [&current, this] {
            if (auto* list = qobject_cast<TForm_sort*>(QApplication::activeModalWidget())) {
                current = main().text(Field::Kuerzel);
                list->close();
            }
        });
        shell.OpenPendingWindow();
        QCOMPARE(current, QString("brown"));
        QCOMPARE(PendingRecordNumber, 0);
        QVERIFY(!main().isFiltered());
    }

    void deletingAKeyword()
    {
        TForm_sort form;
        form.BtDeleteSchlagwortClick();
        // With no item current, the delete shows message 92 and changes nothing.
        QCOMPARE(script->messages(), QStringList{CatalogText(92)});
        // MatchFixedString ignores case, and the delete removes both Review from adams and review
        // from baker, so the keyword is matched without case.
        QListWidgetItem* review = form.ListBox1->findItems("review", Qt::MatchFixedString).first();
        form.ListBox1->setCurrentItem(review);
        form.BtDeleteSchlagwortClick();
        QCOMPARE(main().valueAt(recordOf("adams"), Field::Schlagworte), QString("Statistics"));
        QCOMPARE(main().valueAt(recordOf("baker"), Field::Schlagworte), QString());
        QVERIFY(form.ListBox1->findItems("review", Qt::MatchFixedString).isEmpty());
    }
};

QTEST_MAIN(UnitSortTest)
#include "tst_unit_sort.moc"
