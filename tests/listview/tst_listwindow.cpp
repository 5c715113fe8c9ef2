// Tests of the list window: opening, chooser, columns, sorting, status, selection, keys, editing, deleting, filter and
// keywords.
#include "ListWindowFixture.h"
#include "WindowTexts.h"
#include "app/MainWindow.h"
#include "biblio/RecordingWordProcessors.h"
#include "dbctrls/DbGrid.h"
#include "editor/PipeReader.h"
#include "listview/ListFilter.h"
#include "listview/ListRules.h"
#include "listview/ListWindow.h"
#include "platform/IniFile.h"
#include "platform/ProcessValues.h"
#include "platform/ScriptedDialogs.h"
#include "platform/Settings.h"
#include "store/Catalog.h"
#include "store/DataModule.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

namespace {

// One reference record held as UTF-8 C strings; addReferences writes each member into the matching
// field: key, author, title, year and keywords.
struct Reference {
    const char* key;
    const char* author;
    const char* title;
    const char* year;
    const char* keywords;
};

// In primary order; the record without a key comes first.
const Reference References[] = {
    {"", "Nobody", "x", "", ""},
    {"adams", "Smith, John", "Zeta functions", "2001", "Statistics, Review"},
    {"baker", "Smyth, Anne", "alpha particles", "1999", "review"},
    {"brown", "Jones, Bob", "Beta decay", "2010", "Alpha"},
    {"carter", "Miller, Sue", "gamma rays", "2005", "Beta"},
    {"davis", "Brown, Tim", "Delta waves", "2003", ""},
};

} // namespace

// Qt Test harness for ListWindow. The fixture base, inherited privately as class bases are by
// default, supplies main(), script, module, home, shownKeys and the program start and stop. Each
// private slot is a test, and Qt Test runs init before each one and cleanup after it.
class ListWindowTest : public QObject, ListWindowFixture {
    Q_OBJECT

    static QStringList columnFields(const ListWindow& form)
    {
        // Collects the field name of each grid column in display order, so tests can compare
        // column layouts as plain string lists.
        QStringList names;
        for (const GridColumn& column : form.grid->gridModel()->columns())
            names << column.fieldName;
        return names;
    }

    static QStringList filterEntries(const ListWindow& form)
    {
        // Reads only the visible texts of the filter-field combo, in order; the field number
        // stored as entry data is checked separately where it matters.
        QStringList entries;
        for (int i = 0; i < form.filterFieldBox->count(); ++i)
            entries << form.filterFieldBox->itemText(i);
        return entries;
    }

    Bookmark recordOf(const QString& key)
    {
        // Scans in the table's order and returns the first record whose key equals the argument.
        // So "" finds the keyless record and a duplicated key finds the earlier record. Returns
        // bookmark 0 when nothing matches.
        for (Bookmark record : main().allInOrder())
            if (main().valueAt(record, Field::Kuerzel) == key)
                return record;
        return 0;
    }

    void select(ListWindow& form, const QStringList& keys)
    {
        // Adds each key's record to the grid selection without clearing earlier picks. It then
        // makes the last key's record current, so the status and record-number panels refer to
        // that record.
        for (const QString& key : keys)
            form.grid->gridModel()->selectRecord(recordOf(key));
        main().gotoBookmark(recordOf(keys.last()));
    }

    // Field titles are catalog texts at FieldTitleBase plus the field number, so title(2) is the
    // Titel field's caption in the current language.
    static QString title(int field) { return CatalogText(FieldTitleBase + field); }

    static void showAndActivate(ListWindow& form)
    {
        form.show();
        form.activateWindow();
        // Waits until the window is active, so that later key and mouse clicks reach it.
        QVERIFY(QTest::qWaitForWindowActive(&form));
    }

