// Tests of the preamble editor TForm_preambel: loading, undo and saving at exit.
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

    void savesAtExitKeepingThePreviousRun()
    {
        {
            TForm_preambel first;
            QCOMPARE(first.text(), QString());
            first.setText(QStringLiteral("first run"));
        }
        QVERIFY(!Form_preambel);
        {
            TForm_preambel second;
            QCOMPARE(second.text(), QStringLiteral("first run"));
            second.setText(QStringLiteral("second run"));
        }
        bool exists = false;
        QCOMPARE(ReadPreambleBackup(DataFolder, &exists), QStringLiteral("first run"));
        QCOMPARE(ReadPreambleFile(DataFolder), QStringLiteral("second run"));

        TForm_preambel third;
        third.setText(QStringLiteral("changed now"));
        third.Button2->click();
        QCOMPARE(third.text(), QStringLiteral("first run"));
    }

    // A save at exit that fails keeps the old preamble and its backup, and the user hears of it: the window is
    // gone, so nothing else would tell that the text typed in it was not kept.
    void aFailedSaveAtExitIsTold_data()
    {
        QTest::addColumn<QString>("old"); // quorvel.pre before; none: the first save, with no backup to make
        QTest::newRow("the backup fails") << "old text";
        QTest::newRow("quorvel.pre fails") << QString();
    }
    void aFailedSaveAtExitIsTold()
    {
        QFETCH(QString, old);
        if (!old.isEmpty())
            QVERIFY(WritePreambleFile(DataFolder, old));
        const ScriptedServices services;
        {
            TForm_preambel form;
            form.setText(QStringLiteral("typed"));
            FailNextFileReplacements(1);
        }
        FailNextFileReplacements(0);
        QCOMPARE(ReadPreambleFile(DataFolder), old);
        QCOMPARE(QFile::exists(PreambleFilePath(DataFolder)), !old.isEmpty());
        QVERIFY(!QFile::exists(PreambleBackupPath(DataFolder)));
        QCOMPARE(services.messages().size(), 1);
        QVERIFY2(services.messages().first().contains(PreambleFilePath(DataFolder)), qPrintable(services.messages().first()));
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

    // The exit writes the preamble only when it was changed: an untouched window, also an empty one loaded before
    // the data folder changed, leaves quorvel.pre and its backup as they are.
    void anUnchangedPreambleIsNotWritten()
    {
        const QString folder = DataFolder;
        QVERIFY(WritePreambleFile(folder, QStringLiteral("on disk")));
        {
            TForm_preambel form;
        }
        {
            DataFolder = home_->filePath(QStringLiteral("none/"));
            TForm_preambel form;
            QCOMPARE(form.text(), QString());
            DataFolder = folder;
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
