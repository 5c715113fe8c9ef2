// Tests of the main window's BibTeX commands with scripted dialogs: import by dialog and by command line, export and
// its question.
#include "app/MainWindow.h"
#include "bibtex/Preamble.h"
#include "bibtex/PreambleWindow.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/ProcessValues.h"
#include "platform/ScriptedDialogs.h"
#include "platform/Settings.h"
#include "store/Catalog.h"
#include "store/DataModule.h"
#include "store/DatabaseFile.h"
#include "store/Schema.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/resource.h>

// Drives the main window's BibTeX import and export actions through ScriptedServices, which
// supplies queued file names and answers in place of dialogs and records every dialog call for the
// checks. Each test starts from what init builds: a fresh temporary home named by QUORVEL_HOME, a
// reopened settings file, a new TheDataModule, language offset 1000 and the splash screen off.
// cleanup tears these down in reverse order. start builds the main window and then the preamble
// editor, and lets queued events run before a test triggers actions by their object names. fixture
// copies test data into the home, so a test can change its copy freely.
class MainWindowBibTeXTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> home_;
    // Tests push onto its files and answers queues before triggering an action, and read back its
    // calls list, where each call has a kind, a detail and a text, and its messages.
    std::unique_ptr<ScriptedServices> scripted_;
    std::unique_ptr<MainWindow> form_;
    std::unique_ptr<PreambleWindow> preamble_;

    // Copies the named file from the BibTeX test data folder into the temporary home and returns
    // the copy's path. The default, miller84.bib, imports as one record, as the first test checks.
    QString fixture(const QString& name = QStringLiteral("miller84.bib")) const
    {
        const QString copy = home_->filePath(name);
        QFile::copy(QStringLiteral(QUORVEL_TEST_DATA "/bibtex/") + name, copy);
        return copy;
    }
    // As the entry point does: the main window, then the preamble editor, then the event loop.
    void start(const QStringList& arguments = {})
    {
        // The window is built before the preamble editor. The command-line tests read
        // ThePreambleWindow right after start, so the preamble imported with the file has to reach
        // the editor by the time processEvents returns.
        form_ = std::make_unique<MainWindow>(arguments);
        preamble_ = std::make_unique<PreambleWindow>();
        QCoreApplication::processEvents();
    }
    // Finds a QAction child of the main window by its object name, for example
    // "importBibTeXAction".
    QAction* action(const char* name) { return form_->findChild<QAction*>(QLatin1String(name)); }

