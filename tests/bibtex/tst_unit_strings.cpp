// Tests of the abbreviations editor TForm_strings with scripted dialogs.
#include "bibtex/Unit_strings.h"
#include "platform/Paths.h"
#include "platform/ScriptedDialogs.h"
#include "platform/Settings.h"
#include "store/Catalog.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// A missing file reads as empty here, so an empty result cannot tell a missing strings file from
// an empty one.
QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Joins each row as "name=value" in the order rows() gives, so a test compares the whole content
// and order in one list.
QStringList Lines(const TForm_strings& form)
{
    QStringList lines;
    for (const Abbreviation& row : form.rows())
        lines << row.name + QLatin1Char('=') + row.value;
    return lines;
}

} // namespace

class TestUnitStrings : public QObject {
    Q_OBJECT

private:
    // Replaced in init, so each test gets a fresh folder and the previous one is removed.
    std::unique_ptr<QTemporaryDir> home_;
    QString file() const { return StringsFilePath(); }

private slots:
    // Points QUORVEL_HOME and the settings at the fresh folder. English texts are chosen, as the
    // titles compared below show. Each test starts from the same four unsorted lines, two of whose
    // names differ only in case.
    void init()
    {
        home_ = std::make_unique<QTemporaryDir>();
        qputenv("QUORVEL_HOME", home_->path().toUtf8());
        ReopenSettingsFile();
        DataFolder = home_->path() + QLatin1Char('/');
        LanguageOffset = 1000;
        PickedAbbreviation.clear();
        WriteBytes(file(), "jgr=J. Geophys. Res.\r\nAlpha=z\r\neq=a=b\r\nalpha=A\r\n");
    }
    // These are globals that the form reads and writes, so they are reset to keep one test's pick
    // or waiting rows from reaching the next.
    void cleanup()
    {
        PickedAbbreviation.clear();
        UnsavedAbbreviations.reset();
    }

    // On opening, the rows are sorted ignoring case, with the value breaking the tie between
    // "alpha" and "Alpha". The closing write follows the rows as shown: moving the fourth row,
    // jgr, to the top puts jgr first in the file.
    void opensSortedAndRewritesTheFileOnClose()
    {
        {
            TForm_strings form;
            QCOMPARE(form.windowTitle(), QStringLiteral("Strings-Editor: Choose a string by DOUBLE-CLICKING or the OK button!"));
            QCOMPARE(form.ValueListEditor1->horizontalHeaderItem(0)->text(), QStringLiteral("Abbreviation"));
            QCOMPARE(form.ValueListEditor1->horizontalHeaderItem(1)->text(), QStringLiteral("Text"));
            QCOMPARE(Lines(form), (QStringList{QStringLiteral("alpha=A"), QStringLiteral("Alpha=z"), QStringLiteral("eq=a=b"),
                                               QStringLiteral("jgr=J. Geophys. Res.")}));
            form.ValueListEditor1->verticalHeader()->moveSection(3, 0);
        }
        QCOMPARE(FileBytes(file()), QByteArray("jgr=J. Geophys. Res.\r\nalpha=A\r\nAlpha=z\r\neq=a=b\r\n"));
    }

