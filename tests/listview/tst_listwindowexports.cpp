// Tests of the list window's exports with scripted dialogs: the table as shown to a file, failures, the selection to
// BibTeX.
#include "ListWindowFixture.h"
#include "biblio/RecordingWordProcessors.h"
#include "dbctrls/DbGrid.h"
#include "exchange/ListExport.h"
#include "listview/ListWindow.h"
#include "platform/IniFile.h"
#include "platform/ProcessValues.h"
#include "platform/ScriptedDialogs.h"
#include "platform/Settings.h"
#include "store/Catalog.h"
#include "store/DataModule.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

// The fixture supplies main(), home, script, startProgram and stopProgram. Each test starts from
// the four records added in init, and the tests queue file names on script before the clicks that
// open a file dialog.
class ListWindowExportsTest : public QObject, ListWindowFixture {
    Q_OBJECT

    Bookmark recordOf(const QString& key)
    {
        // Walks the records in primary order and returns the first whose key matches; a key that
        // is absent yields bookmark 0.
        for (Bookmark record : main().allInOrder())
            if (main().valueAt(record, Field::Kuerzel) == key)
                return record;
        return 0;
    }
    // Filtered by author, sorted by title, without the year column.
    static void showSmithsByTitleWithoutYear(ListWindow& form)
    {
        // Hiding the year leaves the columns key, author and title, so column 2 is the title. At
        // tolerance 0 only the two exact Smith records stay, and the title sort puts carter
        // (Gamma) before adams (Zeta), which is the row order every export test here expects.
        QCheckBox* year = form.chooserBox(Field::Jahr);
        year->setChecked(false);
        form.toggleColumn(year);
        form.sortByColumn(2);
        // The filter field is looked up by the field number stored as item data, not by its place
        // in the list, and filterFieldChosen is then called directly to apply the choice.
        form.filterFieldBox->setCurrentIndex(form.filterFieldBox->findData(int(Field::Autor)));
        form.filterFieldChosen();
        // The slider goes to 0 before the text is set, so the near spelling Smyth is left out and
        // only the exact Smith records remain.
        form.toleranceSlider->setValue(0);
        form.filterEdit->setText(QStringLiteral("Smith"));
    }
    // Column titles are catalog texts numbered from FieldTitleBase plus the field number.
    static QString title(int field) { return CatalogText(FieldTitleBase + field); }
    static QString contents(const QString& file)
    {
        QFile in(file);
        // Reads the whole file as Latin-1; a file that cannot be opened gives an empty string, so
        // the comparison fails instead of the test stopping.
        return in.open(QIODevice::ReadOnly) ? QString::fromLatin1(in.readAll()) : QString();
    }

private slots:
    void init()
    {
        startProgram();
        // Two authors spelled Smith, one Smyth as a near miss for the author filter, and one Jones
        // that the filter never keeps.
        const char* const references[][3] = {{"adams", "Smith", "Zeta"},
                                             {"baker", "Smyth", "Alpha"},
                                             {"brown", "Jones", "Beta"},
                                             {"carter", "Smith", "Gamma"}};
        for (const auto& [key, author, title] : references) {
            // Each record is appended, filled and posted before the next append starts.
            main().append();
            main().setText(Field::Kuerzel, QString::fromLatin1(key));
            main().setText(Field::Autor, QString::fromLatin1(author));
            main().setText(Field::Titel, QString::fromLatin1(title));
            main().post();
        }
    }
    void cleanup() { stopProgram(); }

    // The file holds exactly the list as shown.
    void csvHoldsTheListAsShown()
    {
        ListWindow form;
        showSmithsByTitleWithoutYear(form);
        // The dialog returns a name without an extension; the export adds .csv, and that is the
        // name expected to be written and opened.
        const QString chosen = home->filePath(QStringLiteral("list"));
        script->files.push_back(chosen);
        form.csvButton->click();
        QCOMPARE(script->openedDocuments(), QStringList{chosen + QStringLiteral(".csv")});
        // Header row: the three shown column titles, each quoted, separated by semicolons and
        // ended by CR LF like every data row.
        const QString titles = QStringLiteral("\"%1\";\"%2\";\"%3\"\r\n").arg(title(0), title(1), title(2));
        QCOMPARE(contents(chosen + QStringLiteral(".csv")),
                 titles + QStringLiteral("\"carter\";\"Smith\";\"Gamma\"\r\n\"adams\";\"Smith\";\"Zeta\"\r\n"));
    }

