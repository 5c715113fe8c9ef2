// Tests of the list window's rendering of TeX markup: what the cells show is what the filter tests and the sort orders.
#include "ListWindowFixture.h"
#include "dbctrls/DbGrid.h"
#include "listview/ListFilter.h"
#include "listview/ListWindow.h"
#include "platform/IniFile.h"
#include "platform/ProcessValues.h"
#include "platform/ScriptedDialogs.h"
#include "platform/Settings.h"
#include "store/Catalog.h"
#include "store/DataModule.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

// Each test gets a fresh program from the fixture: init starts it with three titled records, and
// cleanup tears it down.
class ListMarkupTest : public QObject, ListWindowFixture {
    Q_OBJECT

private slots:
    void init()
    {
        startProgram();
        const std::pair<const char*, const char*> references[] = {
            {"s", "sorting"}, {"t", "{T}ypesetting--Notes"}, {"u", "Unix"}};
        for (const auto& [key, title] : references) {
            main().append();
            main().setText(Field::Kuerzel, QString::fromUtf8(key));
            main().setText(Field::Titel, QString::fromUtf8(title));
            main().post();
        }
    }

    void cleanup() { stopProgram(); }

    // Rendered, t's cell drops the braces and shows the double hyphen as an en dash, which sorts t
    // between "sorting" and "Unix". The filter text matches only that shown form. With the stored
    // text, the brace puts t last and the filter finds nothing.
    void cellsFilterAndSortFollowTheSetting_data()
    {
        QTest::addColumn<QString>("setting"); // RenderMarkup in section ListView; empty: not written
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QStringList>("sorted");
        QTest::addColumn<QStringList>("filtered");

        QTest::newRow("rendered by default") << ""
                                             << "Typesetting–Notes" << QStringList{"s", "t", "u"} << QStringList{"t"};
        QTest::newRow("rendered when asked") << "1"
                                             << "Typesetting–Notes" << QStringList{"s", "t", "u"} << QStringList{"t"};
        QTest::newRow("stored text when turned off")
            << "0"
            << "{T}ypesetting--Notes" << QStringList{"s", "u", "t"} << QStringList{};
    }

    void cellsFilterAndSortFollowTheSetting()
    {
        QFETCH(QString, setting);
        QFETCH(QString, cell);
        QFETCH(QStringList, sorted);
        QFETCH(QStringList, filtered);
        // An empty setting leaves the file untouched, so the first row tests the default.
        if (!setting.isEmpty())
            SettingsFile().writeString(QStringLiteral("ListView"), QStringLiteral("RenderMarkup"), setting);

        ListWindow form;
        GridModel* model = form.grid->gridModel();
        // Scans the columns for the title field; the loop expects the grid to show that field.
        int titleColumn = 0;
        while (model->fieldOf(titleColumn) != Field::Titel)
            ++titleColumn;
        // Sorting by the column reorders the main table, which shownKeys reads position by
        // position.
        form.sortByColumn(titleColumn);
        QCOMPARE(shownKeys(), sorted);
        const int row = int(sorted.indexOf(QStringLiteral("t")));
        QCOMPARE(model->data(model->index(row, titleColumn)).toString(), cell);

        emit form.filterFieldBox->activated(
            form.filterFieldBox->currentIndex()); // the title click chose the Titel entry
        // Tolerance 0 leaves only exact words and substrings, so the raw title cannot pass as a
        // near match.
        form.toleranceSlider->setValue(0);
        form.filterEdit->setText(QStringLiteral("Typesetting–N"));
        QCOMPARE(ListFilter().field(), QStringLiteral("Titel"));
        QCOMPARE(shownKeys(), filtered);
        // Rendering changes only what is shown: the stored title still holds the braces and the
        // double hyphen.
        form.filterEdit->clear();
        QVERIFY(main().locate(Field::Kuerzel, QStringLiteral("t")));
        QCOMPARE(main().text(Field::Titel), QStringLiteral("{T}ypesetting--Notes"));
    }
};

// A full application object, because the list window is made of widgets.
QTEST_MAIN(ListMarkupTest)
#include "tst_listmarkup.moc"