    void picksTheDoubleClickedRow()
    {
        TForm_strings form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTableWidget* grid = form.ValueListEditor1;
        // The cell is the value of row 2, "eq=a=b". Double-clicking even the value column picks
        // the row's name, accepts the dialog and hides it.
        const QRect cell = grid->visualRect(grid->model()->index(2, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(PickedAbbreviation, QStringLiteral("eq"));
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QVERIFY(!form.isVisible());
    }

    void okPicksTheCurrentRowAndAnEmptyGridPicksNothing()
    {
        {
            TForm_strings form;
            // After sorting, row 3 is jgr. Without a file the grid is empty and OK leaves the pick
            // empty.
            form.ValueListEditor1->setCurrentCell(3, 1);
            form.Button1->click();
            QCOMPARE(PickedAbbreviation, QStringLiteral("jgr"));
        }
        QFile::remove(file());
        TForm_strings empty;
        QCOMPARE(empty.ValueListEditor1->rowCount(), 0);
        empty.Button1->click();
        QCOMPARE(PickedAbbreviation, QString());
    }

    void deleteAllAsksFirst()
    {
        ScriptedServices services;
        // Answers are used in order: the first click gets No and keeps all four rows, the second
        // gets Yes and clears them. Each question is preceded by a beep with the detail
        // "question", and the busy cursor is restored afterwards.
        services.answers = {Answer::No, Answer::Yes};
        {
            TForm_strings form;
            form.Button2->click();
            QCOMPARE(form.ValueListEditor1->rowCount(), 4);
            form.Button2->click();
            QCOMPARE(form.ValueListEditor1->rowCount(), 0);
            QVERIFY(!QApplication::overrideCursor());
        }
        QCOMPARE(services.messages(), (QStringList{QStringLiteral("Really delete all records?"),
                                                  QStringLiteral("Really delete all records?")}));
        QCOMPARE(services.calls.first().kind, QStringLiteral("beep"));
        QCOMPARE(services.calls.first().detail, QStringLiteral("question"));
        // Closing with an empty grid writes no lines.
        QCOMPARE(FileBytes(file()), QByteArray());
    }

    void addedEmptyRowIsSavedAsEquals()
    {
        {
            TForm_strings form;
            // Row 1 after sorting is "Alpha=z". Button4 appends an empty row and makes it current:
            // three rows remain, so the new one is row 3. On close it is saved as "=".
            form.ValueListEditor1->setCurrentCell(1, 0);
            form.Button3->click(); // deletes "Alpha=z"
            form.Button4->click();
            QCOMPARE(form.ValueListEditor1->currentRow(), 3);
        }
        QCOMPARE(FileBytes(file()), QByteArray("alpha=A\r\neq=a=b\r\njgr=J. Geophys. Res.\r\n=\r\n"));
    }

    void editedNameMustStayUnique()
    {
        // A name equal to another one when case is ignored ("JGR" against "jgr") is reverted with
        // one beep. A new unique name such as "neq" is kept, so a later clash reverts to "neq",
        // not to "eq".
        ScriptedServices services;
        TForm_strings form;
        form.ValueListEditor1->item(2, 0)->setText(QStringLiteral("JGR"));
        QCOMPARE(form.ValueListEditor1->item(2, 0)->text(), QStringLiteral("eq"));
        QCOMPARE(services.calls.size(), 1);
        QCOMPARE(services.calls.first().kind, QStringLiteral("beep"));
        form.ValueListEditor1->item(2, 0)->setText(QStringLiteral("neq"));
        form.ValueListEditor1->item(2, 0)->setText(QStringLiteral("jgr"));
        QCOMPARE(form.ValueListEditor1->item(2, 0)->text(), QStringLiteral("neq"));
    }

    // An unchanged list is not written back: abbreviations another process merged in meanwhile stay.
    void anUnchangedListIsNotWritten()
    {
        {
            TForm_strings form;
            // The file is replaced while the form is open; because nothing changed in the form,
            // closing it leaves the new content as it is.
            WriteBytes(file(), "merged=Meanwhile\r\n");
        }
        QCOMPARE(FileBytes(file()), QByteArray("merged=Meanwhile\r\n"));
    }

    // While an import's abbreviations wait for the database's save, the editor shows them, and its changes wait with
    // them instead of reaching the file alone.
    void rowsWaitingForTheDatabaseAreEditedThere()
    {
        // While this list is set, the form shows its rows instead of the file's four. Deleting
        // "jgr" changes only this waiting list; the file's bytes stay as before.
        UnsavedAbbreviations = QList<Abbreviation>{{QStringLiteral("jgr"), QStringLiteral("J. Geophys. Res.")},
                                                   {QStringLiteral("pub-AW"), QStringLiteral("Addison-Wesley")}};
        const QByteArray before = FileBytes(file());
        {
            TForm_strings form;
            QCOMPARE(Lines(form), (QStringList{QStringLiteral("jgr=J. Geophys. Res."), QStringLiteral("pub-AW=Addison-Wesley")}));
            form.ValueListEditor1->setCurrentCell(0, 0);
            form.Button3->click(); // deletes "jgr"
        }
        QCOMPARE(FileBytes(file()), before);
        QCOMPARE(UnsavedAbbreviations, (QList<Abbreviation>{{QStringLiteral("pub-AW"), QStringLiteral("Addison-Wesley")}}));
    }

    void unwritableFileIsReported()
    {
        ScriptedServices services;
        {
            TForm_strings form;
            // DataFolder is moved to a folder that does not exist before the form closes, so the
            // closing write fails and exactly one message is shown.
            form.Button4->click(); // a change, which the close writes
            DataFolder = home_->filePath(QStringLiteral("missing/"));
        }
        QCOMPARE(services.messages().size(), 1);
        QVERIFY(services.messages().first().startsWith(QStringLiteral("Could not write the file!")));
    }
};

QTEST_MAIN(TestUnitStrings)
#include "tst_unit_strings.moc"
