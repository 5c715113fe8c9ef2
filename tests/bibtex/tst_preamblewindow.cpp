// Tests of the preamble editor PreambleWindow: loading, undo and the text left to save with the database.
#include "bibtex/Preamble.h"
#include "bibtex/PreambleWindow.h"
#include "platform/FileReplace.h"
#include "platform/Paths.h"
#include "platform/ScriptedDialogs.h"
#include "store/Catalog.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

class PreambleWindowTest : public QObject {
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
        PreambleWindow form;
        QCOMPARE(ThePreambleWindow, &form);
        QCOMPARE(form.text(), QStringLiteral("\\def\\a{b}\nzwei"));
    }

    // The window lives as long as the program, so its title follows the language chosen since it was made.
    void titleIsInTheLanguageShown_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("title");
        QTest::newRow("German") << 0 << QStringLiteral("BibTeX - Pr\u00e4ambel eintragen (falls gew\u00fcnscht)");
        QTest::newRow("English") << 1000 << QStringLiteral("BibTeX - Enter a preamble (if wanted)");
        QTest::newRow("French") << 2000 << QStringLiteral("BibTeX - Saisir un pr\u00e9ambule (si souhait\u00e9)");
        QTest::newRow("Spanish") << 3000 << QStringLiteral("BibTeX - Introducir un pre\u00e1mbulo (si se desea)");
    }
    void titleIsInTheLanguageShown()
    {
        QFETCH(int, language);
        QFETCH(QString, title);
        PreambleWindow form;
        LanguageOffset = language;
        form.show();
        QCOMPARE(form.windowTitle(), title);
        LanguageOffset = 1000;
    }

    // Tab goes on to the buttons; a tab character, if wanted, is typed with Ctrl+Tab.
    void tabLeavesTheText()
    {
        PreambleWindow form;
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.preambleEdit->setFocus();
        QTest::keyClick(form.preambleEdit, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != form.preambleEdit);
        QVERIFY(!form.text().contains(QLatin1Char('\t')));
        form.preambleEdit->setFocus();
        QTest::keyClick(form.preambleEdit, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(form.text(), QStringLiteral("\t"));
    }

    // Only a text changed since it was loaded or saved is written with the database; undo brings the backup.
    void aChangedTextIsUnsavedUntilSaved()
    {
        QVERIFY(WritePreambleFile(DataFolder, QStringLiteral("on disk")));
        PreambleWindow form;
        QVERIFY(!form.unsavedText());
        form.setText(QStringLiteral("typed"));
        QCOMPARE(form.unsavedText(), QStringLiteral("typed"));
        form.markSaved();
        QVERIFY(!form.unsavedText());

        QVERIFY(ReplaceFileContents(PreambleBackupPath(DataFolder), "first run\r\n"));
        form.undoButton->click();
        QCOMPARE(form.text(), QStringLiteral("first run"));
        QCOMPARE(form.unsavedText(), QStringLiteral("first run"));
    }

    // Esc drops what was typed since the window was shown.
    void escDiscardsTheEditsOfTheVisit()
    {
        PreambleWindow form;
        form.setText(QStringLiteral("kept"));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.preambleEdit->setPlainText(QStringLiteral("typed"));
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
            PreambleWindow form;
            QVERIFY(!form.unsavedText());
        }
        {
            DataFolder = home_->filePath(QStringLiteral("none/"));
            PreambleWindow form;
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
        PreambleWindow form;
        form.setText(QStringLiteral("kept"));
        form.restoreBackup();
        QCOMPARE(form.text(), QStringLiteral("kept"));
    }

    void okClosesAndKeepsTheText()
    {
        PreambleWindow form;
        form.show();
        form.preambleEdit->setPlainText(QStringLiteral("typed"));
        form.okButton->click();
        QVERIFY(!form.isVisible());
        QCOMPARE(form.text(), QStringLiteral("typed"));
    }
};

QTEST_MAIN(PreambleWindowTest)
#include "tst_preamblewindow.moc"