    // The Word table gets the list as shown through the office link: .doc unless the name says otherwise, opened
    // when written; the link's failure is message 18 with its reason, and nothing is opened.
    void wordTableHoldsTheListAsShown()
    {
        RecordingWordProcessors link;
        ListWindow form;
        showSmithsByTitleWithoutYear(form);
        form.wordTableButton->click(); // cancelled
        // No file was queued, so the dialog yields nothing and the office link is never called.
        QVERIFY(link.tablePath.isEmpty());
        const QString chosen = home->filePath(QStringLiteral("list"));
        // Two answers for two clicks: the bare name gets .doc appended, while the name ending in
        // .docx is kept as given.
        script->files = {chosen, chosen + QStringLiteral(".docx")};
        form.wordTableButton->click();
        QCOMPARE(link.tablePath, chosen + QStringLiteral(".doc"));
        // The rows handed to the link are the header titles followed by the shown records in shown
        // order.
        QCOMPARE(link.tableRows,
                 (QList<QStringList>{{title(0), title(1), title(2)},
                                     {QStringLiteral("carter"), QStringLiteral("Smith"), QStringLiteral("Gamma")},
                                     {QStringLiteral("adams"), QStringLiteral("Smith"), QStringLiteral("Zeta")}}));
        QCOMPARE(script->openedDocuments(), QStringList{chosen + QStringLiteral(".doc")});
        // From here on the link fails; this click takes the queued .docx name.
        link.tableFailure = QStringLiteral("No office answered.");
        form.wordTableButton->click();
        QCOMPARE(link.tablePath, chosen + QStringLiteral(".docx"));
        QCOMPARE(script->messages(), QStringList{CatalogText(18) + QStringLiteral("\nNo office answered.")});
        // Only the document from the successful export was opened.
        QCOMPARE(script->openedDocuments().size(), 1);
    }

    // Each row names an export button by its object name and gives the extension its export adds.
    void cancelledOrFailedExportsWriteNothing_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("extension");
        QTest::newRow("CSV") << "csvButton"
                             << ".csv";
        QTest::newRow("Excel") << "excelButton"
                               << ".xlsx";
        QTest::newRow("web page") << "htmlButton"
                                  << ".htm";
    }
    void cancelledOrFailedExportsWriteNothing()
    {
        QFETCH(QString, button);
        QFETCH(QString, extension);
        ListWindow form;
        // Found by object name, so each button's objectName must match the row's text.
        QPushButton* export_ = form.findChild<QPushButton*>(button);
        QVERIFY(export_->isEnabled());
        export_->click(); // cancelled
        QVERIFY(script->messages().isEmpty());
        // A path inside a missing subfolder makes the write fail, which must give exactly one
        // message starting with catalog text 18 and open nothing.
        const QString unwritable = home->filePath(QStringLiteral("missing/list"));
        script->files.push_back(unwritable);
        export_->click();
        QCOMPARE(script->messages().size(), 1);
        QVERIFY(script->messages().first().startsWith(CatalogText(18) + u'\n'));
        QVERIFY(script->openedDocuments().isEmpty());
        // A writable name comes last: the export adds the row's extension and opens the file.
        script->files.push_back(home->filePath(QStringLiteral("list")));
        export_->click();
        QCOMPARE(script->openedDocuments(), QStringList{home->filePath(QStringLiteral("list")) + extension});
    }

    // A value longer than a cell holds is cut; the user is told which cell, and the workbook is still opened.
    void workbookNamesTheCutCells()
    {
        // A fifth record whose title is ten characters longer than WorkbookCellLimit, so it is the
        // only value that gets cut.
        main().append();
        main().setText(Field::Kuerzel, QStringLiteral("long"));
        main().setText(Field::Titel, QString(WorkbookCellLimit + 10, u'x'));
        main().post();
        ListWindow form;
        const QString chosen = home->filePath(QStringLiteral("list"));
        script->files.push_back(chosen);
        form.excelButton->click();
        QCOMPARE(script->openedDocuments(), QStringList{chosen + QStringLiteral(".xlsx")});
        QCOMPARE(script->messages().size(), 1);
        // Catalog text 875 takes the limit as %1 and the cell as %2; the text before %2, with the
        // limit filled in, is the fixed part the message must start with.
        const QString prefix = CatalogText(875).arg(WorkbookCellLimit).section(QStringLiteral("%2"), 0, 0);
        QVERIFY2(script->messages().first().startsWith(prefix), qPrintable(script->messages().first()));
        // The message must end with a cell reference made of capital letters followed by digits.
        QVERIFY(QRegularExpression(QStringLiteral("[A-Z]+[0-9]+$")).match(script->messages().first()).hasMatch());
    }

    // The selected records go to the BibTeX export by identity, in the order they were selected.
    void selectionGoesToTheBibTeXExport()
    {
        ListWindow form;
        // The spy records each exportSelection emission together with its argument.
        QSignalSpy handedOver(&form, &ListWindow::exportSelection);
        form.exportBibTeXButton->click();
        // With nothing selected the button shows message 40 and emits nothing.
        QCOMPARE(script->messages(), QStringList{CatalogText(40)});
        QCOMPARE(handedOver.size(), 0);
        // The records are chosen out of primary order, so an equal list proves that the selection
        // order is kept.
        const QList<Bookmark> chosen{recordOf(QStringLiteral("carter")), recordOf(QStringLiteral("adams")),
                                     recordOf(QStringLiteral("brown"))};
        for (Bookmark record : chosen)
            form.grid->gridModel()->selectRecord(record);
        form.exportBibTeXButton->click();
        QCOMPARE(handedOver.size(), 1);
        // The first argument of the only emission carries the bookmarks.
        QCOMPARE(handedOver.first().first().value<QList<Bookmark>>(), chosen);
    }
};

QTEST_MAIN(ListWindowExportsTest)
#include "tst_listwindowexports.moc"