    void addReferences()
    {
        // Appends and posts one record per entry of References, in array order; the primary order
        // by key then lists the keyless record first.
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
    void init()
    {
        // Every test starts the program afresh and then holds exactly the six references.
        startProgram();
        addReferences();
    }

    void cleanup() { stopProgram(); }

    void firstOpeningWithNoSettings()
    {
        // Expected widths are computed at 96 dpi from the longest text of each of the first four
        // fields, before the window exists.
        QList<int> expectedWidths;
        for (int field : {0, 1, 2, 3})
            expectedWidths << OptimalWidth(LongestText(main(), field), 96);
        ListWindow form;
        QCOMPARE(columnFields(form), (QStringList{"Kuerzel", "Autor", "Titel", "Jahr"}));
        QList<int> widths;
        // Column widths are in device pixels. Scaling by 96 over the window's logical dpi, with
        // integer division, turns them back into 96-dpi units to match OptimalWidth(…, 96).
        for (const GridColumn& column : form.grid->gridModel()->columns())
            widths << column.width * 96 / form.logicalDpiX();
        QCOMPARE(widths, expectedWidths);
        QCOMPARE(filterEntries(form), (QStringList{title(0), title(1), title(2), title(3)}));
        for (int field : {0, 1, 2, 3})
            QVERIFY(form.chooserBox(field)->isChecked());
        QVERIFY(!form.chooserBox(4)->isChecked());
        // With no settings only fields 0 to 3 are ticked. Fields 29 and 39 have no chooser box
        // while 34 and 44 do; chooserBox returns null for a field without a box.
        QVERIFY(!form.chooserBox(29) && !form.chooserBox(39) && form.chooserBox(34) && form.chooserBox(44));
        QVERIFY(form.keywordPanel->isHidden());
        QCOMPARE(form.toleranceSlider->value(), 3);
        // An empty filter box filters nothing: the record without a key is listed too.
        QVERIFY(!main().isFiltered());
        // All six records in primary order, the keyless one first.
        QCOMPARE(shownKeys(), (QStringList{"", "adams", "baker", "brown", "carter", "davis"}));
        // Opening plays exactly one sound, "OPEN".
        QCOMPARE(script->soundsPlayed(), QStringList{"OPEN"});
        for (QPushButton* office : {form.wordButton, form.writerButton, form.wordTableButton})
            QVERIFY(!office->isEnabled()); // no office link in this test
        for (QPushButton* ready :
             {form.lyxButton, form.exportBibTeXButton, form.csvButton, form.excelButton, form.htmlButton})
            QVERIFY(ready->isEnabled());
    }

    // Every box shows its whole title without touching the next one, and every text is in the language chosen, in each
    // language and at each screen width.
    void chooserShowsWholeTitles_data()
    {
        // Sixteen rows: four language offsets times four screen widths, with large true only for
        // 1600 and 1920.
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("large");
        for (const auto& [name, language] :
             {std::pair{"German", 0}, {"English", 1000}, {"French", 2000}, {"Spanish", 3000}})
            for (const auto& [width, large] : {std::pair{1280, false}, {1366, false}, {1600, true}, {1920, true}})
                QTest::addRow("%s, %d", name, width) << language << width << large;
    }
    void chooserShowsWholeTitles()
    {
        QFETCH(int, language);
        QFETCH(int, width);
        QFETCH(bool, large);
        // LanguageOffset and LargeScreen are globals set before form is constructed, so the window
        // is built with them.
        LanguageOffset = language;
        LargeScreen = large;
        ListWindow form;
        form.setWindowState(Qt::WindowNoState);
        form.resize(width, 700);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The chooser must hold 36 boxes, and the Titel box's text must equal the catalog title
        // for the chosen language.
        const QList<QCheckBox*> boxes = form.fieldChooser->findChildren<QCheckBox*>();
        QCOMPARE(boxes.size(), 36);
        QCOMPARE(form.chooserBox(Field::Titel)->text(), title(Field::Titel));
        for (const QCheckBox* box : boxes) {
            const QString where = box->text() + QStringLiteral(" at ") + QString::number(box->x());
            QVERIFY2(box->width() >= box->sizeHint().width() && box->height() >= box->sizeHint().height(),
                     qPrintable(where));
            // Each box must reach its size hint, lie inside the chooser and overlap no other box.
            // The failure message names the box text and its x position.
            QVERIFY2(form.fieldChooser->rect().contains(box->geometry()), qPrintable(where));
            for (const QCheckBox* other : boxes)
                QVERIFY2(other == box || !other->geometry().intersects(box->geometry()), qPrintable(where));
        }
        // The keyword panel is opened first, so its texts are among those VisibleTexts collects
        // for the language check.
        form.toggleKeywordPanel();
        const QStringList foreign = TextsOfOtherLanguages(VisibleTexts(&form), language);
        QVERIFY2(foreign.isEmpty(), qPrintable(foreign.join(QStringLiteral(" / "))));
    }

    void checkColumnsInsertPositions_data()
    {
        QTest::addColumn<QList<int>>("shown");  // fields shown when the window opens
        QTest::addColumn<QList<int>>("clicks"); // chooser boxes clicked in turn
        QTest::addColumn<QStringList>("columns");
        // Each row ticks the fields in shown in settings, clicks the listed boxes in turn and
        // expects these column fields in order. In "lands at position n", field 2 goes in at index
        // 2, after Abstrakt and ArtVeroeff and before Preis, not after all shown columns. The
        // extra click on 10 in the next row then hides Abstrakt.
        QTest::newRow("type appended after the four")
            << QList<int>{0, 1, 2, 3} << QList<int>{5} << QStringList{"Kuerzel", "Autor", "Titel", "Jahr", "Typ"};
        QTest::newRow("hidden and shown again at its number")
            << QList<int>{0, 1, 2, 3} << QList<int>{1, 1} << QStringList{"Kuerzel", "Autor", "Titel", "Jahr"};
        QTest::newRow("hidden, shown and hidden again")
            << QList<int>{0, 1, 2, 3} << QList<int>{1, 1, 1} << QStringList{"Kuerzel", "Titel", "Jahr"};
        QTest::newRow("lands at position n among the shown")
            << QList<int>{10, 20, 40} << QList<int>{2} << QStringList{"Abstrakt", "ArtVeroeff", "Titel", "Preis"};
        QTest::newRow("moved, then the one before it hidden")
            << QList<int>{10, 20, 40} << QList<int>{2, 10} << QStringList{"ArtVeroeff", "Titel", "Preis"};
        QTest::newRow("keywords appended") << QList<int>{0, 1, 2, 3} << QList<int>{43}
                                           << QStringList{"Kuerzel", "Autor", "Titel", "Jahr", "Schlagworte"};
    }

    void checkColumnsInsertPositions()
    {
        QFETCH(QList<int>, shown);
        QFETCH(QList<int>, clicks);
        QFETCH(QStringList, columns);
        // Writes every standard field's mark, false where the field is not in shown, so no default
        // mark is left over.
        for (int field = 0; field < StandardFieldCount; ++field)
            SettingsFile().writeBool("ListView", QStringLiteral("Field[%1]").arg(field), shown.contains(field));
        ListWindow form;
        for (int field : clicks) {
            QCheckBox* box = form.chooserBox(field);
            // A click is simulated by flipping the box and then calling toggleColumn with it, the
            // same pairing the other tests use.
            box->setChecked(!box->isChecked());
            form.toggleColumn(box);
        }
        QCOMPARE(columnFields(form), columns);
        // The filter-field list offers exactly the shown columns, each entry tied to its column's field.
        QStringList titles;
        QList<int> entryFields;
        for (int entry = 0; entry < form.filterFieldBox->count(); ++entry)
            entryFields << form.filterFieldBox->itemData(entry).toInt();
        // Walks the expected columns alongside the entries. Entry i must carry the field number of
        // column i, while titles collects the expected entry texts.
        for (const QString& name : columns) {
            titles << title(main().fieldIndex(name));
            QCOMPARE(entryFields.value(int(titles.size()) - 1), main().fieldIndex(name));
        }
        QCOMPARE(filterEntries(form), titles);
    }

    void movedColumnsTakeTheirStoredWidths()
    {
        // Autor is hidden, so the grid opens with Kuerzel, Titel and Jahr, and Titel sits at
        // column 1; that column is then resized to 42 by hand.
        SettingsFile().writeBool("ListView", "Field[1]", false);
        SettingsFile().writeInteger("ListView", "Width[2]", 99);
        SettingsFile().writeInteger("ListView", "Width[1]", 55);
        ListWindow form;
        GridModel* model = form.grid->gridModel();
        model->setColumnWidth(1, 42); // Titel, resized by hand
        // Showing Autor again puts it at column 1 and moves Titel to column 2. The checks expect
        // 55 and 99 from settings, so the hand-set 42 does not follow Titel.
        form.chooserBox(1)->setChecked(true);
        form.toggleColumn(form.chooserBox(1));
        QCOMPARE(model->columns()[1].width, 55);
        QCOMPARE(model->columns()[2].width, 99);
    }

    // A ticked box is a shown column after reopening: both fields titled "Type" come back.
    void bothTypeColumnsComeBack()
    {
        // Fields 5 and 26 (Typ and Art) are ticked in settings before opening.
        SettingsFile().writeBool("ListView", "Field[5]", true);
        SettingsFile().writeBool("ListView", "Field[26]", true);
        {
            ListWindow form;
            form.show();
            QVERIFY(columnFields(form).contains("Typ"));
            QVERIFY(columnFields(form).contains("Art"));
            QVERIFY(form.chooserBox(Field::Typ)->isChecked());
            QVERIFY(form.chooserBox(Field::Art)->isChecked());
            form.close();
        }
        // Closing adds the "KLOPF" sound after "OPEN" and writes the marks and widths of the shown
        // columns, here including Width[5] and Width[2].
        QCOMPARE(script->soundsPlayed(), (QStringList{"OPEN", "KLOPF"}));
        QVERIFY(SettingsFile().readBool("ListView", "Field[5]", false));
        QVERIFY(SettingsFile().valueExists("ListView", "Width[5]"));
        QVERIFY(SettingsFile().valueExists("ListView", "Width[2]"));
    }

    void hidingEveryColumnStoresMarksAndNoWidths()
    {
        {
            ListWindow form;
            form.show();
            // Unticks the four default columns one by one until the grid has no column left.
            for (int field : {0, 1, 2, 3}) {
                form.chooserBox(field)->setChecked(false);
                form.toggleColumn(form.chooserBox(field));
            }
            QVERIFY(form.grid->gridModel()->columns().isEmpty());
            form.close();
        }
        // Each mark is stored as the string "0", field 4 included although it was never shown.
        // With no column left, no Width[0] entry is written.
        for (int field : {0, 1, 2, 3})
            QCOMPARE(SettingsFile().readString("ListView", QStringLiteral("Field[%1]").arg(field)), QString("0"));
        QCOMPARE(SettingsFile().readString("ListView", "Field[4]"), QString("0"));
        QVERIFY(!SettingsFile().valueExists("ListView", "Width[0]"));
    }

    void titleClickSortsIgnoringCase()
    {
        ListWindow form;
        // Column 2 is shrunk to 5 first, so the check shows that sorting resets it to the field's
        // optimal width.
        form.grid->gridModel()->setColumnWidth(2, 5);
        form.sortByColumn(2);
        QCOMPARE(main().activeIndex(), QString("index_Titel"));
        // Case is ignored: alpha, Beta, Delta, gamma, x, Zeta gives baker, brown, davis, carter,
        // the keyless record, adams. A case-sensitive order would put the capitalised titles
        // first.
        QCOMPARE(shownKeys(), (QStringList{"baker", "brown", "davis", "carter", "", "adams"}));
        QCOMPARE(form.filterFieldBox->currentText(), title(Field::Titel));
        // Sorting also moves the filter-field entry to the sorted column, shows no message and
        // resizes that column.
        QCOMPARE(form.grid->gridModel()->columns()[2].width, form.optimalWidth(Field::Titel));
        QVERIFY(script->messages().isEmpty());

        // Adds a fifth column whose field name, Gone, is not in the table. Sorting by it shows
        // catalog message 103 and nothing else.
        form.grid->gridModel()->appendColumn({"Gone", "Gone", 10});
        form.sortByColumn(4);
        QCOMPARE(script->messages(), QStringList{CatalogText(103)});
    }

    void statusPanels()
    {
        ListWindow form;
        // select makes carter current. In primary order ("", adams, baker, brown, carter, davis)
        // carter is the fifth record, hence Rec. No. 5.
        select(form, {"baker", "carter"});
        form.showSelectionState();
        QCOMPARE(form.statusPanel(1), QString("  2 record(s). selected"));
        QCOMPARE(form.statusPanel(2), QString("6 record(s). "));
        QCOMPARE(form.statusPanel(3), QString("Rec. No. 5"));
        QCOMPARE(form.statusPanel(4), QString("Filter:  OFF"));
        // Setting the text filters at once. Panel 2 then counts the records the filter leaves,
        // read back from recordCount rather than given as a fixed number.
        form.filterEdit->setText("Smith");
        QCOMPARE(form.statusPanel(4), QString("Filter:  ON"));
        QCOMPARE(form.statusPanel(2), QString("%1 record(s). ").arg(main().recordCount()));
    }

    // The record number shows the record the table is on after every way of moving there.
    void statusFollowsTheCurrentRecord_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("expected"); // the key of the record then current
        // Starting on adams (record 2), Down reaches baker. Page Down passes the last of six rows
        // and stops on davis. Typing C jumps to carter. Sorting by Titel keeps adams current,
        // though it is now last.
        QTest::newRow("arrow down") << "down"
                                    << "baker";
        QTest::newRow("page down") << "pagedown"
                                   << "davis";
        QTest::newRow("type-ahead") << "typeahead"
                                    << "carter";
        QTest::newRow("sorting moves the record") << "sort"
                                                  << "adams";
    }

