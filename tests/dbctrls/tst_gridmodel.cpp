// Tests of the grid model and grid: rows in the table's order and filter, columns, bookmark selection, cursor
// following.
#include "dbctrls/DbGrid.h"
#include "store/DataModule.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>

// The fixture that init rebuilds before every test: three records appended in the key order c, a,
// b, shown through a single DataSource that each GridModel or DbGrid in the tests reads.
class GridModelTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Table> table;
    // Declared after table so that it is destroyed first, because it is built over table's raw
    // pointer.
    std::unique_ptr<DataSource> source;

    // Each call appends and posts one record with only the key and the title set, so every model
    // over the source sees it as a committed row.
    void addRecord(const QString& key, const QString& title)
    {
        table->append();
        table->setText(Field::Kuerzel, key);
        table->setText(Field::Titel, title);
        table->post();
    }

    // Reads each row's display text through the model's own index and data calls, so the list
    // follows the model's row order and filter, not the order in which the records were stored.
    static QStringList column(const GridModel& model, int column)
    {
        QStringList values;
        for (int row = 0; row < model.rowCount(); ++row)
            values << model.data(model.index(row, column)).toString();
        return values;
    }

private slots:
    // The schema has to exist before the index and the records that refer to its fields. The
    // records go in out of key order, so ordering by an index can be told apart from insertion
    // order.
    void init()
    {
        table = std::make_unique<Table>();
        source = std::make_unique<DataSource>(table.get());
        DataModule::createSchema(*table);
        DataModule::definePrimaryIndex(*table);
        addRecord("c", "gamma");
        addRecord("a", "Beta");
        addRecord("b", "alpha");
    }

    void rowsFollowOrderAndFilterWithOneResetEach()
    {
        GridModel model(source.get());
        model.appendColumn({"Kuerzel", "Key", 50});
        model.appendColumn({"Titel", "Title", 80});
        // Under the primary index the rows follow the keys a, b, c, so the titles read Beta,
        // alpha, gamma.
        QCOMPARE(column(model, 1), (QStringList{"Beta", "alpha", "gamma"}));

        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        // The expected key order b, a, c puts alpha before Beta before gamma. Lower case and upper
        // case are therefore not kept apart in this order.
        table->addIndex({"index_Titel", {Field::Titel}, true});
        table->setActiveIndex("index_Titel");
        // Adding the index and then activating it must together give exactly one reset.
        QCOMPARE(resets.count(), 1);
        QCOMPARE(column(model, 0), (QStringList{"b", "a", "c"}));

        // The filter hides the record with key a. Turning the filter on gives a second reset, and
        // the remaining rows keep the Titel order.
        table->setFilterFunction([](const Table& t, Bookmark b) { return t.valueAt(b, Field::Kuerzel) != "a"; });
        table->setFiltered(true);
        QCOMPARE(resets.count(), 2);
        QCOMPARE(column(model, 0), (QStringList{"b", "c"}));
    }

    // With no index or filter change, the posted record still shows up as a fourth row at the end.
    void appendedRecordShowsWithoutLayoutChange()
    {
        GridModel model(source.get());
        model.appendColumn({"Kuerzel", "Key", 50});
        addRecord("d", "delta");
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(column(model, 0).last(), QString("d"));
    }

    void columnsCarryFieldTitleAndWidth()
    {
        GridModel model(source.get());
        model.appendColumn({"Kuerzel", "Key", 50});
        model.appendColumn({"Jahr", "Year", 30});
        // Inserting at 1 shifts Jahr to column 2. fieldOf maps a column to the table's field
        // number.
        model.insertColumnAt(1, {"Titel", "Title", 80});
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QString("Title"));
        QCOMPARE(model.fieldOf(1), int(Field::Titel));
        QCOMPARE(model.fieldOf(2), int(Field::Jahr));
        model.removeColumnAt(0);
        QCOMPARE(model.columns().first().fieldName, QString("Titel"));
        // A field name that the schema lacks maps to -1, and its cells give empty text instead of
        // failing.
        model.appendColumn({"Missing", "?", 10});
        QCOMPARE(model.fieldOf(2), -1);
        QCOMPARE(model.data(model.index(0, 2)).toString(), QString());
    }

    // Selected records are kept by bookmark through a re-sort and dropped when filtered out.
    void selectionByBookmarks()
    {
        GridModel model(source.get());
        model.appendColumn({"Kuerzel", "Key", 50});
        // bookmarkAt takes a position in the current order. Under the primary index, position 2 is
        // key c and position 0 is key a.
        const Bookmark c = table->bookmarkAt(2);
        const Bookmark a = table->bookmarkAt(0);
        // The repeated c is dropped and the first-seen order is kept, giving {c, a}.
        model.selectRecords({c, a, c});
        QCOMPARE(model.selectedRecords(), (QList<Bookmark>{c, a}));
        table->addIndex({"index_Titel", {Field::Titel}, true});
        table->setActiveIndex("index_Titel");
        QVERIFY(model.isSelected(c));
        // Under the Titel order b, a, c, record c is row 2. Only selected rows get a background,
        // so row 0 (key b) has none.
        QCOMPARE(model.rowOf(c), 2);
        QCOMPARE(model.data(model.index(2, 0), Qt::BackgroundRole).isValid(), true);
        QCOMPARE(model.data(model.index(0, 0), Qt::BackgroundRole).isValid(), false);

        // Filtering out a also removes it from the selection, leaving c. Toggling c then clears
        // the selection.
        table->setFilterFunction([](const Table& t, Bookmark b) { return t.valueAt(b, Field::Kuerzel) != "a"; });
        table->setFiltered(true);
        QCOMPARE(model.selectedRecords(), QList<Bookmark>{c});
        model.toggleRecord(c);
        QCOMPARE(model.selectedCount(), 0);
    }

    // Clicks select (Ctrl toggles, Shift adds) and move the table; the table's moves move the view.
    void gridFollowsAndMovesTheCursor()
    {
        DbGrid grid(source.get());
        grid.gridModel()->appendColumn({"Kuerzel", "Key", 50});
        grid.gridModel()->appendColumn({"Titel", "Title", 80});
        grid.resize(300, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // The header section takes the width stored in the column description.
        QCOMPARE(grid.horizontalHeader()->sectionSize(1), 80);

        // The centre of a row's first cell in viewport coordinates, used as the click point.
        const auto rowCentre = [&grid](int row) { return grid.visualRect(grid.gridModel()->index(row, 0)).center(); };
        // Row 1 is key b. recNo counts from 1, so it reads 2, and a plain click selects only that
        // record.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, rowCentre(1));
        QCOMPARE(table->recNo(), 2);
        QCOMPARE(grid.gridModel()->selectedRecords(), QList<Bookmark>{table->bookmark()});
        // A Ctrl-click on row 2 adds it to the selection and a second Ctrl-click removes it. A
        // plain click on row 0 then leaves a single record selected.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ControlModifier, rowCentre(2));
        QCOMPARE(grid.gridModel()->selectedCount(), 2);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::ControlModifier, rowCentre(2));
        QCOMPARE(grid.gridModel()->selectedCount(), 1);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, rowCentre(0));
        QCOMPARE(grid.gridModel()->selectedCount(), 1);

        // Moving the table moves the view's current row, and the vertical header labels that row.
        table->last();
        QCOMPARE(grid.currentIndex().row(), 2);
        QCOMPARE(grid.gridModel()->headerData(2, Qt::Vertical).toString().isEmpty(), false);
        // Key Up in the view moves the table back one record, from 3 to 2.
        QTest::keyClick(&grid, Qt::Key_Up);
        QCOMPARE(table->recNo(), 2);

        // Resizing a header section writes the new width back into the model's column.
        grid.horizontalHeader()->resizeSection(0, 77);
        QCOMPARE(grid.gridModel()->columns().first().width, 77);
    }
};

QTEST_MAIN(GridModelTest)
#include "tst_gridmodel.moc"
