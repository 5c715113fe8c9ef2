// Tests of the abbreviations editor AbbreviationsWindow with scripted dialogs.
#include "bibtex/AbbreviationsWindow.h"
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

// A missing file reads as empty here, the same as an empty one.
QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY in a void helper fails the test and returns early when the file cannot be opened.
void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Joins each row's name and value with an equals sign, the same form the strings file uses.
QStringList Lines(const AbbreviationsWindow& form)
{
    QStringList lines;
    for (const Abbreviation& row : form.rows())
        lines << row.name + QLatin1Char('=') + row.value;
    return lines;
}

} // namespace

class AbbreviationsWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> home_;
    // StringsFilePath is read anew on each call, so it follows the home and DataFolder set in
    // init.
    QString file() const { return StringsFilePath(); }

private slots:
    void init()
    {
        home_ = std::make_unique<QTemporaryDir>();
        qputenv("QUORVEL_HOME", home_->path().toUtf8());
        ReopenSettingsFile();
        DataFolder = home_->path() + QLatin1Char('/');
        LanguageOffset = 1000;
        // PickedAbbreviation and UnsavedAbbreviations are globals, so they are reset around every
        // test.
        PickedAbbreviation.clear();
        // The file holds two names that differ only in case and a value that itself contains an
        // equals sign; only the first equals sign separates name and value, giving eq and a=b.
        WriteBytes(file(), "jgr=J. Geophys. Res.\r\nAlpha=z\r\neq=a=b\r\nalpha=A\r\n");
    }
    void cleanup()
    {
        PickedAbbreviation.clear();
        UnsavedAbbreviations.reset();
    }

    void opensSortedAndRewritesTheFileOnClose()
    {
        {
            AbbreviationsWindow form;
            QCOMPARE(form.windowTitle(),
                     QStringLiteral("Strings-Editor: Choose a string by DOUBLE-CLICKING or the OK button!"));
            QCOMPARE(form.abbreviationTable->horizontalHeaderItem(0)->text(), QStringLiteral("Abbreviation"));
            QCOMPARE(form.abbreviationTable->horizontalHeaderItem(1)->text(), QStringLiteral("Text"));
            // The grid is sorted without regard to case, with lower-case alpha ahead of Alpha.
            QCOMPARE(Lines(form), (QStringList{QStringLiteral("alpha=A"), QStringLiteral("Alpha=z"),
                                               QStringLiteral("eq=a=b"), QStringLiteral("jgr=J. Geophys. Res.")}));
            // Dragging row 3 to the top changes only the visual order, and closing the window
            // writes the rows in that order with CR LF line ends.
            form.abbreviationTable->verticalHeader()->moveSection(3, 0);
        }
        QCOMPARE(FileBytes(file()), QByteArray("jgr=J. Geophys. Res.\r\nalpha=A\r\nAlpha=z\r\neq=a=b\r\n"));
    }

    void picksTheDoubleClickedRow()
    {
        AbbreviationsWindow form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTableWidget* grid = form.abbreviationTable;
        const QRect cell = grid->visualRect(grid->model()->index(2, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        // The click selects the cell in the text column of row 2, and the double click picks that
        // row's name, accepts and hides the window.
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(PickedAbbreviation, QStringLiteral("eq"));
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QVERIFY(!form.isVisible());
    }

    void okPicksTheCurrentRowAndAnEmptyGridPicksNothing()
    {
        {
            AbbreviationsWindow form;
            form.abbreviationTable->setCurrentCell(3, 1);
            form.okButton->click();
            QCOMPARE(PickedAbbreviation, QStringLiteral("jgr"));
        }
        // Without a file the grid is empty, and OK picks nothing.
        QFile::remove(file());
        AbbreviationsWindow empty;
        QCOMPARE(empty.abbreviationTable->rowCount(), 0);
        empty.okButton->click();
        QCOMPARE(PickedAbbreviation, QString());
    }

    void deleteAllAsksFirst()
    {
        ScriptedServices services;
        // The answers are used in order: the first click is refused and the second deletes every
        // row.
        services.answers = {Answer::No, Answer::Yes};
        {
            AbbreviationsWindow form;
            form.deleteAllButton->click();
            QCOMPARE(form.abbreviationTable->rowCount(), 4);
            form.deleteAllButton->click();
            QCOMPARE(form.abbreviationTable->rowCount(), 0);
            // The wait cursor set while deleting must be restored afterwards.
            QVERIFY(!QApplication::overrideCursor());
        }
        QCOMPARE(services.messages(), (QStringList{QStringLiteral("Really delete all records?"),
                                                   QStringLiteral("Really delete all records?")}));
        // The question is preceded by a question beep, recorded as the first call.
        QCOMPARE(services.calls.first().kind, QStringLiteral("beep"));
        QCOMPARE(services.calls.first().detail, QStringLiteral("question"));
        // After the delete the file reads as empty, whether it was written empty or removed.
        QCOMPARE(FileBytes(file()), QByteArray());
    }

    void addedEmptyRowIsSavedAsEquals()
    {
        {
            AbbreviationsWindow form;
            form.abbreviationTable->setCurrentCell(1, 0);
            // Removing Alpha leaves three rows, so the added empty row is row 3 and becomes
            // current.
            form.deleteRowButton->click(); // deletes "Alpha=z"
            form.addRowButton->click();
            QCOMPARE(form.abbreviationTable->currentRow(), 3);
        }
        // The empty row is stored as a bare equals sign at the end of the file.
        QCOMPARE(FileBytes(file()), QByteArray("alpha=A\r\neq=a=b\r\njgr=J. Geophys. Res.\r\n=\r\n"));
    }

    void editedNameMustStayUnique()
    {
        ScriptedServices services;
        AbbreviationsWindow form;
        // JGR matches the existing jgr without regard to case, so the edit is undone with a single
        // beep.
        form.abbreviationTable->item(2, 0)->setText(QStringLiteral("JGR"));
        QCOMPARE(form.abbreviationTable->item(2, 0)->text(), QStringLiteral("eq"));
        QCOMPARE(services.calls.size(), 1);
        QCOMPARE(services.calls.first().kind, QStringLiteral("beep"));
        form.abbreviationTable->item(2, 0)->setText(QStringLiteral("neq"));
        // A new unique name is accepted; going back to jgr is refused again and leaves neq in the
        // cell.
        form.abbreviationTable->item(2, 0)->setText(QStringLiteral("jgr"));
        QCOMPARE(form.abbreviationTable->item(2, 0)->text(), QStringLiteral("neq"));
    }

    // An unchanged list is not written back: abbreviations another process merged in meanwhile stay.
    void anUnchangedListIsNotWritten()
    {
        {
            AbbreviationsWindow form;
            // The file is overwritten after the form has read it; the form is closed without
            // changes.
            WriteBytes(file(), "merged=Meanwhile\r\n");
        }
        QCOMPARE(FileBytes(file()), QByteArray("merged=Meanwhile\r\n"));
    }

    // While an import's abbreviations wait for the database's save, the editor shows them, and its changes wait with
    // them instead of reaching the file alone.
    void rowsWaitingForTheDatabaseAreEditedThere()
    {
        UnsavedAbbreviations = QList<Abbreviation>{{QStringLiteral("jgr"), QStringLiteral("J. Geophys. Res.")},
                                                   {QStringLiteral("pub-AW"), QStringLiteral("Addison-Wesley")}};
        const QByteArray before = FileBytes(file());
        {
            AbbreviationsWindow form;
            QCOMPARE(Lines(form),
                     (QStringList{QStringLiteral("jgr=J. Geophys. Res."), QStringLiteral("pub-AW=Addison-Wesley")}));
            form.abbreviationTable->setCurrentCell(0, 0);
            form.deleteRowButton->click(); // deletes "jgr"
        }
        // The file is left exactly as it was, and the deletion shows up in UnsavedAbbreviations
        // instead.
        QCOMPARE(FileBytes(file()), before);
        QCOMPARE(UnsavedAbbreviations,
                 (QList<Abbreviation>{{QStringLiteral("pub-AW"), QStringLiteral("Addison-Wesley")}}));
    }

    void unwritableFileIsReported()
    {
        ScriptedServices services;
        {
            AbbreviationsWindow form;
            form.addRowButton->click(); // a change, which the close writes
            // Moving DataFolder to a folder that does not exist makes the write on close fail,
            // which gives exactly one message.
            DataFolder = home_->filePath(QStringLiteral("missing/"));
        }
        QCOMPARE(services.messages().size(), 1);
        QVERIFY(services.messages().first().startsWith(QStringLiteral("Could not write the file!")));
    }
};

QTEST_MAIN(AbbreviationsWindowTest)
#include "tst_abbreviationswindow.moc"