    void statusFollowsTheCurrentRecord()
    {
        QFETCH(QString, action);
        QFETCH(QString, expected);
        ListWindow form;
        showAndActivate(form);
        // The grid gets focus so that key clicks reach it. adams is made current through the
        // table, not the grid, and panel 3 must already follow.
        form.grid->setFocus();
        main().gotoBookmark(recordOf("adams"));
        QCOMPARE(form.statusPanel(3), QString("Rec. No. 2"));
        if (action == "down")
            QTest::keyClick(form.grid, Qt::Key_Down);
        else if (action == "pagedown")
            QTest::keyClick(form.grid, Qt::Key_PageDown);
        else if (action == "typeahead")
            QTest::keyClick(form.grid, Qt::Key_C);
        else
            form.sortByColumn(2);
        QCOMPARE(main().text(Field::Kuerzel), expected);
        // The record number is compared with recNo after the move, so after sorting it must show
        // adams's new position.
        QCOMPARE(form.statusPanel(3), QStringLiteral("Rec. No. %1").arg(main().recNo()));
    }

    // A title far longer than the screen is wide leaves room for the year at first opening.
    void longValuesLeaveTheYearOnScreen()
    {
        // One record with a 400-character author and a 500-character title, longer than any screen
        // is wide.
        main().append();
        main().setText(Field::Kuerzel, "long");
        main().setText(Field::Autor, QString(400, u'a'));
        main().setText(Field::Titel, QString(500, u't'));
        main().post();
        ListWindow form;
        form.resize(1280, 800);
        showAndActivate(form);
        const DbGrid* grid = form.grid;
        QCOMPARE(grid->gridModel()->columns()[3].fieldName, QString("Jahr"));
        // Column 3 (Jahr) must end inside the viewport, so the long columns are held narrower at
        // first opening.
        QVERIFY(grid->columnViewportPosition(3) + grid->columnWidth(3) <= grid->viewport()->width());
        form.sortByColumn(2);
        // After sorting, the Titel column gets OptimalWidth for 40 at the window's dpi, though the
        // title has 500 characters.
        QCOMPARE(grid->gridModel()->columns()[2].width, OptimalWidth(40, form.logicalDpiX()));
    }