private slots:
    void init()
    {
        home_ = std::make_unique<QTemporaryDir>();
        // Must be set before ReopenSettingsFile, so that the settings are read from and written to
        // the temporary home and not the user's.
        qputenv("QUORVEL_HOME", home_->path().toUtf8());
        ReopenSettingsFile();
        scripted_ = std::make_unique<ScriptedServices>();
        TheDataModule = new DataModule;
        LanguageOffset = 1000;
        // Written before any window is built, so that constructing MainWindow never shows the
        // splash screen.
        SettingsFile().writeBool(QStringLiteral("Default"), QStringLiteral("SplashScreen"), false);
    }
    // The windows are destroyed while TheDataModule still exists. The temporary directory goes
    // last, and its files go with it.
    void cleanup()
    {
        preamble_.reset();
        form_.reset();
        delete TheDataModule;
        TheDataModule = nullptr;
        scripted_.reset();
        home_.reset();
    }

    // A .bib file on the command line is imported at start. After that, ImportMarker is clear and
    // the next import goes back to asking for a file.
    void commandLineImportsTheFileOnce()
    {
        start({fixture()});
        QCOMPARE(TheDataModule->table.recordCount(), 1);
        QVERIFY(!ImportMarker);
        // std::nullopt makes the open dialog return no file, so the import is cancelled and the
        // record count stays at 1.
        scripted_->files.push_back(std::nullopt);
        action("importBibTeXAction")->trigger(); // the marker is used once: now the dialog asks, and is cancelled
        QCOMPARE(TheDataModule->table.recordCount(), 1);
        QCOMPARE(scripted_->calls.last().kind, QStringLiteral("open"));
        // The last dialog was an open dialog whose detail is catalog text 2.
        QCOMPARE(scripted_->calls.last().detail, CatalogText(2));
    }

    void commandLineImportKeepsThePreamble()
    {
        start({fixture(QStringLiteral("preamble.bib"))});
        QCOMPARE(TheDataModule->table.recordCount(), 1);
        // The preamble is kept with its surrounding quotes and its escaped backslashes, exactly as
        // it appears in the file.
        QCOMPARE(ThePreambleWindow->text(), QStringLiteral("\"\\newcommand{\\noopsort}[1]{}\""));
    }

    // A database opened from the command line brings the preamble beside it into the preamble window.
    void aDatabaseOnTheCommandLineBringsItsPreamble()
    {
        // The database needs a folder of its own, because WritePreambleFile puts the preamble into
        // FolderOf(db), beside the database.
        QVERIFY(QDir(home_->path()).mkdir(QStringLiteral("db")));
        const QString db = home_->filePath(QStringLiteral("db/refs.qvd"));
        Table table;
        // An empty table with only the schema is enough, because this test checks the preamble and
        // not the records.
        DataModule::createSchema(table);
        SaveDatabase(table, db);
        QVERIFY(WritePreambleFile(FolderOf(db), QStringLiteral("\\def\\mine{}")));
        start({db});
        // Starting with a .qvd path opens the database instead of importing it, so DatabasePath is
        // set to the path that was given.
        QCOMPARE(DatabasePath, db);
        QCOMPARE(ThePreambleWindow->text(), QStringLiteral("\\def\\mine{}"));
    }

    // The import's boxes: a note on an empty file, even where the language has no text for it; one note naming what
    // did not arrive as written; none when everything did.
    void importTellsWhatHappened_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("boxes"); // beep, then a part of the text, per box
        QTest::newRow("everything arrived") << "miller84.bib" << 1000 << QStringList{};
        // Language 0 selects a catalog that has text for the empty-file note containing
        // "Windows-Format". Row 111 uses 1000 and expects the same beep with empty text.
        QTest::newRow("empty file") << "empty.bib" << 0 << QStringList{"information", "Windows-Format"};
        QTest::newRow("empty file, no text for it") << "empty.bib" << 1000 << QStringList{"information", ""};
        // summary.bib has a field that did not arrive as written. The one box is a question, and
        // it names the field with its line number.
        QTest::newRow("summary asking to keep a field")
            << "summary.bib" << 1000 << QStringList{"question", "broken (line 9)"};
    }
    void importTellsWhatHappened()
    {
        QFETCH(QString, file);
        QFETCH(int, language);
        QFETCH(QStringList, boxes);
        start();
        // Set after start, so the window is built in language 1000 while the import's boxes come
        // from the row's language.
        LanguageOffset = language;
        // Dropping the calls made during start leaves only the import's dialogs to count.
        scripted_->calls.clear();
        // fixture is called only here, after start, so the file is copied into the home just
        // before it is queued for the open dialog.
        scripted_->files.push_back(fixture(file));
        // This answer is used only on the row that asks a question. On the other rows it stays in
        // the queue unread.
        scripted_->answers.push_back(Answer::No); // the fields passed over are not kept
        action("importBibTeXAction")->trigger();
        // Builds the list of boxes in the order they were shown: each beep contributes its detail
        // (the kind of box), and each message its text. For example, the "empty file" row gives
        // {"information", text containing "Windows-Format"}.
        QStringList shown;
        for (const ScriptedServices::Call& call : scripted_->calls)
            if (call.kind == u"beep" || call.kind == u"message")
                shown << (call.kind == u"beep" ? call.detail : call.text);
        // Equal sizes also rule out an extra box, such as a summary after "everything arrived",
        // which expects none.
        QCOMPARE(shown.size(), boxes.size());
        // The expected list holds pairs. Even entries must match the beep kind exactly. Odd
        // entries must either appear inside the text or, when they are empty, match an empty text.
        for (int n = 0; n < boxes.size(); n += 2) {
            QCOMPARE(shown[n], boxes[n]);
            QVERIFY2(boxes[n + 1].isEmpty() ? shown[n + 1].isEmpty() : shown[n + 1].contains(boxes[n + 1]),
                     qPrintable(shown[n + 1]));
        }
    }

    void summaryOffersToKeepTheFieldsItPassedOver_data()
    {
        QTest::addColumn<bool>("keep");
        QTest::newRow("kept") << true;
        QTest::newRow("not kept") << false;
    }

    // A Yes reads the file again into a new optional field for each field passed over; the records are there once.
    void summaryOffersToKeepTheFieldsItPassedOver()
    {
        // With keep true, the single question is answered Yes. With false, it is answered No.
        QFETCH(bool, keep);
        start();
        scripted_->files.push_back(fixture(QStringLiteral("summary.bib")));
        scripted_->answers.push_back(keep ? Answer::Yes : Answer::No);
        action("importBibTeXAction")->trigger();
        // The first message is the question, and it ends with catalog text 892.
        QVERIFY2(scripted_->messages().first().endsWith(CatalogText(892)), qPrintable(scripted_->messages().first()));
        Table& table = TheDataModule->table;
        // Four records either way. Reading the file again on Yes replaces the first pass instead
        // of adding another four.
        QCOMPARE(table.recordCount(), 4);
        // StandardFieldCount is subtracted so that only the optional fields added by the import
        // are counted: one for the single field passed over, or none.
        QCOMPARE(table.fieldCount() - StandardFieldCount, keep ? 1 : 0);
        // The number of optional fields in the settings, AnzOptFelder, is 1 after Yes and 0 after
        // No.
        QCOMPARE(SettingsFile().readInteger(QStringLiteral("OptFelder"), QStringLiteral("AnzOptFelder"), 0), keep);
        if (keep) {
            // After Yes, the record titled "First" carries the doi value that the first pass
            // passed over.
            QVERIFY(table.locate(Field::Titel, QStringLiteral("First")));
            QCOMPARE(table.text(QStringLiteral("doi")), QStringLiteral("10.1000/1"));
            QCOMPARE(scripted_->messages().size(), 2); // the second import's summary
            // The second pass's summary no longer mentions doi, because the field now exists.
            QVERIFY(!scripted_->messages().last().contains(u"doi"));
        }
    }

    void exportAsksThenOpensTheFile()
    {
        // The export needs records. exportOfAnEmptyTableDoesNothing shows that an empty table
        // raises no dialog at all.
        start();
        scripted_->files.push_back(fixture());
        action("importBibTeXAction")->trigger();
        QCOMPARE(TheDataModule->table.recordCount(), 1);
        const QString target = home_->filePath(QStringLiteral("out"));
        // The target is given without an extension. The export writes target plus ".bib", and that
        // is the file it opens.
        scripted_->files.push_back(target);
        // Answers the question, whose text is catalog text 10. Yes leads to the written file being
        // opened as a document.
        scripted_->answers.push_back(Answer::Yes);
        action("exportBibTeXAction")->trigger();
        QVERIFY(QFile::exists(target + QStringLiteral(".bib")));
        QCOMPARE(scripted_->messages().last(), CatalogText(10));
        QCOMPARE(scripted_->openedDocuments().last(), target + QStringLiteral(".bib"));
        // bibFileName keeps the name as it was chosen, without the appended ".bib".
        QCOMPARE(form_->bibFileName, target);
    }

    // Two records each with an opening brace left open in the title and a closing brace with no
    // opening in the note. The export reports all four values in one message and then asks its
    // usual question.
    void exportNamesUnbalancedValuesInOneMessageBeforeTheQuestion()
    {
        start();
        Table& table = TheDataModule->table;
        // Each record gets a distinct key, a type and the two unbalanced fields. post must succeed
        // for the record to count.
        for (const char* key : {"a", "b"}) {
            table.append();
            table.setText(Field::Kuerzel, QString::fromLatin1(key));
            table.setText(Field::Typ, QStringLiteral("misc"));
            table.setText(Field::Titel, QStringLiteral("Open {brace"));
            table.setText(Field::Notiz, QStringLiteral("Closed} early"));
            QVERIFY(table.post());
        }
        scripted_->files.push_back(home_->filePath(QStringLiteral("out.bib")));
        // Ok dismisses the report of unbalanced values. No then answers the question whose text is
        // catalog text 10, so nothing is opened.
        scripted_->answers.push_back(Answer::Ok);
        scripted_->answers.push_back(Answer::No);
        action("exportBibTeXAction")->trigger();
        const QStringList messages = scripted_->messages();
        QCOMPARE(messages.size(), 2);
        // The report ends with one line per value, giving the key and the field name in upper
        // case, in record order and then field order within each record.
        QVERIFY2(messages[0].endsWith(QStringLiteral("\na TITLE\na NOTE\nb TITLE\nb NOTE")), qPrintable(messages[0]));
        QCOMPARE(messages[1], CatalogText(10));
    }

    // Past a file size limit the export fails with the system's reason and the file's name, and nothing is written.
    void exportThatCannotBeWrittenSaysWhy()
    {
        start();
        scripted_->files.push_back(fixture());
        action("importBibTeXAction")->trigger();
        // A file with an extension is chosen, so the name checked later is exactly this path.
        const QString target = home_->filePath(QStringLiteral("out.bib"));
        scripted_->files.push_back(target);
        rlimit before{};
        QVERIFY(getrlimit(RLIMIT_FSIZE, &before) == 0);
        const rlimit small{64, before.rlim_max};
        // Under POSIX, a write past RLIMIT_FSIZE sends SIGXFSZ, which by default ends the process.
        // Ignoring the signal turns the overrun into a failed write with EFBIG, which the export
        // can report.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
        action("exportBibTeXAction")->trigger();
        // The limit and the handler are restored right after the action and before any check. A
        // failing check returns from the test early and would otherwise leave the process limited.
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, previousHandler);
        const QString message = scripted_->messages().last();
        // The message carries the system's text for EFBIG and the full target path.
        QVERIFY2(message.contains(target) && message.contains(QStringLiteral("File too large")), qPrintable(message));
        // The partly written output does not remain under the target name.
        QVERIFY(!QFile::exists(target));
    }

    // The main window's exports refuse the database and its side files as their output, and leave them as they were.
    void exportsRefuseTheDatabaseAndItsSideFiles_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("output");
        // Two commands times four outputs gives eight rows, each named after its command and
        // output, for example "exportCsvAction strings.qvs".
        for (const char* command : {"exportBibTeXAction", "exportCsvAction"})
            for (const char* output : {"refs.qvd", "strings.qvs", "quorvel.pre", "link.bib"})
                QTest::addRow("%s %s", command, output) << QString::fromLatin1(command) << QString::fromLatin1(output);
    }
    void exportsRefuseTheDatabaseAndItsSideFiles()
    {
        QFETCH(QString, command);
        QFETCH(QString, output);
        start();
        scripted_->files.push_back(fixture());
        action("importBibTeXAction")->trigger();
        // Saving the imported table and setting DatabasePath and DataFolder makes the temporary
        // home the open database's folder, with refs.qvd as the database.
        const QString db = home_->filePath(QStringLiteral("refs.qvd"));
        SaveDatabase(TheDataModule->table, db);
        DatabasePath = db;
        DataFolder = FolderOf(db);
        // link.bib is a symbolic link to the database. Its .bib name does not let an export write
        // through it.
        QVERIFY(QFile::link(db, home_->filePath(QStringLiteral("link.bib"))));
        QMap<QString, QByteArray> before;
        // Each side file is created with known content if the save did not make it. Its bytes are
        // then recorded, so a changed or truncated file fails the final check.
        for (const char* name : {"refs.qvd", "strings.qvs", "quorvel.pre"}) {
            const QString file = home_->filePath(QString::fromLatin1(name));
            if (!QFile::exists(file)) {
                QFile made(file);
                QVERIFY(made.open(QIODevice::WriteOnly) && made.write("old\r\n") == 5);
            }
            QFile in(file);
            QVERIFY(in.open(QIODevice::ReadOnly));
            before[file] = in.readAll();
        }

        scripted_->files.push_back(home_->filePath(output));
        action(qPrintable(command))->trigger();
        // The refusal is reported in a message that asks for another file to be chosen.
        QVERIFY2(scripted_->messages().last().contains(QStringLiteral("choose another file")),
                 qPrintable(scripted_->messages().last()));
        // Every file recorded beforehand still holds exactly the same bytes.
        for (auto kept = before.cbegin(); kept != before.cend(); ++kept) {
            QFile in(kept.key());
            QVERIFY(in.open(QIODevice::ReadOnly));
            QCOMPARE(in.readAll(), kept.value());
        }
    }

    // The imported records, their abbreviations and preamble reach the disk together when the database is saved at
    // exit; a side file that cannot be replaced leaves all three files as they were and keeps the run open with the
    // records in memory, and the next exit saves the whole set.
    void importedSideFilesAreSavedWithTheDatabase_data()
    {
        QTest::addColumn<QString>("blocked");
        QTest::newRow("strings.qvs") << "strings.qvs";
        QTest::newRow("quorvel.pre") << "quorvel.pre";
        // The blocked name selects which of the three replacements fails on the first close: the
        // abbreviations, the preamble, or the database itself.
        QTest::newRow("database") << "refs.qvd";
    }
    void importedSideFilesAreSavedWithTheDatabase()
    {
        QFETCH(QString, blocked);
        QVERIFY(QDir(home_->path()).mkdir(QStringLiteral("db")));
        const QString db = home_->filePath(QStringLiteral("db/refs.qvd"));
        Table table;
        DataModule::createSchema(table);
        // The database starts with one record, "mine", so a count of 2 later means one imported
        // record plus this one.
        table.append();
        table.setText(Field::Kuerzel, QStringLiteral("mine"));
        QVERIFY(table.post());
        SaveDatabase(table, db);
        const QString strings = home_->filePath(QStringLiteral("db/strings.qvs"));
        const QString preamble = home_->filePath(QStringLiteral("db/quorvel.pre"));
        const auto write = [](const QString& file, const QByteArray& bytes) {
            QFile out(file);
            return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
        };
        QVERIFY(write(strings, "old=Kept\r\n"));
        QVERIFY(write(preamble, "old preamble\r\n"));
        const auto contents = [](const QString& file) {
            QFile in(file);
            return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<unreadable>");
        };
        const QByteArray databaseBefore = contents(db);
        start({db});
        // A directory at the blocked file's name plus ".quorvel-new" makes the save unable to
        // replace that one file.
        const QString obstacle = home_->filePath(QStringLiteral("db/") + blocked + QStringLiteral(".quorvel-new"));
        QVERIFY(QDir().mkdir(obstacle));

        scripted_->files.push_back(fixture(QStringLiteral("strings_and_preamble.bib")));
        action("importBibTeXAction")->trigger();
        // Importing adds the file's record to the open database's record and does not replace it.
        QCOMPARE(TheDataModule->table.recordCount(), 2);
        // The import itself leaves the side file on disk untouched. The new abbreviation stays in
        // memory until the save.
        QCOMPARE(contents(strings), QByteArray("old=Kept\r\n"));
        // The export of the run already writes the imported abbreviation.
        const QString exported = home_->filePath(QStringLiteral("out.bib"));
        scripted_->files.push_back(exported);
        // No answers the question after the export, so the exported file is not opened.
        scripted_->answers.push_back(Answer::No);
        action("exportBibTeXAction")->trigger();
        QVERIFY2(contents(exported).contains("@string{pub-AW = \"Addison-Wesley\"}"), contents(exported).constData());

        // Cancel answers the dialog raised by the failed save, so the close is refused and the run
        // goes on.
        scripted_->answers.push_back(Answer::Cancel);
        QVERIFY(!form_->close());
        const QString message = scripted_->messages().last();
        // The failure message names the blocked file in the db folder.
        QVERIFY2(message.contains(home_->filePath(QStringLiteral("db/") + blocked)), qPrintable(message));
        // None of the three files changed, even when only one of them could not be replaced.
        QCOMPARE(contents(db), databaseBefore);
        QCOMPARE(contents(strings), QByteArray("old=Kept\r\n"));
        QCOMPARE(contents(preamble), QByteArray("old preamble\r\n"));
        // No preamble backup is made when the save does not go through.
        QVERIFY(!QFile::exists(home_->filePath(QStringLiteral("db/preambel.bak"))));
        QCOMPARE(TheDataModule->table.recordCount(), 2);

        // With the obstacle gone, the next close saves the whole set and succeeds.
        QVERIFY(QDir().rmdir(obstacle));
        QVERIFY(form_->close());
        Table saved;
        LoadDatabase(saved, db);
        QCOMPARE(saved.recordCount(), 2);
        // The new abbreviation is added after the existing one, in the form key=value, with CRLF
        // line endings.
        QCOMPARE(contents(strings), QByteArray("old=Kept\r\npub-AW=Addison-Wesley\r\n"));
        QCOMPARE(contents(preamble), QByteArray("\"\\newcommand{\\noopsort}[1]{}\"\r\n"));
        // The previous preamble is moved to preambel.bak when the new one replaces it.
        QCOMPARE(contents(home_->filePath(QStringLiteral("db/preambel.bak"))), QByteArray("old preamble\r\n"));
    }

    void exportOfAnEmptyTableDoesNothing()
    {
        start();
        // Counts the calls made so far, so that any dialog, beep or message the export raises
        // would show as growth.
        const qsizetype before = scripted_->calls.size();
        action("exportBibTeXAction")->trigger();
        QCOMPARE(scripted_->calls.size(), before);
    }
};

QTEST_MAIN(MainWindowBibTeXTest)
#include "tst_mainwindowbibtex.moc"
