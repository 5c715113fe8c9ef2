// Tests of the main window: first start, exit, open and save-as, command line, languages, styles, toggles and the
// maintenance commands.
#include "WindowTexts.h"
#include "app/AccessKeys.h"
#include "app/MainWindow.h"
#include "app/Themes.h"
#include "bibtex/Preamble.h"
#include "bibtex/PreambleWindow.h"
#include "platform/Help.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/ProcessValues.h"
#include "platform/ScriptedDialogs.h"
#include "platform/Settings.h"
#include "store/Catalog.h"
#include "store/DataModule.h"
#include "store/DatabaseFile.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QStyle>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

// Each test gets a fresh home folder, scripted dialogs, a new data module and its own main window.
// The scripted answers and files are used up in order by the dialogs the window opens.
class MainWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> home_;
    std::unique_ptr<ScriptedServices> scripted_;
    std::unique_ptr<MainWindow> form_;

    void startForm(const QStringList& arguments = {})
    {
        form_ = std::make_unique<MainWindow>(arguments);
        // Without this step, assertions would run before the arguments were acted on.
        QCoreApplication::processEvents(); // the command line is handled from the event loop
    }
    // Closes the main window as the user does; false when it stayed open.
    bool exitForm()
    {
        // A false return from close means the window refused to close, for example because the
        // user cancelled. The window is then kept so that the test can close it again.
        if (!form_->close())
            return false;
        form_.reset();
        return true;
    }
    // The keys come back in the table's order. The tests expect this order to be sorted by key:
    // for example, a file written with b and then a lists a first.
    static QStringList keysIn(const QString& file)
    {
        Table table;
        LoadDatabase(table, file);
        QStringList keys;
        for (Bookmark record : table.allInOrder())
            keys << table.valueAt(record, Field::Kuerzel);
        return keys;
    }
    IniFile& settings() { return SettingsFile(); }
    QString setting(const QString& section, const QString& key)
    {
        return settings().readString(section, key, QStringLiteral("<none>"));
    }
    QAction* action(const char* name) { return form_->findChild<QAction*>(QLatin1String(name)); }
    QString recordCountText() { return form_->findChild<QLabel*>(QStringLiteral("RecordCount"))->text(); }
    QString path(const QString& name) { return home_->filePath(name); }
    static void addLanguageRows(const QList<int>& offsets)
    {
        QTest::addColumn<int>("language");
        for (int offset : offsets)
            QTest::addRow("language %d", offset) << offset;
    }

    static void addRecord(Table& table, const QString& key, const QString& price = {})
    {
        table.append();
        table.setText(Field::Kuerzel, key);
        // Setting the price by name means the field must exist in the table's schema.
        table.setText(QStringLiteral("Preis"), price);
        // A failing QVERIFY here returns only from this helper, not from the calling test.
        QVERIFY(table.post());
    }
    // A database file with the given keys and optional fields beyond the 45 standard ones.
    static void writeDatabase(const QString& file, const QStringList& keys, const QStringList& optionalFields = {})
    {
        // With optionalFields {"Shelf"}, the file has 46 fields. The extra field is a
        // 255-character text field.
        Table table;
        DataModule::createSchema(table);
        QList<FieldDef> fields = table.fields();
        for (const QString& name : optionalFields)
            fields << FieldDef{name, FieldType::Text, 255};
        table.setFields(fields);
        for (const QString& key : keys)
            addRecord(table, key);
        SaveDatabase(table, file);
    }

