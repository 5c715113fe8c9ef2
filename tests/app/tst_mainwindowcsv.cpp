// Tests of the main window's CSV commands with scripted dialogs: the question, the dialogs, the summary and refusals.
#include "app/MainWindow.h"
#include "exchange/TableCsv.h"
#include "platform/IniFile.h"
#include "platform/ScriptedDialogs.h"
#include "platform/Settings.h"
#include "store/Catalog.h"
#include "store/DataModule.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Drives the main window's CSV import and export actions through ScriptedServices, which supplies
// queued file names and answers in place of dialogs and records each call. init builds the window
// in a fresh temporary home and adds one record keyed "kept". This lets each test tell whether an
// import replaced the table or left it as it was. write puts given bytes into a file in the home
// and returns its path, ready to queue for the open dialog. The tests cover the appended
// extension, a cancelled save, the opening question, replacement with its summary, the question
// before emptying the table, and a refused file.
class MainWindowCsvTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> home_;
    std::unique_ptr<ScriptedServices> scripted_;
    std::unique_ptr<MainWindow> form_;

    QAction* action(const char* name) { return form_->findChild<QAction*>(QLatin1String(name)); }
    Table& main() { return TheDataModule->table; }
    void addRecord(const QString& key)
    {
        main().append();
        main().setText(Field::Kuerzel, key);
        // post's result is not checked here. In init, locate finding "kept" later is what confirms
        // the record exists.
        main().post();
    }
    // The returned path is the file's full name in the temporary home, suitable for
    // scripted_->files.
    QString write(const QString& name, const QByteArray& bytes)
    {
        QFile file(home_->filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return file.fileName();
    }

private slots:
    void init()
    {
        home_ = std::make_unique<QTemporaryDir>();
        qputenv("QUORVEL_HOME", home_->path().toUtf8());
        ReopenSettingsFile();
        scripted_ = std::make_unique<ScriptedServices>();
        TheDataModule = new DataModule;
        LanguageOffset = 1000;
        SettingsFile().writeBool(QStringLiteral("Default"), QStringLiteral("SplashScreen"), false);
        // Built in init, after the settings and TheDataModule, so every test starts with a running
        // window and one record.
        form_ = std::make_unique<MainWindow>();
        QCoreApplication::processEvents();
        addRecord(QStringLiteral("kept"));
    }
    void cleanup()
    {
        form_.reset();
        delete TheDataModule;
        TheDataModule = nullptr;
        scripted_.reset();
        home_.reset();
    }

    void exportAppendsTheExtension()
    {
        QVERIFY(action("exportCsvAction")->isEnabled());
        // The path is queued without an extension, and the export adds ".csv".
        scripted_->files.push_back(home_->filePath(QStringLiteral("table")));
        action("exportCsvAction")->trigger();
        const auto save = std::find_if(scripted_->calls.begin(), scripted_->calls.end(),
                                       [](const ScriptedServices::Call& call) { return call.kind == u"save"; });
        QVERIFY(save != scripted_->calls.end());
        // The save dialog's detail is catalog text 86.
        QCOMPARE(save->detail, CatalogText(86));
        QVERIFY(QFile::exists(home_->filePath(QStringLiteral("table.csv"))));
        // A successful export shows no message.
        QVERIFY(scripted_->messages().isEmpty());
    }

    void exportCancelledWritesNothing()
    {
        // No file is queued, so the save dialog yields no file and the export writes nothing.
        action("exportCsvAction")->trigger();
        QCOMPARE(QDir(home_->path()).entryList({QStringLiteral("*.csv")}, QDir::Files), QStringList());
    }

    void importAnsweredNoAsksForNoFile()
    {
        // No answers the opening question, which is catalog texts 87, 88 and 89 joined by line
        // feeds. No open dialog follows it.
        scripted_->answers.push_back(Answer::No);
        action("importCsvAction")->trigger();
        QCOMPARE(scripted_->messages(),
                 QStringList{CatalogText(87) + u'\n' + CatalogText(88) + u'\n' + CatalogText(89)});
        QCOMPARE(scripted_->calls.last().kind, QStringLiteral("message"));
        QVERIFY(main().locate(Field::Kuerzel, QStringLiteral("kept")));
    }

    void importReplacesTheTableAndSummarises()
    {
        // The header and every value are quoted and separated by semicolons. Two rows share the
        // key "a".
        scripted_->files.push_back(
            write(QStringLiteral("in.csv"), "\"KEY\";\"AUTHOR\"\r\n\"a\";\"x\"\r\n\"a\";\"y\"\r\n"));
        action("importCsvAction")->trigger();
        QCOMPARE(main().recordCount(), 2);
        // The import replaces the table: "kept" is gone and only the file's two rows remain.
        QVERIFY(!main().locate(Field::Kuerzel, QStringLiteral("kept")));
        const QString summary = scripted_->messages().last();
        // The summary starts with catalog text 4 and the count 2, and marks the repeated key "a"
        // as a duplicate.
        QVERIFY2(summary.startsWith(CatalogText(4) + QStringLiteral(" 2 "))
                     && summary.contains(QStringLiteral("a -> DUPLIKAT")),
                 qPrintable(summary));
    }

    // A file with a header and no record empties the table only when the user says so to a second question.
    void aFileWithoutRecordsAsksBeforeEmptyingTheTable_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<int>("records");
        QTest::newRow("No keeps the table") << Answer::No << 1;
        QTest::newRow("Yes empties it") << Answer::Yes << 0;
    }
    void aFileWithoutRecordsAsksBeforeEmptyingTheTable()
    {
        QFETCH(Answer, answer);
        QFETCH(int, records);
        const QString file = write(QStringLiteral("header.csv"), "\"KEY\";\"AUTHOR\"\r\n");
        scripted_->files.push_back(file);
        // The first Yes answers the opening question. The row's answer then goes to the second
        // question, about emptying the table.
        scripted_->answers.push_back(Answer::Yes);
        scripted_->answers.push_back(answer);
        action("importCsvAction")->trigger();
        QCOMPARE(main().recordCount(), records);
        // The second message is the question for this file, so it comes straight after the opening
        // question.
        QCOMPARE(scripted_->messages().value(1), EmptyTheTableQuestion(file));
        for (const ScriptedServices::Call& call : scripted_->calls)
            if (call.text == EmptyTheTableQuestion(file))
                QCOMPARE(call.buttons, Buttons::YesNoDefaultNo);               // Enter does not empty the table
        // Yes empties the table and adds a summary, for three messages. No stops after the
        // question, for two.
        QCOMPARE(scripted_->messages().size(), answer == Answer::Yes ? 3 : 2); // the summary follows a Yes only
    }

    void refusedImportWarnsAndKeepsTheTable()
    {
        // The header is not quoted while the values are, and the file is refused with a warning.
        scripted_->files.push_back(write(QStringLiteral("bad.csv"), "KEY;AUTHOR\r\n\"a\";\"x\"\r\n"));
        action("importCsvAction")->trigger();
        QCOMPARE(main().recordCount(), 1);
        QVERIFY(main().locate(Field::Kuerzel, QStringLiteral("kept")));
        QVERIFY(scripted_->messages().last().startsWith(CatalogText(427)));
        // The warning's beep is the call just before the final message.
        QCOMPARE(scripted_->calls[scripted_->calls.size() - 2].detail, QStringLiteral("warning"));
    }
};

QTEST_MAIN(MainWindowCsvTest)
#include "tst_mainwindowcsv.moc"
