// Tests of the preamble editor TForm_preambel: loading, undo and the text left to save with the database.
#include "bibtex/Preamble.h"
#include "bibtex/Unit_preambel.h"
#include "platform/FileReplace.h"
#include "platform/Paths.h"
#include "platform/ScriptedDialogs.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

class TestUnitPreambel : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> home_;

private slots:
    void init()
    {
        home_ = std::make_unique<QTemporaryDir>();
        DataFolder = home_->path() + QLatin1Char('/');
    }

    void loadsThePreambleFile()
    {
        QVERIFY(WritePreambleFile(DataFolder, QStringLiteral("\\def\\a{b}\nzwei")));
        TForm_preambel form;
        QCOMPARE(Form_preambel, &form);
        QCOMPARE(form.text(), QStringLiteral("\\def\\a{b}\nzwei"));
        QCOMPARE(form.windowTitle(), QStringLiteral("BibTeX - Präambel eintragen (falls gewünscht)"));
    }

    // Only a text changed since it was loaded or saved is written with the database; undo brings the backup.
    void aChangedTextIsUnsavedUntilSaved()
    {
        QVERIFY(WritePreambleFile(DataFolder, QStringLiteral("on disk")));
        TForm_preambel form;
        QVERIFY(!form.unsavedText());
        form.setText(QStringLiteral("typed"));
        QCOMPARE(form.unsavedText(), QStringLiteral("typed"));
        form.markSaved();
        QVERIFY(!form.unsavedText());

        QVERIFY(ReplaceFileContents(PreambleBackupPath(DataFolder), "first run\r\n"));
        form.Button2->click();
        QCOMPARE(form.text(), QStringLiteral("first run"));
        QCOMPARE(form.unsavedText(), QStringLiteral("first run"));
    }

    // Esc drops what was typed since the window was shown.
    void escDiscardsTheEditsOfTheVisit()
    {
        TForm_preambel form;
        form.setText(QStringLiteral("kept"));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.Memo1->setPlainText(QStringLiteral("typed"));
        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(!form.isVisible());
        QCOMPARE(form.text(), QStringLiteral("kept"));
    }

    // An untouched window, also an empty one loaded before the data folder changed, has nothing to save, and its
    // end leaves quorvel.pre and its backup as they are.
    void anUnchangedPreambleIsNotWritten()
    {
        const QString folder = DataFolder;
        QVERIFY(WritePreambleFile(folder, QStringLiteral("on disk")));
        {
            TForm_preambel form;
            QVERIFY(!form.unsavedText());
        }
        {
            DataFolder = home_->filePath(QStringLiteral("none/"));
            TForm_preambel form;
            QCOMPARE(form.text(), QString());
            QVERIFY(!form.unsavedText());
            DataFolder = folder;
            form.openDataFolder();
            QCOMPARE(form.text(), QStringLiteral("on disk"));
            QVERIFY(!form.unsavedText());
        }
        QCOMPARE(ReadPreambleFile(folder), QStringLiteral("on disk"));
        QVERIFY(!QFile::exists(PreambleBackupPath(folder)));
    }

    void undoWithoutBackupDoesNothing()
    {
        TForm_preambel form;
        form.setText(QStringLiteral("kept"));
        form.UndoClick();
        QCOMPARE(form.text(), QStringLiteral("kept"));
    }

    void okClosesAndKeepsTheText()
    {
        TForm_preambel form;
        form.show();
        form.Memo1->setPlainText(QStringLiteral("typed"));
        form.Button1->click();
        QVERIFY(!form.isVisible());
        QCOMPARE(form.text(), QStringLiteral("typed"));
    }
};

QTEST_MAIN(TestUnitPreambel)
#include "tst_unit_preambel.moc"