    void filterEditAndSlider()
    {
        ListWindow form;
        // Entry 1 is the Autor column. After activated is emitted, ListFilter reports Autor as the
        // filter field.
        form.filterFieldBox->setCurrentIndex(1);
        emit form.filterFieldBox->activated(1);
        QCOMPARE(ListFilter().field(), QString("Autor"));
        form.filterEdit->setText("Smith");
        // Tolerance 3 lets Smyth, Anne match Smith; at 0 only Smith, John remains.
        QCOMPARE(shownKeys(), (QStringList{"adams", "baker"})); // Smyth is near enough at 3
        form.toleranceSlider->setValue(0);
        QCOMPARE(shownKeys(), QStringList{"adams"});
        // Choosing the field again puts the tolerance back to 3.
        emit form.filterFieldBox->activated(1);
        QCOMPARE(form.toleranceSlider->value(), 3);
        QCOMPARE(shownKeys(), (QStringList{"adams", "baker"}));
        // Clearing the text removes the filter altogether rather than filtering for an empty
        // value.
        form.filterEdit->clear();
        QVERIFY(!main().isFiltered());
    }

    // Choosing a field or moving the slider with an empty filter box hides nothing and the status says so.
    void emptyFilterBoxMeansNoFilter_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("opening") << "";
        QTest::newRow("choosing a field") << "field";
        QTest::newRow("moving the slider") << "slider";
        QTest::newRow("typing and clearing") << "typing";
    }

    void emptyFilterBoxMeansNoFilter()
    {
        QFETCH(QString, action);
        ListWindow form;
        form.show();
        // Each action leaves the filter text empty. In every row the table must stay unfiltered
        // with all six records, and panel 4 must show OFF.
        if (action == "field") {
            form.filterFieldBox->setCurrentIndex(3); // the year, blank in one record
            emit form.filterFieldBox->activated(3);
        } else if (action == "slider") {
            form.toleranceSlider->setValue(6);
        } else if (action == "typing") {
            form.filterEdit->setText("Smith");
            form.filterEdit->clear();
        }
        QVERIFY(!main().isFiltered());
        QCOMPARE(main().recordCount(), 6);
        QCOMPARE(form.statusPanel(2), QString("6 record(s). "));
        QCOMPARE(form.statusPanel(4), QString("Filter:  OFF"));
    }

    // In English fields 5 and 26 are both titled "Type": each column and entry keeps its own field.
    void fieldsSharingATitleStayApart()
    {
        ListWindow form;
        QCOMPARE(form.chooserBox(Field::Typ)->text(), form.chooserBox(Field::Art)->text());
        form.chooserBox(Field::Typ)->setChecked(true);
        form.toggleColumn(form.chooserBox(Field::Typ));
        form.chooserBox(Field::Art)->setChecked(true);
        form.toggleColumn(form.chooserBox(Field::Art));
        QCOMPARE(columnFields(form), (QStringList{"Kuerzel", "Autor", "Titel", "Jahr", "Typ", "Art"}));
        // Entries are looked up by their field data, because Typ and Art have the same text and a
        // search by text could not tell them apart.
        const int typEntry = form.filterFieldBox->findData(Field::Typ);
        form.filterFieldBox->setCurrentIndex(typEntry);
        emit form.filterFieldBox->activated(typEntry);
        QCOMPARE(ListFilter().field(), QString("Typ"));
        // Hiding the second one takes its own column and entry away.
        form.chooserBox(Field::Art)->setChecked(false);
        form.toggleColumn(form.chooserBox(Field::Art));
        QCOMPARE(columnFields(form), (QStringList{"Kuerzel", "Autor", "Titel", "Jahr", "Typ"}));
        // After Art is hidden its entry is gone, and the current entry is still Typ's at the same
        // index, since Art's entry came after it.
        QCOMPARE(form.filterFieldBox->findData(Field::Art), -1);
        QCOMPARE(form.filterFieldBox->currentIndex(), typEntry);
    }

    // An optional field's entry is tied to its field like any other: the filter and type-ahead use that field.
    void optionalFieldColumnFiltersOnItsField()
    {
        // Appends a text field Farbe of length 50 to the table's definition. It then rebuilds the
        // primary index and refreshes the module's field names before adding the references. The
        // test expects Farbe as field 45.
        QList<FieldDef> fields = main().fields();
        fields << FieldDef{"Farbe", FieldType::Text, 50};
        main().setFields(fields);
        DataModule::definePrimaryIndex(main());
        module->refreshBibFieldNames();
        addReferences();
        // Field 45 is ticked in settings, so Farbe opens as a fifth column and as the last filter
        // entry.
        SettingsFile().writeBool("ListView", "Field[45]", true);
        ListWindow form;
        QCOMPARE(form.chooserBox(45)->text(), QString("Farbe"));
        QCOMPARE(filterEntries(form).last(), QString("Farbe"));
        // Record 2 in primary order gets the value red; filtering Farbe for red then lists only
        // adams.
        main().setRecNo(2);
        main().setText(45, "red");
        main().post();
        // Entry 4 is Farbe, after the entries of the four default columns.
        form.filterFieldBox->setCurrentIndex(4);
        emit form.filterFieldBox->activated(4);
        QCOMPARE(ListFilter().field(), QString("Farbe"));
        QCOMPARE(form.filterFieldBox->currentIndex(), 4);
        form.filterEdit->setText("red");
        QCOMPARE(shownKeys(), QStringList{"adams"});
    }

    void escapeInTheFilterEditKeepsTheWindowOpen()
    {
        ListWindow form;
        showAndActivate(form);
        form.filterEdit->setFocus();
        // Escape in the filter edit must leave the window open; the same key in the grid closes
        // it.
        QTest::keyClick(form.filterEdit, Qt::Key_Escape);
        QVERIFY(form.isVisible());
        form.grid->setFocus();
        QTest::keyClick(form.grid, Qt::Key_Escape);
        QVERIFY(!form.isVisible());
    }

    void shiftClickSelectsARange()
    {
        ListWindow form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        DbGrid* grid = form.grid;
        // Row centres come from the grid's visual rectangles in column 0, so clicks hit rows
        // whatever the row height.
        const auto rowCentre = [grid](int row) { return grid->visualRect(grid->gridModel()->index(row, 0)).center(); };
        // A Shift-click with no anchor only sets it.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, rowCentre(2));
        QCOMPARE(grid->gridModel()->selectedCount(), 1);
        // A plain click on row 1 and a Shift-click on row 3 must select rows 1 to 3 inclusive.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rowCentre(1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, rowCentre(3));
        QList<int> rows;
        for (Bookmark record : grid->gridModel()->selectedRecords())
            rows << grid->gridModel()->rowOf(record);
        // The order of selectedRecords is not relied on: rows are sorted before comparing.
        std::sort(rows.begin(), rows.end());
        QCOMPARE(rows, (QList<int>{1, 2, 3}));
        QCOMPARE(form.statusPanel(1), QString("  3 record(s). selected"));
    }

    // The grid by keyboard: Shift+arrows select from where they began and give back rows on the way back,
    // Ctrl+Space toggles a row, Ctrl+Shift+S sorts by the current column, Enter opens the record, Tab leaves.
    void gridByKeyboard()
    {
        ListWindow form;
        showAndActivate(form);
        DbGrid* grid = form.grid;
        grid->setFocus();
        // Starts on row 1 in column 2 (Titel), the column the Ctrl+Shift+S step later sorts by.
        grid->setCurrentIndex(grid->gridModel()->index(1, 2));
        const auto selectedRows = [grid] {
            QList<int> rows;
            for (Bookmark record : grid->gridModel()->selectedRecords())
                rows << grid->gridModel()->rowOf(record);
            std::sort(rows.begin(), rows.end());
            return rows;
        };
        // Down moves to row 2 without selecting. The two Shift+Down steps then select from row 2
        // to row 4.
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(selectedRows(), (QList<int>{2, 3, 4}));
        // Going back, each Shift+Up gives back the row it leaves. Passing row 2 and going on to
        // row 1 ends with rows 1 and 2 selected.
        QTest::keyClick(grid, Qt::Key_Up, Qt::ShiftModifier);
        QCOMPARE(selectedRows(), (QList<int>{2, 3}));
        QTest::keyClick(grid, Qt::Key_Up, Qt::ShiftModifier);
        QTest::keyClick(grid, Qt::Key_Up, Qt::ShiftModifier);
        QCOMPARE(selectedRows(), (QList<int>{1, 2}));
        // Ctrl+Space toggles the current row, row 1, off and leaves row 2.
        QTest::keyClick(grid, Qt::Key_Space, Qt::ControlModifier);
        QCOMPARE(selectedRows(), (QList<int>{2}));
        // A screen reader hears the selection: the view's selection model holds the selected rows.
        QAccessibleTableInterface* table = QAccessible::queryAccessibleInterface(grid)->tableInterface();
        QCOMPARE(table->selectedRowCount(), 1);
        QVERIFY(table->cellAt(2, 0)->state().selected);
        QVERIFY(!table->cellAt(1, 0)->state().selected);

        QTest::keyClick(grid, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(main().activeIndex(), QString("index_Titel"));

        QTest::keyClick(grid, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != grid);

        // Return on davis must close the window without a message and leave the current record's
        // number for the editor.
        main().gotoBookmark(recordOf("davis"));
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Return);
        QVERIFY(script->messages().isEmpty());
        QVERIFY(!form.isVisible());
        QCOMPARE(PendingRecordNumber, main().recNo());
    }

    // Every command button answers an access key or a shortcut, and no two buttons share a name.
    void everyButtonHasAKeyAndItsOwnName()
    {
        ListWindow form;
        showAndActivate(form);
        QSet<QString> names;
        for (QPushButton* button : form.findChildren<QPushButton*>()) {
            // mnemonic yields an empty sequence when the text has no & marker, so such a button
            // must have a shortcut instead.
            const bool accessKey = QKeySequence::mnemonic(button->text()) != QKeySequence();
            QVERIFY2(accessKey || !button->shortcut().isEmpty(), qPrintable(button->objectName()));
            QVERIFY2(!button->accessibleName().isEmpty(), qPrintable(button->objectName()));
            QVERIFY2(!names.contains(button->accessibleName()), qPrintable(button->accessibleName()));
            names << button->accessibleName();
        }
        // Ctrl+W closes the window; QTRY_VERIFY retries while the event loop runs, in case the
        // close comes later.
        QTest::keyClick(form.grid, Qt::Key_W, Qt::ControlModifier);
        QTRY_VERIFY(!form.isVisible());
    }

    void selectAllWithCtrlA()
    {
        ListWindow form;
        showAndActivate(form);
        form.grid->setFocus();
        // Ctrl+A selects all six records and leaves the last one (number 6) current.
        QTest::keyClick(form.grid, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(form.grid->gridModel()->selectedCount(), 6);
        QCOMPARE(main().recNo(), 6);
    }

    void typeAheadWithoutWrapAround()
    {
        ListWindow form;
        showAndActivate(form);
        form.grid->setFocus();
        // From the first record, each B moves to the next key starting with b: baker, then brown.
        // A third B stays on brown instead of wrapping to baker. From davis, A finds no later
        // match and stays put.
        main().first();
        QTest::keyClick(form.grid, Qt::Key_B);
        QCOMPARE(main().text(Field::Kuerzel), QString("baker"));
        QTest::keyClick(form.grid, Qt::Key_B);
        QCOMPARE(main().text(Field::Kuerzel), QString("brown"));
        QTest::keyClick(form.grid, Qt::Key_B);
        QCOMPARE(main().text(Field::Kuerzel), QString("brown"));
        main().last();
        QTest::keyClick(form.grid, Qt::Key_A);
        QCOMPARE(main().text(Field::Kuerzel), QString("davis"));
    }

    // The wheel scrolls the rows; the Ctrl-click selection and the current record stay.
    void wheelScrollsAndKeepsTheSelection()
    {
        // Adds sixty more records keyed zz00 to zz59, so the rows outnumber what an 800 by 500
        // window shows and the grid can scroll.
        for (int i = 0; i < 60; ++i) {
            main().append();
            main().setText(Field::Kuerzel, QStringLiteral("zz%1").arg(i, 2, 10, QLatin1Char('0')));
            main().post();
        }
        main().first();
        ListWindow form;
        form.resize(800, 500);
        showAndActivate(form);
        DbGrid* grid = form.grid;
        const auto rowCentre = [grid](int row) { return grid->visualRect(grid->gridModel()->index(row, 0)).center(); };
        // Ctrl-clicks add rows 1 and 3 to the selection, one at a time.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, rowCentre(1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ControlModifier, rowCentre(3));
        QCOMPARE(grid->gridModel()->selectedCount(), 2);
        const Bookmark current = main().bookmark();
        const QPointF at = grid->viewport()->rect().center();
        // One wheel notch with a negative vertical delta scrolls towards later rows; the event is
        // sent straight to the viewport.
        QWheelEvent back(at, grid->viewport()->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(grid->viewport(), &back);
        QVERIFY(grid->verticalScrollBar()->value() > 0);
        QCOMPARE(grid->gridModel()->selectedCount(), 2);
        // The wheel must move only the scroll bar: the same two records stay selected and the
        // current record is unchanged.
        QCOMPARE(main().bookmark(), current);
        QCOMPARE(form.statusPanel(1), QString("  2 record(s). selected"));
    }

    void deleteSelectionAsksOnce_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<int>("remaining");
        QTest::addColumn<int>("keywordsListed"); // the deleted records' own keywords leave the panel
        // Deleting adams, brown and davis leaves 3 records and the keywords review (baker) and
        // Beta (carter). Answering No keeps all 6 records and 4 keywords. Beta is listed in both
        // cases.
        QTest::newRow("yes") << Answer::Yes << 3 << 2;
        QTest::newRow("no") << Answer::No << 6 << 4;
    }

    void deleteSelectionAsksOnce()
    {
        QFETCH(Answer, answer);
        QFETCH(int, remaining);
        QFETCH(int, keywordsListed);
        ListWindow form;
        select(form, {"adams", "brown", "davis"});
        script->answers.push_back(answer);
        form.deleteSelection();
        // One question for three records, with No as the default. The selection is cleared
        // whatever the answer.
        QCOMPARE(script->messages(), QStringList{CatalogText(41)});
        QCOMPARE(script->calls.constLast().buttons, Buttons::YesNoDefaultNo);
        QCOMPARE(main().recordCount(), remaining);
        QCOMPARE(form.grid->gridModel()->selectedCount(), 0);
        QCOMPARE(form.keywordList->count(), keywordsListed);
        QVERIFY(!form.keywordList->findItems("Beta", Qt::MatchExactly).isEmpty());
    }

    void deleteWithoutSelection()
    {
        ListWindow form;
        // With nothing selected, catalog message 40 is shown and no record is deleted.
        form.deleteSelection();
        QCOMPARE(script->messages(), QStringList{CatalogText(40)});
        QCOMPARE(main().recordCount(), 6);
    }

    // Two records share a key: the selected one goes, the other stays.
    void deleteRemovesTheSelectedRecordsNotTheirKeys()
    {
        // A second record keyed baker is appended last, so recordOf("baker") still finds the first
        // one.
        main().append();
        main().setText(Field::Kuerzel, "baker");
        main().setText(Field::Titel, "second baker");
        main().post();
        ListWindow form;
        // The record current right after opening is taken as the appended one and is the only one
        // selected.
        const Bookmark second = main().bookmark();
        form.grid->gridModel()->selectRecord(second);
        script->answers.push_back(Answer::Yes);
        form.deleteSelection();
        // Only that bookmark becomes invalid. The first baker keeps its title, and the count drops
        // back from 7 to 6.
        QVERIFY(!main().bookmarkValid(second));
        QCOMPARE(main().valueAt(recordOf("baker"), Field::Titel), QString("alpha particles"));
        QCOMPARE(main().recordCount(), 6);
    }

    // Sorted and filtered, the editor is handed the record's number in its own order.
    void editHandOffLandsOnTheChosenRecord()
    {
        {
            ListWindow form;
            // Sorted by Titel, the tolerance-0 filter for b leaves baker and brown, in title
            // order: alpha particles, then Beta decay.
            form.sortByColumn(2);
            form.toleranceSlider->setValue(0);
            form.filterEdit->setText("b");
            QCOMPARE(shownKeys(), (QStringList{"baker", "brown"}));
            select(form, {"brown"});
            form.editSelectedRecord();
            // While the window is open, brown is number 2 in the sorted, filtered view. Once the
            // window is destroyed the number has become 4, brown's place in primary order ("",
            // adams, baker, brown), and setRecNo confirms it.
            QCOMPARE(PendingRecordNumber, 2);
        }
        QCOMPARE(PendingRecordNumber, 4);
        main().setRecNo(PendingRecordNumber);
        QCOMPARE(main().text(Field::Kuerzel), QString("brown"));
    }

    void editNeedsExactlyOneRow()
    {
        ListWindow form;
        // Two selected rows give catalog message 73, and no record number is handed over.
        select(form, {"adams", "baker"});
        form.editSelectedRecord();
        QCOMPARE(script->messages(), QStringList{CatalogText(73)});
        QCOMPARE(PendingRecordNumber, 0);
    }

    // The Word and OpenOffice buttons cite the one selected record; with another selection they only say so.
    void wordProcessorButtonsCiteExactlyOneRow()
    {
        // RecordingWordProcessors records each citation in link.cited as the program name followed
        // by the key.
        RecordingWordProcessors link;
        ListWindow form;
        select(form, {"brown"});
        form.wordButton->click();
        form.writerButton->click();
        select(form, {"adams", "baker"});
        form.wordButton->click();
        // Only the two single-row clicks cite; the two-row click shows message 73 and cites
        // nothing.
        QCOMPARE(link.cited, (QStringList{"Word brown", "Writer brown"}));
        QCOMPARE(script->messages(), QStringList{CatalogText(73)});
    }

    // The LyX button writes the one selected record's key into LyX's pipe; no listener and other selections only say
    // so.
    void lyxButtonSendsExactlyOneRow()
    {
        // The test treats an empty path as failure to make the named pipe, and stores the path as
        // the LyX pipe in settings.
        const QString pipe = MakeFifo(home->filePath("lyxpipe.in"));
        QVERIFY(!pipe.isEmpty());
        SettingsFile().writeString("Default", "LyXPipe", pipe);
        ListWindow form;
        QVERIFY(form.lyxButton->isEnabled());
        {
            // The reader is scoped: while it exists the pipe has a listener, and leaving the block
            // closes it.
            PipeReader lyx(pipe);
            QVERIFY(lyx.isOpen());
            select(form, {"carter"});
            form.lyxButton->click();
            // The line written for carter ends with the record's key and a newline.
            QCOMPARE(lyx.line(), QByteArray("LYXCMD:Quorvel:citation-insert:carter\n"));
        }
        QVERIFY(script->messages().isEmpty());
        // Three more clicks follow. With no reader the write error appears; with no selection, and
        // then with two rows, message 73 appears each time, in that order.
        form.lyxButton->click(); // nobody reads the pipe now
        form.grid->gridModel()->clearSelection();
        form.lyxButton->click();
        select(form, {"adams", "baker"});
        form.lyxButton->click();
        QCOMPARE(
            script->messages(),
            (QStringList{
                "Error while trying to write to LyXServer.\nMake sure LyX is running and the LyX pipe is properly configured.",
                CatalogText(73), CatalogText(73)}));
    }

    void negativePendingNumberOpensAtThatRecord()
    {
        // A negative pending number names the record to open at. -4 makes brown, the fourth record
        // in primary order, current once shown, and the number is then reset to 0.
        PendingRecordNumber = -4;
        ListWindow form;
        form.show();
        QCOMPARE(main().text(Field::Kuerzel), QString("brown"));
        QCOMPARE(PendingRecordNumber, 0);
    }

    void destroyingGivesTheTableBack()
    {
        {
            ListWindow form;
            // The destructor undoes the sorting by Autor and the filter: the key index is active
            // again, the table is unfiltered and the filter text is empty.
            form.sortByColumn(1);
            form.filterEdit->setText("Smith");
        }
        QCOMPARE(main().activeIndex(), QString("index_Kuerzel"));
        QVERIFY(!main().isFiltered());
        QVERIFY(ListFilter().text().isEmpty());
    }

    void keywordListAndDoubleClickFilter()
    {
        ListWindow form;
        // Four entries for five keyword occurrences: Review and review are listed once.
        QCOMPARE(form.keywordList->count(), 4);
        form.toggleKeywordPanel();
        QVERIFY(form.keywordPanel->isVisibleTo(&form));
        form.keywordList->setCurrentItem(form.keywordList->findItems("Statistics", Qt::MatchExactly).first());
        // Filtering by the current keyword ticks and shows the Schlagworte column and picks its
        // filter entry with tolerance 0. This leaves only adams, the one record holding
        // Statistics.
        form.filterByKeyword();
        QVERIFY(form.chooserBox(Field::Schlagworte)->isChecked());
        QVERIFY(columnFields(form).contains("Schlagworte"));
        // The current filter entry must read Tags once the Schlagworte column is chosen.
        QCOMPARE(form.filterFieldBox->currentText(), QString("Tags"));
        QCOMPARE(form.toleranceSlider->value(), 0);
        QCOMPARE(shownKeys(), QStringList{"adams"});
    }

    void markingTheKeywordsOfTheSelection()
    {
        ListWindow form;
        form.show();
        form.toggleKeywordPanel();
        select(form, {"brown", "carter"});
        // With brown and carter selected, showSelectionState marks their keywords, Alpha and Beta,
        // in the list.
        form.showSelectionState();
        QStringList marked;
        for (const QListWidgetItem* item : form.keywordList->selectedItems())
            marked << item->text();
        marked.sort();
        QCOMPARE(marked, (QStringList{"Alpha", "Beta"}));
    }

    void groupingTheSelection()
    {
        ListWindow form;
        select(form, {"carter", "davis"});
        // The scripted input answers the keyword prompt with Physics.
        script->inputs.push_back(QStringLiteral("Physics"));
        form.groupUnderKeyword();
        // The new keyword goes in front of the existing ones, joined by ", "; a record without
        // keywords gets it alone.
        QCOMPARE(main().valueAt(recordOf("carter"), Field::Schlagworte), QString("Physics, Beta"));
        QCOMPARE(main().valueAt(recordOf("davis"), Field::Schlagworte), QString("Physics"));
        QVERIFY(!form.keywordList->findItems("Physics", Qt::MatchExactly).isEmpty());
    }

    // The main window opens the list for a negative pending record number; the list lands on that record.
    void mainWindowOpensTheListAtThePendingRecord()
    {
        // The table is emptied and refilled after the main window's start-up, so it holds just the
        // six references.
        MainWindow shell;
        main().emptyTable(); // start-up loaded the (missing) database file
        addReferences();
        PendingRecordNumber = -4;
        QString current;
        // A zero-time timer fires inside the modal loop that openPendingWindow runs. It records
        // the current key while the list is open and then closes the list, so the call returns.
        QTimer::singleShot(0, this, [&current, this] {
            if (auto* list = qobject_cast<ListWindow*>(QApplication::activeModalWidget())) {
                current = main().text(Field::Kuerzel);
                list->close();
            }
        });
        shell.openPendingWindow();
        // -4 opened the list at brown; after it closed, the number is reset and the filter is
        // gone.
        QCOMPARE(current, QString("brown"));
        QCOMPARE(PendingRecordNumber, 0);
        QVERIFY(!main().isFiltered());
    }

    void deletingAKeyword()
    {
        ListWindow form;
        // With no keyword chosen, message 92 is shown and nothing is changed.
        form.deleteKeyword();
        QCOMPARE(script->messages(), QStringList{CatalogText(92)});
        // MatchFixedString ignores case, so this finds the single entry for Review and review;
        // deleting it removes the keyword from both adams and baker.
        QListWidgetItem* review = form.keywordList->findItems("review", Qt::MatchFixedString).first();
        form.keywordList->setCurrentItem(review);
        form.deleteKeyword();
        QCOMPARE(main().valueAt(recordOf("adams"), Field::Schlagworte), QString("Statistics"));
        QCOMPARE(main().valueAt(recordOf("baker"), Field::Schlagworte), QString());
        QVERIFY(form.keywordList->findItems("review", Qt::MatchFixedString).isEmpty());
    }

    // A marked keyword clicked (which unmarks it) is still the one deleted, also as a word of a longer entry.
    void deletingAMarkedWordOfALongerEntry()
    {
        // davis gets a two-word entry, and the list shows learning and Machine as separate items.
        main().gotoBookmark(recordOf("davis"));
        main().setText(Field::Schlagworte, "Machine learning, Statistics");
        main().post();
        ListWindow form;
        showAndActivate(form);
        form.toggleKeywordPanel();
        QCoreApplication::processEvents(); // lays the list out, so that its items can be clicked
        form.grid->gridModel()->selectRecord(recordOf("davis"));
        form.showSelectionState();
        QListWidgetItem* learning = form.keywordList->findItems("learning", Qt::MatchExactly).first();
        // Selecting davis marks its words, learning included.
        QVERIFY(learning->isSelected());
        // The click makes learning current and unmarks it. deleteKeyword still removes that word,
        // turning davis's entry into Machine, Statistics and leaving adams unchanged.
        QTest::mouseClick(form.keywordList->viewport(), Qt::LeftButton, {},
                          form.keywordList->visualItemRect(learning).center());
        QVERIFY(!learning->isSelected());
        form.deleteKeyword();
        QVERIFY(script->messages().isEmpty());
        QCOMPARE(main().valueAt(recordOf("davis"), Field::Schlagworte), QString("Machine, Statistics"));
        QCOMPARE(main().valueAt(recordOf("adams"), Field::Schlagworte), QString("Statistics, Review"));
        QVERIFY(form.keywordList->findItems("learning", Qt::MatchExactly).isEmpty());
        QVERIFY(!form.keywordList->findItems("Machine", Qt::MatchExactly).isEmpty());
    }

    // A listed keyword that no record holds any more: nothing is posted and the user is told.
    void deletingAKeywordNoRecordHolds()
    {
        ListWindow form;
        // brown loses its only keyword after the window opened, so Alpha is still listed though no
        // record holds it.
        main().gotoBookmark(recordOf("brown"));
        main().setText(Field::Schlagworte, QString());
        main().post();
        int posts = 0;
        // beforePost counts posts, so the check shows that this deletion writes nothing.
        main().beforePost = [&posts](Table&) { ++posts; };
        form.keywordList->setCurrentItem(form.keywordList->findItems("Alpha", Qt::MatchExactly).first());
        form.deleteKeyword();
        QCOMPARE(posts, 0);
        // Message 43 is shown and Alpha is dropped from the list.
        QCOMPARE(script->messages(), QStringList{CatalogText(43)});
        QVERIFY(form.keywordList->findItems("Alpha", Qt::MatchExactly).isEmpty());
    }

    // Grouping while the rows are filtered keeps the keywords of the hidden records in the list.
    void groupingWhileFilteredKeepsEveryKeyword()
    {
        ListWindow form;
        form.toleranceSlider->setValue(0);
        // The exact filter for carter on the default filter field leaves one row.
        form.filterEdit->setText("carter");
        QCOMPARE(shownKeys(), QStringList{"carter"});
        select(form, {"carter"});
        script->inputs.push_back(QStringLiteral("Physics"));
        form.groupUnderKeyword();
        QStringList listed;
        for (int row = 0; row < form.keywordList->count(); ++row)
            listed << form.keywordList->item(row)->text();
        for (const char* keyword : {"Statistics", "Alpha", "Beta", "Physics"})
            QVERIFY2(listed.contains(QString::fromLatin1(keyword)), keyword);
        // The module's value list at index 8 holds 5 entries: the four keywords listed at opening
        // plus Physics.
        QCOMPARE(module->valueLists[8].size(), 5);
    }
};

// QTEST_MAIN generates main(), which creates the application and runs this test object. The moc
// include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(ListWindowTest)
#include "tst_listwindow.moc"