private slots:
    void init()
    {
        home_ = std::make_unique<QTemporaryDir>();
        // The variable is set before the settings file is reopened, so the settings are written
        // into this test's folder.
        qputenv("QUORVEL_HOME", home_->path().toUtf8());
        ReopenSettingsFile();
        scripted_ = std::make_unique<ScriptedServices>();
        // Each test gets a new global data module, which cleanup deletes.
        TheDataModule = new DataModule;
        LanguageOffset = 1000;
    }
    void cleanup()
    {
        // The window is destroyed before the data module it uses, and the home folder is removed
        // last, after everything that might still write into it.
        form_.reset();
        delete TheDataModule;
        TheDataModule = nullptr;
        scripted_.reset();
        home_.reset();
    }

    void firstStartUsesTheDefaults()
    {
        startForm();
        // With no settings at all, the program starts in English (1000) with style 0, a splash
        // window, the START sound, the 45 standard fields and the default file name.
        QCOMPARE(LanguageOffset, 1000);
        QVERIFY(action("englishAction")->isChecked());
        QVERIFY(!action("germanAction")->isChecked());
        QCOMPARE(form_->findChild<QComboBox*>(QStringLiteral("StyleBox"))->currentIndex(), 0);
        QVERIFY(form_->findChild<QWidget*>(QStringLiteral("Splash")));
        QVERIFY(scripted_->soundsPlayed().contains(QStringLiteral("START")));
        QCOMPARE(TheDataModule->table.fieldCount(), StandardFieldCount);
        QCOMPARE(recordCountText(), QStringLiteral("0 record(s)."));
        QCOMPARE(form_->windowTitle(), QStringLiteral("Quorvel - quorvel.qvd"));
        for (const char* toggle : {"confirmDeleteAction", "splashAction", "confirmLookupAction", "soundsAction"})
            QVERIFY2(action(toggle)->isChecked(), toggle);

        // Showing the window twice opens the help page only once. The Intro flag is then written
        // as 0, so later starts skip the help.
        form_->show();
        form_->hide();
        form_->show();
        QCOMPARE(scripted_->openedDocuments(), QStringList{HelpPageAddress(1000)});
        QCOMPARE(setting(QStringLiteral("Intro"), QStringLiteral("Show")), QStringLiteral("0"));
    }

    void laterStartsShowNeitherSplashNorHelp()
    {
        // Both the splash window and the introduction are switched off before the start.
        settings().writeBool(QStringLiteral("Default"), QStringLiteral("SplashScreen"), false);
        settings().writeBool(QStringLiteral("Intro"), QStringLiteral("Show"), false);
        startForm();
        form_->show();
        QVERIFY(!form_->findChild<QWidget*>(QStringLiteral("Splash")));
        QVERIFY(scripted_->openedDocuments().isEmpty());
        QVERIFY(!action("splashAction")->isChecked());
    }

    void exitWritesTheDatabaseAndItsPath()
    {
        startForm();
        addRecord(TheDataModule->table, QStringLiteral("Knuth84"));
        // The language switched to here is saved at exit as French, 2000.
        action("frenchAction")->trigger();
        QVERIFY(exitForm());

        const QString saved = QuorvelFolder() + QStringLiteral("quorvel.qvd");
        QVERIFY(QFile::exists(saved));
        QCOMPARE(setting(QStringLiteral("Default"), QStringLiteral("Data")), QuorvelFolder());
        QCOMPARE(setting(QStringLiteral("Default"), QStringLiteral("Filename")), QStringLiteral("quorvel.qvd"));
        QCOMPARE(setting(QStringLiteral("Default"), QStringLiteral("Language")), QStringLiteral("2000"));
        Table reloaded;
        LoadDatabase(reloaded, saved);
        QCOMPARE(reloaded.recordCount(), 1);
    }

    void exitFallsBackToTheQuorvelFolder()
    {
        // The saved data folder does not exist, so the exit saves under the default name in the
        // Quorvel folder and writes that folder and name back to the settings.
        settings().writeString(QStringLiteral("Default"), QStringLiteral("Data"), path(QStringLiteral("gone/")));
        settings().writeString(QStringLiteral("Default"), QStringLiteral("Filename"), QStringLiteral("mine.qvd"));
        startForm();
        QVERIFY(exitForm());
        QVERIFY(QFile::exists(QuorvelFolder() + QStringLiteral("quorvel.qvd")));
        QCOMPARE(setting(QStringLiteral("Default"), QStringLiteral("Data")), QuorvelFolder());
        QCOMPARE(setting(QStringLiteral("Default"), QStringLiteral("Filename")), QStringLiteral("quorvel.qvd"));
    }

    // The run loaded usb/refs.qvd, whose drive is gone at exit; the Quorvel folder holds another collection.
    void exitNeverOverwritesAFileItDidNotLoad_data()
    {
        // Rows: Cancel keeps the window open, and No quits without saving. Yes asks for a file
        // name, which is rescued.qvd. With Yes and then No, no file is scripted, so the save
        // dialog counts as cancelled before the quit.
        QTest::addColumn<QList<Answer>>("answers");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("savedAs");
        QTest::newRow("cancel stays") << QList<Answer>{Answer::Cancel} << false << "";
        QTest::newRow("quit without saving") << QList<Answer>{Answer::No} << true << "";
        QTest::newRow("save as") << QList<Answer>{Answer::Yes} << true << "rescued.qvd";
        QTest::newRow("save as cancelled, then quit") << QList<Answer>{Answer::Yes, Answer::No} << true << "";
    }
    void exitNeverOverwritesAFileItDidNotLoad()
    {
        QFETCH(QList<Answer>, answers);
        QFETCH(bool, closed);
        QFETCH(QString, savedAs);
        QDir().mkpath(path(QStringLiteral("usb")));
        QDir().mkpath(QuorvelFolder());
        writeDatabase(path(QStringLiteral("usb/refs.qvd")), {QStringLiteral("mine")});
        writeDatabase(QuorvelFolder() + QStringLiteral("quorvel.qvd"), {QStringLiteral("other")});
        settings().writeString(QStringLiteral("Default"), QStringLiteral("Data"), path(QStringLiteral("usb/")));
        settings().writeString(QStringLiteral("Default"), QStringLiteral("Filename"), QStringLiteral("refs.qvd"));
        startForm();
        // The preamble window holds an unsaved change, so the test can show where the preamble is
        // written.
        PreambleWindow preamble;
        preamble.setText(QStringLiteral("\\def\\x{}"));
        QCOMPARE(TheDataModule->table.recordCount(), 1);
        addRecord(TheDataModule->table, QStringLiteral("new"));
        // Removing the folder plays the part of a drive that is gone by the time the program
        // exits.
        QVERIFY(QDir(path(QStringLiteral("usb"))).removeRecursively());
        scripted_->answers.assign(answers.begin(), answers.end());
        if (!savedAs.isEmpty())
            scripted_->files.push_back(path(savedAs));

        QCOMPARE(exitForm(), closed);
        // In every row, the other collection in the Quorvel folder keeps its single key.
        QCOMPARE(keysIn(QuorvelFolder() + QStringLiteral("quorvel.qvd")), QStringList{QStringLiteral("other")});
        // The first message names the file the data came from.
        QVERIFY(scripted_->messages().first().contains(path(QStringLiteral("usb/refs.qvd"))));
        // The changed preamble goes with the database, and only with it.
        QCOMPARE(ReadPreambleFile(home_->path() + u'/'), savedAs.isEmpty() ? QString() : QStringLiteral("\\def\\x{}"));
        QCOMPARE(preamble.unsavedText().has_value(), savedAs.isEmpty());
        if (!savedAs.isEmpty()) {
            QCOMPARE(keysIn(path(savedAs)), (QStringList{QStringLiteral("mine"), QStringLiteral("new")}));
            QCOMPARE(setting(QStringLiteral("Default"), QStringLiteral("Filename")), savedAs);
        }
    }

    // Another writer replaced the loaded file while the program ran: it is saved over only when the user says so.
    void exitAsksBeforeSavingOverAnotherWritersChange_data()
    {
        QTest::addColumn<QList<Answer>>("answers");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QString>("savedAs");
        const QStringList ours{QStringLiteral("mine"), QStringLiteral("new")};
        const QStringList theirs{QStringLiteral("theirs")};
        // The first answer decides whether to save over the other writer's file. After a No, the
        // second answer chooses between saving under another name (Yes), quitting (No) and going
        // back (Cancel).
        QTest::newRow("save over it") << QList<Answer>{Answer::Yes} << true << ours << "";
        QTest::newRow("save under another name")
            << QList<Answer>{Answer::No, Answer::Yes} << true << theirs << "ours.qvd";
        QTest::newRow("quit without saving") << QList<Answer>{Answer::No, Answer::No} << true << theirs << "";
        QTest::newRow("return to Quorvel") << QList<Answer>{Answer::No, Answer::Cancel} << false << theirs << "";
    }
    void exitAsksBeforeSavingOverAnotherWritersChange()
    {
        QFETCH(QList<Answer>, answers);
        QFETCH(bool, closed);
        QFETCH(QStringList, left);
        QFETCH(QString, savedAs);
        QDir().mkpath(QuorvelFolder());
        const QString loaded = QuorvelFolder() + QStringLiteral("quorvel.qvd");
        writeDatabase(loaded, {QStringLiteral("mine")});
        startForm();
        addRecord(TheDataModule->table, QStringLiteral("new"));
        writeDatabase(loaded, {QStringLiteral("theirs")});
        scripted_->answers.assign(answers.begin(), answers.end());
        if (!savedAs.isEmpty())
            scripted_->files.push_back(path(savedAs));

        QCOMPARE(exitForm(), closed);
        // The first question tells the user that another program changed the file.
        QVERIFY(scripted_->messages().first().contains(QStringLiteral("changed by another program")));
        QCOMPARE(keysIn(loaded), left);
        if (!savedAs.isEmpty())
            QCOMPARE(keysIn(path(savedAs)), (QStringList{QStringLiteral("mine"), QStringLiteral("new")}));
        // When the window is still open, the test closes it again and declines both questions, so
        // that cleanup never meets a question with no scripted answer.
        if (!closed) {
            scripted_->answers.assign({Answer::No, Answer::No});
            QVERIFY(exitForm());
        }
    }

    void exitSavesOverItsOwnFileWithoutAsking()
    {
        QDir().mkpath(QuorvelFolder());
        const QString loaded = QuorvelFolder() + QStringLiteral("quorvel.qvd");
        writeDatabase(loaded, {QStringLiteral("mine")});
        startForm();
        addRecord(TheDataModule->table, QStringLiteral("new"));
        QVERIFY(exitForm());
        // No message at all: a file that only this run wrote or loaded is saved over silently.
        QVERIFY(scripted_->messages().isEmpty());
        QCOMPARE(keysIn(loaded), (QStringList{QStringLiteral("mine"), QStringLiteral("new")}));
    }

    // While the main window is hidden behind the editor, a window of its own closing does not end the program;
    // the main window's close does, after saving.
    void onlyTheMainWindowsCloseEndsTheProgram()
    {
        QDir().mkpath(QuorvelFolder());
        const QString loaded = QuorvelFolder() + QStringLiteral("quorvel.qvd");
        writeDatabase(loaded, {QStringLiteral("mine")});
        startForm();
        form_->show();
        addRecord(TheDataModule->table, QStringLiteral("edited"));
        form_->hide();
        // This message box opens and closes inside the event loop while the main window is hidden.
        // If closing it ended the loop, exec would return 0 and not 7.
        QTimer::singleShot(0, [] {
            QMessageBox box(QMessageBox::Warning, QStringLiteral("Quorvel"), QStringLiteral("Invalid number!"),
                            QMessageBox::Ok);
            QTimer::singleShot(0, &box, &QMessageBox::accept);
            box.exec();
        });
        // Stopped with the test: a later test's dialog would end with the application's exit.
        QTimer giveUp;
        giveUp.setSingleShot(true);
        connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(7); });
        giveUp.start(300);
        // Exit code 7 shows that only the timer stopped the loop. The unchanged file shows that
        // nothing was saved.
        QCOMPARE(QApplication::exec(), 7);
        QCOMPARE(keysIn(loaded), QStringList{QStringLiteral("mine")});

        // Closing the main window from inside the loop ends it with code 0 after saving. The
        // sorted keys then put edited before mine.
        QTimer::singleShot(0, form_.get(), &QWidget::close);
        giveUp.start(5000);
        QCOMPARE(QApplication::exec(), 0);
        QCOMPARE(keysIn(loaded), (QStringList{QStringLiteral("edited"), QStringLiteral("mine")}));
    }

    void failedSaveAsLeavesTheExitOnTheLoadedFile()
    {
        QDir().mkpath(QuorvelFolder());
        const QString loaded = QuorvelFolder() + QStringLiteral("quorvel.qvd");
        writeDatabase(loaded, {QStringLiteral("mine")});
        startForm();
        addRecord(TheDataModule->table, QStringLiteral("new"));
        // The folder does not exist, so the save as fails.
        scripted_->files.push_back(path(QStringLiteral("no/such/folder/copy.qvd")));
        action("saveDatabaseAsAction")->trigger();
        QCOMPARE(scripted_->messages().size(), 1);
        // After the failed save as, the program still works on the loaded file.
        QCOMPARE(DatabasePath, loaded);

        QVERIFY(exitForm());
        // The exit saves to the loaded file without adding a message, and the file name setting
        // stays as it was.
        QCOMPARE(scripted_->messages().size(), 1);
        QCOMPARE(keysIn(loaded), (QStringList{QStringLiteral("mine"), QStringLiteral("new")}));
        QCOMPARE(setting(QStringLiteral("Default"), QStringLiteral("Filename")), QStringLiteral("quorvel.qvd"));
    }

    void startupSaysWhyTheDatabaseDidNotLoad()
    {
        QDir().mkpath(QuorvelFolder());
        const QString broken = QuorvelFolder() + QStringLiteral("quorvel.qvd");
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // These bytes are not a zlib stream, so loading fails with the packer's own reason.
        file.write("PK\x03\x04 not a zlib stream");
        file.close();
        startForm();
        QCOMPARE(scripted_->messages().size(), 1);
        // The startup message names both the file and the reason it could not be read.
        QVERIFY(scripted_->messages().first().contains(broken));
        QVERIFY(scripted_->messages().first().contains(QStringLiteral("not a complete zlib stream")));
        // The exit moves the file aside before it saves, and says where it went.
        QVERIFY(exitForm());
        const QStringList backups = QDir(QuorvelFolder()).entryList({QStringLiteral("quorvel.unreadable-*.qvd")});
        QCOMPARE(backups.size(), 1);
        QCOMPARE(scripted_->messages().size(), 2);
        // The second message names the backup the unreadable file was moved to before the save.
        QVERIFY2(scripted_->messages().last().contains(backups.first()), qPrintable(scripted_->messages().last()));
        QStringList beeps;
        for (const ScriptedServices::Call& call : scripted_->calls)
            if (call.kind == u"beep")
                beeps << call.detail;
        // Each of the two messages comes with a warning beep.
        QCOMPARE(beeps, QStringList(2, QStringLiteral("warning")));
    }

    void openLoadsAGoodFile()
    {
        const QString other = path(QStringLiteral("refs/other.qvd"));
        QDir().mkpath(path(QStringLiteral("refs")));
        writeDatabase(other, {QStringLiteral("b"), QStringLiteral("a")});
        startForm();
        // The record added here shows that the current data is saved to its own file before
        // another file is opened.
        addRecord(TheDataModule->table, QStringLiteral("previous"));
        scripted_->files.push_back(other);
        action("openDatabaseAction")->trigger();

        QCOMPARE(TheDataModule->table.recordCount(), 2);
        TheDataModule->table.first();
        // The file was written as b and then a, but the first record is a, which shows that the
        // loaded table follows the key index.
        QCOMPARE(TheDataModule->table.text(Field::Kuerzel), QStringLiteral("a"));
        QCOMPARE(DatabasePath, other);
        QCOMPARE(form_->windowTitle(), QStringLiteral("Quorvel - other.qvd"));
        // The folder setting keeps its trailing slash, while the file name setting holds the bare
        // name.
        QCOMPARE(setting(QStringLiteral("Default"), QStringLiteral("Data")), path(QStringLiteral("refs/")));
        QCOMPARE(setting(QStringLiteral("Default"), QStringLiteral("Filename")), QStringLiteral("other.qvd"));
        QCOMPARE(recordCountText(), QStringLiteral("2 record(s)."));
        Table previous;
        LoadDatabase(previous, QuorvelFolder() + QStringLiteral("quorvel.qvd"));
        QCOMPARE(previous.recordCount(), 1);
    }

    void openOfAnUnreadableFileKeepsThePreviousData()
    {
        const QString broken = path(QStringLiteral("broken.qvd"));
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("PK\x03\x04 not a zlib stream");
        file.close();
        // Language 0 is set before the start, so the error text comes from the German catalogue.
        settings().writeInteger(QStringLiteral("Default"), QStringLiteral("Language"), 0);
        startForm();
        addRecord(TheDataModule->table, QStringLiteral("kept"));
        const QString before = DatabasePath;
        scripted_->files.push_back(broken);
        form_->openDatabase();

        // This guards against an empty entry 12, which would make the startsWith check pass for
        // any message.
        QVERIFY(!CatalogText(12).isEmpty());
        QCOMPARE(scripted_->messages().size(), 1);
        QVERIFY(scripted_->messages().first().startsWith(CatalogText(12)));
        QVERIFY(scripted_->messages().first().contains(QStringLiteral("not a complete zlib stream")));
        // A failed open leaves both the path and the records of the previous data as they were.
        QCOMPARE(DatabasePath, before);
        QCOMPARE(TheDataModule->table.recordCount(), 1);
        QVERIFY(TheDataModule->table.locate(Field::Kuerzel, QStringLiteral("kept")));
    }

    // A large file: the window goes on painting while it loads, its status panel names the file with the progress
    // bar moving, and the title names the file only once it is open.
    void openShowsItsProgressAndNamesTheFileOnceOpen()
    {
        const QString large = path(QStringLiteral("large.qvd"));
        QStringList keys;
        // 100,000 keys make the load last long enough for the 1 ms timer to fire during it.
        for (int n = 0; n < 100000; ++n)
            keys << QStringLiteral("key%1").arg(n);
        writeDatabase(large, keys);
        startForm();
        form_->show();
        const QString before = form_->windowTitle();
        const QString opening = CatalogText(890).arg(QStringLiteral("large.qvd"));
        QVERIFY(opening.contains(QStringLiteral("large.qvd")));
        QStringList seen;
        QTimer watch;
        connect(&watch, &QTimer::timeout, &watch, [&] {
            // Each sample records the title, the status text and whether the progress bar is
            // shown. Samples can only be taken if openDatabase lets events run while it loads.
            seen << form_->windowTitle() + QLatin1Char('|') + recordCountText()
                        + (form_->findChild<QProgressBar*>(QStringLiteral("ProgressBar"))->isVisible()
                               ? QStringLiteral("|bar")
                               : QString());
        });
        watch.start(1);
        scripted_->files.push_back(large);
        form_->openDatabase();
        watch.stop();

        // Only the samples taken while the status named the file being opened are kept.
        const QStringList loading = seen.filter(opening);
        QVERIFY2(!loading.isEmpty(), "no event was handled during the load");
        for (const QString& moment : loading)
            QVERIFY2(moment.startsWith(before + QLatin1Char('|')), qPrintable(moment));
        QVERIFY2(loading.contains(before + QLatin1Char('|') + opening + QStringLiteral("|bar")),
                 qPrintable(loading.join(u'\n')));
        QCOMPARE(form_->windowTitle(), QStringLiteral("Quorvel - large.qvd"));
        QCOMPARE(recordCountText(), QStringLiteral("100000 record(s)."));
        QVERIFY(!form_->findChild<QProgressBar*>(QStringLiteral("ProgressBar"))->isVisible());
    }

    void openBringsTheOptionalFieldSettingsInLine_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<QStringList>("optionalFields");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        // For optional field j (counted from 1), the settings are OptFeld(j-1) and ListView
        // Field[44+j]. With three optional fields, the second and third get their upper-cased
        // names, and their columns Field[46] and Field[47] are written as 0. With no optional
        // fields, both old entries are removed.
        QTest::newRow("more fields") << 1 << QStringList{"Isbn2", "Shelf", "Loan"}
                                     << QStringList{"OptFelder/OptFeld1=SHELF", "OptFelder/OptFeld2=LOAN",
                                                    "ListView/Field[46]=0", "ListView/Field[47]=0"}
                                     << QStringList{};
        QTest::newRow("fewer fields") << 2 << QStringList{} << QStringList{}
                                      << QStringList{"OptFelder/OptFeld0", "OptFelder/OptFeld1", "ListView/Field[45]",
                                                     "ListView/Field[46]"};
    }
    void openBringsTheOptionalFieldSettingsInLine()
    {
        QFETCH(int, before);
        QFETCH(QStringList, optionalFields);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        // These are the settings a previous file with before optional fields would have left
        // behind.
        for (int j = 1; j <= before; ++j) {
            settings().writeString(QStringLiteral("OptFelder"), QStringLiteral("OptFeld%1").arg(j - 1),
                                   QStringLiteral("OLD"));
            settings().writeBool(QStringLiteral("ListView"), QStringLiteral("Field[%1]").arg(44 + j), true);
        }
        settings().writeInteger(QStringLiteral("OptFelder"), QStringLiteral("AnzOptFelder"), before);
        const QString file = path(QStringLiteral("optional.qvd"));
        writeDatabase(file, {QStringLiteral("k")}, optionalFields);
        startForm();
        scripted_->files.push_back(file);
        form_->openDatabase();

        for (const QString& entry : present) {
            const QString key = entry.section(u'=', 0, 0);
            QCOMPARE(setting(key.section(u'/', 0, 0), key.section(u'/', 1)), entry.section(u'=', 1));
        }
        for (const QString& key : absent)
            QVERIFY2(!settings().valueExists(key.section(u'/', 0, 0), key.section(u'/', 1)), qPrintable(key));
        // AnzOptFelder follows the opened file's count, not the earlier setting.
        QCOMPARE(setting(QStringLiteral("OptFelder"), QStringLiteral("AnzOptFelder")),
                 QString::number(optionalFields.size()));
    }

    void saveAsNamesTheFile_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        // .qvd is added only when the typed name has no extension, so backup.old is kept as typed.
        QTest::newRow("no extension") << "backup"
                                      << "backup.qvd";
        QTest::newRow("own extension") << "backup.old"
                                       << "backup.old";
    }
    void saveAsNamesTheFile()
    {
        QFETCH(QString, typed);
        QFETCH(QString, written);
        startForm();
        scripted_->files.push_back(path(typed));
        action("saveDatabaseAsAction")->trigger();

        QVERIFY(QFile::exists(path(written)));
        QCOMPARE(DatabasePath, path(written));
        QCOMPARE(form_->windowTitle(), QStringLiteral("Quorvel - ") + written);
        QCOMPARE(setting(QStringLiteral("Default"), QStringLiteral("Filename")), written);
    }

    void handlesTheCommandLine_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<bool>("opened");
        // Only a name ending in .qvd is opened, and not even then when .bib comes before that
        // ending. Any second argument is ignored.
        QTest::newRow("bib") << "export.BIB" << false;
        QTest::newRow("bib before qvd") << "x.bib.qvd" << false;
        QTest::newRow("qvd") << "my.qvd" << true;
        QTest::newRow("text file") << "notes.txt" << false;
    }
    void handlesTheCommandLine()
    {
        QFETCH(QString, argument);
        QFETCH(bool, opened);
        writeDatabase(path(argument), {QStringLiteral("from the command line")});
        startForm({path(argument), path(QStringLiteral("ignored.qvd"))});

        QVERIFY(!ImportMarker); // a BibTeX file is imported at once, which uses the marker
        QVERIFY(!OpenMarker);
        // Each row writes a database under its own name, so only the row that opens the file gets
        // its one record.
        QCOMPARE(DatabasePath == path(argument), opened);
        QCOMPARE(TheDataModule->table.recordCount(), opened ? 1 : 0);
        // Nothing on the command line may open a file dialog.
        for (const ScriptedServices::Call& call : scripted_->calls)
            QVERIFY(call.kind != QStringLiteral("open"));
    }

    void languageSwitchRelabelsAtOnce()
    {
        startForm();
        addRecord(TheDataModule->table, QStringLiteral("a"));
        action("germanAction")->trigger();

        // Switching the language relabels everything at once, without a restart.
        QCOMPARE(LanguageOffset, 0);
        QVERIFY(action("germanAction")->isChecked());
        QVERIFY(!action("englishAction")->isChecked());
        QAction* single = action("recordEditorAction");
        // A German entry has the same number as in the catalogue, and a Spanish one the same
        // number plus 3000. For example, entry 510 becomes 3510 in Spanish.
        QCOMPARE(single->text(), CatalogEntry(510));
        QVERIFY(single->toolTip().contains(CatalogEntry(210).toHtmlEscaped()));
        // The tooltip shows the caption in bold, without its access-key marker.
        QVERIFY(single->toolTip().contains(QStringLiteral("<b>") + QString(CatalogEntry(510)).remove(u'&')));
        const auto* bar = form_->findChild<QTabWidget*>(QStringLiteral("CommandBar"));
        QCOMPARE(bar->tabText(0), CatalogEntry(502));
        QCOMPARE(recordCountText(), QStringLiteral("1 ") + CatalogEntry(7));
        // The splash toggle keeps the same text in every language.
        QCOMPARE(action("splashAction")->text(), QStringLiteral("Splashscreen"));

        QCOMPARE(form_->findChild<QToolButton*>(QStringLiteral("ApplicationMenu"))->text().remove(u'&'),
                 CatalogEntry(48));
        QCOMPARE(form_->findChild<QLabel*>(QStringLiteral("HeaderLabel"))->text(),
                 CatalogEntry(582) + QStringLiteral("  -  Version 7.5"));

        action("spanishAction")->trigger();
        QCOMPARE(single->text(), CatalogEntry(3510));
        QCOMPARE(recordCountText(), QStringLiteral("1 ") + CatalogEntry(3007));
        QCOMPARE(form_->findChild<QToolButton*>(QStringLiteral("ApplicationMenu"))->text().remove(u'&'),
                 CatalogEntry(3048));
        QCOMPARE(form_->findChild<QLabel*>(QStringLiteral("HeaderLabel"))->text(),
                 CatalogEntry(3582) + QStringLiteral("  -  Version 7.5"));
    }

    // The page captions are always reachable, the buttons of the page shown too: no two may share a key. The commands
    // of a group differ by their captions, not by their icons alone.
    void everyPageHasDistinctAccessKeys_data() { addLanguageRows({0, 1000, 2000, 3000}); }
    void everyPageHasDistinctAccessKeys()
    {
        QFETCH(int, language);
        startForm();
        form_->setLanguage(language);
        auto* bar = form_->findChild<QTabWidget*>(QStringLiteral("CommandBar"));
        QStringList pageCaptions;
        for (int page = 0; page < bar->count(); ++page) {
            pageCaptions << bar->tabText(page);
            // Every page caption needs an access key of its own.
            QVERIFY2(!AccessKeyOf(bar->tabText(page)).isNull(), qPrintable(bar->tabText(page)));
        }
        for (int page = 0; page < bar->count(); ++page) {
            // Within one page, the tab captions and that page's buttons share one set of keys. A
            // button without a key passes only if its action has a shortcut.
            QHash<QChar, QString> owners;
            QStringList captions = pageCaptions;
            QSet<QString> withShortcut;
            for (const QAbstractButton* button : bar->widget(page)->findChildren<QAbstractButton*>()) {
                captions << button->text();
                const auto* command = qobject_cast<const QToolButton*>(button);
                if (command && command->defaultAction() && !command->defaultAction()->shortcut().isEmpty())
                    withShortcut << button->text();
            }
            for (const QString& caption : captions) {
                const QChar key = AccessKeyOf(caption);
                QVERIFY2(!key.isNull() || withShortcut.contains(caption), qPrintable(caption));
                if (key.isNull())
                    continue;
                QVERIFY2(!owners.contains(key), qPrintable(owners.value(key) + QStringLiteral(" / ") + caption));
                owners.insert(key, caption);
            }
            // Inside one command group, no two buttons may show the same caption once the &
            // markers are removed.
            for (const QFrame* group : bar->widget(page)->findChildren<QFrame*>(QStringLiteral("CommandGroup"))) {
                QSet<QString> shown;
                for (const QToolButton* button : group->findChildren<QToolButton*>(QStringLiteral("CommandButton"))) {
                    const QString caption = QString(button->text()).remove(QLatin1Char('&'));
                    QVERIFY2(!shown.contains(caption), qPrintable(caption));
                    shown.insert(caption);
                }
            }
        }
        QToolButton* list = nullptr;
        QToolButton* value = nullptr;
        for (QToolButton* button : bar->widget(0)->findChildren<QToolButton*>()) {
            if (button->defaultAction() == action("listWindowAction"))
                list = button;
            if (button->defaultAction() == action("libraryValueAction"))
                value = button;
        }
        QVERIFY(list && value);
        // The list button uses L in every language.
        QCOMPARE(AccessKeyOf(list->text()), QChar(u'L')); // Alt+L is the list in every language
        QVERIFY2(!AccessKeyOf(value->text()).isNull(), qPrintable(value->text()));

        // The application menu opens with F10, and its entries have keys of their own within each menu.
        auto* menuButton = form_->findChild<QToolButton*>(QStringLiteral("ApplicationMenu"));
        QCOMPARE(menuButton->shortcut(), QKeySequence(Qt::Key_F10));
        // Submenus are added to the queue, so each menu at each level is checked for unique keys
        // among its own entries.
        QList<QMenu*> menus{menuButton->menu()};
        while (!menus.isEmpty()) {
            QSet<QChar> keys;
            for (const QAction* entry : menus.takeFirst()->actions()) {
                if (entry->isSeparator())
                    continue;
                const QChar key = AccessKeyOf(entry->text());
                QVERIFY2(!key.isNull() && !keys.contains(key), qPrintable(entry->text()));
                keys.insert(key);
                if (entry->menu())
                    menus << entry->menu();
            }
        }
    }

    void everyPageSpeaksTheChosenLanguage_data() { addLanguageRows({0, 1000, 2000, 3000}); }
    void everyPageSpeaksTheChosenLanguage()
    {
        QFETCH(int, language);
        startForm();
        form_->setLanguage(language);
        auto* bar = form_->findChild<QTabWidget*>(QStringLiteral("CommandBar"));
        // Each page is made current in turn, because only the shown page's buttons count as
        // visible.
        for (int page = 0; page < bar->count(); ++page) {
            bar->setCurrentIndex(page);
            // A text counts as foreign when it is a catalogue entry of another language and of no
            // entry in the chosen one.
            const QStringList foreign = TextsOfOtherLanguages(VisibleTexts(form_.get()), language);
            QVERIFY2(foreign.isEmpty(), qPrintable(foreign.join(QStringLiteral(" / "))));
        }
    }

    void accessKeysReachTheirPagesAndCommands()
    {
        // The introduction is switched off, so no help page is opened before the key presses.
        settings().writeBool(QStringLiteral("Intro"), QStringLiteral("Show"), false);
        startForm();
        form_->setLanguage(2000);
        form_->show();
        QApplication::setActiveWindow(form_.get());
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        auto* bar = form_->findChild<QTabWidget*>(QStringLiteral("CommandBar"));
        const auto press = [this](const QString& caption) {
            const QChar key = AccessKeyOf(caption);
            QVERIFY2(!key.isNull(), qPrintable(caption));
            // Qt's letter keys equal their upper-case code points. For example, 'L' is 0x4C, which
            // is Qt::Key_L.
            QTest::keyClick(form_.get(), Qt::Key(key.unicode()), Qt::AltModifier);
        };
        // The help page is the last tab.
        const int help = bar->count() - 1;
        press(bar->tabText(help));
        QCOMPARE(bar->currentIndex(), help);
        press(bar->tabText(0));
        QCOMPARE(bar->currentIndex(), 0);

        bar->setCurrentIndex(help);
        for (QToolButton* button : bar->widget(help)->findChildren<QToolButton*>())
            if (button->defaultAction() == action("helpAction"))
                press(button->text());
        // A button's access key clicks it a little later, so the check waits with QTRY.
        QTRY_COMPARE(scripted_->openedDocuments().size(), 1); // a button's access key clicks it a moment later
        QCOMPARE(bar->currentIndex(), help);
    }

    void bibliographyCommandsOpenTheWindowForTheirTarget_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("target");
        // The target numbers run from 0 to 3, in the order Word, RTF, HTML and OpenOffice.
        QTest::newRow("Word") << "wordBibliographyAction" << 0;
        QTest::newRow("RTF") << "rtfBibliographyAction" << 1;
        QTest::newRow("HTML") << "htmlBibliographyAction" << 2;
        QTest::newRow("OpenOffice") << "writerBibliographyAction" << 3;
    }
    void bibliographyCommandsOpenTheWindowForTheirTarget()
    {
        QFETCH(QString, command);
        QFETCH(int, target);
        startForm();
        // Setting BibTarget to -1 means a value left over from an earlier row cannot pass for this
        // one.
        BibTarget = -1;
        QString opened;
        // trigger blocks inside the modal window's own loop, so this timer runs there. It records
        // the window's class and closes the window, which lets trigger return.
        QTimer::singleShot(0, this, [&] {
            QWidget* window = QApplication::activeModalWidget();
            QVERIFY(window);
            opened = QString::fromLatin1(window->metaObject()->className());
            window->close();
        });
        QAction* bibliography = action(command.toLatin1().constData());
        QVERIFY(bibliography->isEnabled());
        bibliography->trigger();
        QCOMPARE(opened, QStringLiteral("BibliographyWindow"));
        QCOMPARE(BibTarget, target);
    }

    void everyCommandCanBeUsed()
    {
        startForm();
        // On a fresh start with an empty database, every named action is enabled.
        for (const QAction* command : form_->findChildren<QAction*>())
            if (!command->objectName().isEmpty())
                QVERIFY2(command->isEnabled(), qPrintable(command->objectName()));
    }

    void largeButtonsShowFullSizeIcons()
    {
        startForm();
        const auto buttons = form_->findChild<QTabWidget*>(QStringLiteral("CommandBar"))->findChildren<QToolButton*>();
        int large = 0;
        for (const QToolButton* button : buttons) {
            if (button->toolButtonStyle() != Qt::ToolButtonTextUnderIcon)
                continue;
            ++large;
            // Each large button's icon must come out at the full icon size, not scaled down.
            QVERIFY2(button->icon().actualSize(button->iconSize()) == button->iconSize(),
                     qPrintable(button->defaultAction()->objectName()));
        }
        QVERIFY(large > 0);
    }

    void progressBarShowsOnlyWhileMoving()
    {
        startForm();
        form_->show();
        QProgressBar* bar = form_->progressBar();
        // The bar is shown only while its value is above 0. Setting the value back to 0 hides it
        // again.
        QVERIFY(!bar->isVisible());
        bar->setMaximum(10);
        bar->setValue(4);
        QVERIFY(bar->isVisible());
        bar->setValue(0);
        QVERIFY(!bar->isVisible());
    }

    void applicationMenuLeavesRoomForItsArrow_data()
    {
        QTest::addColumn<int>("theme");
        // Themes 0 and 2 are the silver and dark themes.
        QTest::newRow("silver") << 0;
        QTest::newRow("dark") << 2;
    }
    void applicationMenuLeavesRoomForItsArrow()
    {
        QFETCH(int, theme);
        settings().writeInteger(QStringLiteral("Default"), QStringLiteral("Style"), theme);
        startForm();
        form_->show();
        const auto* menu = form_->findChild<QToolButton*>(QStringLiteral("ApplicationMenu"));
        const int caption = menu->fontMetrics().horizontalAdvance(menu->text());
        const int arrow = menu->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, menu);
        // The menu button must be at least 8 pixels wider than its caption plus the menu arrow.
        QVERIFY2(menu->width() >= caption + arrow + 8,
                 qPrintable(QStringLiteral("%1 < %2 + %3").arg(menu->width()).arg(caption).arg(arrow)));
    }

    void togglesAreWrittenAtOnce_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("key");
        QTest::newRow("confirm delete") << "confirmDeleteAction"
                                        << "ConfirmDelete";
        QTest::newRow("splash") << "splashAction"
                                << "SplashScreen";
        QTest::newRow("download") << "confirmLookupAction"
                                  << "ConfirmAmazon";
        QTest::newRow("sounds") << "soundsAction"
                                << "PlaySounds";
    }
    void togglesAreWrittenAtOnce()
    {
        QFETCH(QString, name);
        QFETCH(QString, key);
        startForm();
        QAction* toggle = action(qPrintable(name));
        // The first start leaves every toggle on. Each trigger writes its new state to the
        // settings at once, first 0 and then 1, without waiting for the exit.
        toggle->trigger();
        QCOMPARE(setting(QStringLiteral("Default"), key), QStringLiteral("0"));
        toggle->trigger();
        QCOMPARE(setting(QStringLiteral("Default"), key), QStringLiteral("1"));
    }

    void unknownStyleKeepsTheDarkDesignStyle()
    {
        // Style 5 is unknown: the box then shows no selection (-1) while the dark palette stays in
        // place.
        settings().writeInteger(QStringLiteral("Default"), QStringLiteral("Style"), 5);
        startForm();
        auto* box = form_->findChild<QComboBox*>(QStringLiteral("StyleBox"));
        QCOMPARE(box->currentIndex(), -1);
        QVERIFY(QApplication::palette().color(QPalette::Window).lightness() < 100);

        box->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, so the test emits it itself, as a user's choice
        // would. Style 1 is then written and a light palette follows.
        emit box->activated(1);
        QCOMPARE(setting(QStringLiteral("Default"), QStringLiteral("Style")), QStringLiteral("1"));
        QVERIFY(QApplication::palette().color(QPalette::Window).lightness() > 150);
    }

    // Every record deleted one by one is asked for first, unless the user switched the question off.
    void deletingARecordAsksFirst_data()
    {
        // In the switched-off row, the toggle is triggered once, which turns the question off.
        QTest::addColumn<bool>("confirm");
        QTest::newRow("asked") << true;
        QTest::newRow("question switched off") << false;
    }
    void deletingARecordAsksFirst()
    {
        QFETCH(bool, confirm);
        startForm();
        addRecord(TheDataModule->table, QStringLiteral("a"));
        addRecord(TheDataModule->table, QStringLiteral("b"));
        if (!confirm)
            action("confirmDeleteAction")->trigger();
        scripted_->calls.clear();
        // With the question on, the first delete is refused (No) and the second goes ahead (Yes),
        // each after message 52. With the question off, neither delete asks and both succeed.
        scripted_->answers = {Answer::No, Answer::Yes};
        QCOMPARE(TheDataModule->table.remove(), !confirm);
        QVERIFY(TheDataModule->table.remove());
        QCOMPARE(TheDataModule->table.recordCount(), confirm ? 1 : 0);
        QCOMPARE(scripted_->messages(), confirm ? QStringList(2, CatalogText(52)) : QStringList());
        if (confirm) {
            // The first call is the question beep, and the last is the Yes/No question with No as
            // its default.
            QCOMPARE(scripted_->calls.constFirst().detail, QStringLiteral("question"));
            QCOMPARE(scripted_->calls.constLast().buttons, Buttons::YesNoDefaultNo);
        }
    }

    void deleteAllAsksFirst()
    {
        startForm();
        addRecord(TheDataModule->table, QStringLiteral("a"));
        // Each run of delete all asks message 13 first: No keeps the record, and Yes empties the
        // table and updates the count.
        scripted_->answers = {Answer::No, Answer::Yes};
        action("deleteAllRecordsAction")->trigger();
        QCOMPARE(TheDataModule->table.recordCount(), 1);
        action("deleteAllRecordsAction")->trigger();
        QCOMPARE(TheDataModule->table.recordCount(), 0);
        QCOMPARE(scripted_->messages(), QStringList(2, CatalogText(13)));
        QCOMPARE(scripted_->calls.constLast().buttons, Buttons::YesNoDefaultNo);
        QCOMPARE(recordCountText(), QStringLiteral("0 record(s)."));
    }

    void removeDuplicatesReportsWhatItDid()
    {
        startForm();
        addRecord(TheDataModule->table, QStringLiteral("a"));
        addRecord(TheDataModule->table, QStringLiteral("aDUPLIKAT1"));
        action("removeDuplicatesAction")->trigger();
        // The first run removes the aDUPLIKAT1 record and reports message 15. The second run finds
        // nothing more and reports message 16.
        action("removeDuplicatesAction")->trigger();
        QCOMPARE(scripted_->messages(), (QStringList{CatalogText(15), CatalogText(16)}));
        QCOMPARE(recordCountText(), QStringLiteral("1 record(s)."));
    }

    void totalValueNamesTheSum()
    {
        startForm();
        addRecord(TheDataModule->table, QStringLiteral("a"), QStringLiteral("12.50"));
        action("libraryValueAction")->trigger();
        // The sum is shown after message 607 and two spaces, with two decimals.
        QCOMPARE(scripted_->messages(), QStringList{CatalogText(607) + QStringLiteral("  12.50")});
        // Invalid prices are named first, then the sum of the others.
        addRecord(TheDataModule->table, QStringLiteral("b"), QStringLiteral("12,50"));
        scripted_->calls.clear();
        action("libraryValueAction")->trigger();
        QCOMPARE(scripted_->messages().size(), 2);
        // The invalid price with a comma is reported first, naming record no.2. The sum of the
        // valid prices then stays 12.50.
        QVERIFY2(scripted_->messages().first().contains(QStringLiteral("no.2")),
                 qPrintable(scripted_->messages().first()));
        QCOMPARE(scripted_->messages().last(), CatalogText(607) + QStringLiteral("  12.50"));
    }
};

// The widgets need an application object; the macro creates it and runs every test slot in order.
QTEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
