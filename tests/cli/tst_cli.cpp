// Tests of quorvel-cli, run as the built program: import-bib, export-bib, dump, cite and the failure exit.
#include "ProgramRun.h"
#include "exchange/ZipEntry.h"
#include "store/DataModule.h"
#include "store/DatabaseFile.h"
#include "store/DatabaseFiles.h"
#include "store/DatabaseHold.h"
#include "store/Schema.h"
#include "store/Table.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>

// Runs the built quorvel-cli as a child process with the temporary folder as its place to work,
// then checks its exit code, standard output, standard error and the files it leaves behind. All
// tests share the one folder. init empties it of plain files before each test, but folders stay,
// so tests that make folders remove them themselves.
class CliTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder;

    // inChild is handed to RunProgram as it is. The tests here use it to give the child a file
    // size limit before it writes anything. An empty function adds nothing to the run.
    ProgramRun cli(const QStringList& args, const std::function<void()>& inChild = {})
    {
        // The folder's path is passed along with the arguments, and the cite rows rely on the
        // program reading Quorvel/quorvel.ini under it.
        return RunProgram(QStringLiteral(QUORVEL_CLI), args, folder.path(), inChild);
    }

    // Joins the name to the folder path as given, so names like "real/refs.qvd" or
    // "sub/../refs.qvd" keep their parts.
    QString path(const QString& name) const { return folder.filePath(name); }
    // QUORVEL_TEST_DATA is a string literal pasted in front of "/bibtex/", so the fixture path is
    // fixed when the test is built.
    static QString fixture(const QString& name) { return QStringLiteral(QUORVEL_TEST_DATA "/bibtex/") + name; }
    static QByteArray contents(const QString& file)
    {
        QFile in(file);
        // A file that cannot be opened gives an empty array, so before/after comparisons treat a
        // missing file and an empty one alike.
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

private slots:
    // Qt Test calls this before every test function and every data row. Only plain, non-hidden
    // files at the top level are removed; folders such as "real", "sub" or a side-file name turned
    // into a folder survive.
    void init()
    {
        for (const QString& name : QDir(folder.path()).entryList(QDir::Files))
            QFile::remove(path(name));
    }

    void importDumpAndExport()
    {
        // The fixtures are copied in so that the import reads them from the folder.
        QFile::copy(fixture(QStringLiteral("strings.bib")), path(QStringLiteral("strings.bib")));
        QFile::copy(fixture(QStringLiteral("miller84.bib")), path(QStringLiteral("miller84.bib")));
        const QString db = path(QStringLiteral("refs.qvd"));

        // The first import creates refs.qvd and reports its counts on standard output.
        ProgramRun run = cli({"import-bib", db, path(QStringLiteral("miller84.bib"))});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QStringLiteral("1 entries read, 0 keys renamed, 0 fields ignored (0 names)\n"));
        // Importing strings.bib must leave strings.qvs in the database's folder.
        run = cli({"import-bib", db, path(QStringLiteral("strings.bib"))});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(QFile::exists(path(QStringLiteral("strings.qvs"))));
        // miller84 is already in the database, so its key is renamed rather than overwritten, and
        // standard error lists it under the duplicates.
        run = cli({"import-bib", db, path(QStringLiteral("miller84.bib"))});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(run.out.startsWith(QStringLiteral("1 entries read, 1 keys renamed")));
        QVERIFY(run.err.contains(QStringLiteral("Duplicates")));

        // dump prints one JSON object per record. After the three imports there are three: the
        // renamed duplicate, miller84 and smith99 from strings.bib.
        run = cli({"dump", db});
        QCOMPARE(run.exitCode, 0);
        const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        QVERIFY2(lines[0].startsWith(QStringLiteral("{\"Kuerzel\":\"DUPLIKAT")), qPrintable(lines[0]));
        // Datum holds the import date, so the expected line is built from today's date in
        // yyyy-MM-dd form.
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        QCOMPARE(lines[1],
                 QStringLiteral(
                     "{\"Kuerzel\":\"miller84\",\"Autor\":\"Anna B. Miller\",\"Titel\":\"Notes on {T}ypesetting\","
                     "\"Jahr\":\"1984\",\"Typ\":\"article\",\"Datum\":\"%1\"}")
                     .arg(today));
        QVERIFY(lines[2].startsWith(QStringLiteral("{\"Kuerzel\":\"smith99\"")));

        // The output name has no extension; the check below shows the program writes out.bib.
        run = cli({"export-bib", db, path(QStringLiteral("out"))});
        QCOMPARE(run.exitCode, 0);
        QFile exported(path(QStringLiteral("out.bib")));
        QVERIFY(exported.open(QIODevice::ReadOnly));
        const QByteArray bytes = exported.readAll();
        // The @string definitions come first, and every line ends in CRLF.
        QVERIFY(bytes.startsWith("@string{jgr = \"J. Geophys. Res.\"}\r\n"));
        // JOURNAL is written as the bare macro name jgr, not a braced value, so the string link
        // from strings.bib survives the export.
        QVERIFY(bytes.contains("@article{smith99,\r\n        YEAR = {1999},\r\n        JOURNAL = jgr,"));
    }

    // Builds the database in this process, so the title can hold a brace that is opened and never
    // closed.
    void exportNamesUnbalancedValuesOnStandardError()
    {
        const QString db = path(QStringLiteral("refs.qvd"));
        {
            DataModule module;
            // createSchema prepares the table's fields. Each record then has fieldCount entries,
            // empty where the test sets nothing.
            DataModule::createSchema(module.table);
            QList<QString> record(module.table.fieldCount());
            record[Field::Kuerzel] = QStringLiteral("open");
            record[Field::Typ] = QStringLiteral("misc");
            record[Field::Titel] = QStringLiteral("A {broken title");
            module.table.loadRecord(std::move(record));
            // The block ends here, so the module and table are gone before the program runs on the
            // saved file.
            SaveDatabase(module.table, db);
        }
        const ProgramRun run = cli({"export-bib", db, path(QStringLiteral("out.bib"))});
        QCOMPARE(run.exitCode, 0);
        // The record count goes to standard output; the unbalanced value does not stop the export.
        QCOMPARE(run.out, QStringLiteral("1 records written to %1\n").arg(path(QStringLiteral("out.bib"))));
        // Standard error names the record key and the BibTeX field together on a line of their
        // own.
        QVERIFY2(run.err.contains(QStringLiteral("\nopen TITLE\n")), qPrintable(run.err));
        QFile exported(path(QStringLiteral("out.bib")));
        QVERIFY(exported.open(QIODevice::ReadOnly));
        // The value is written as stored, with its brace left open.
        QVERIFY(exported.readAll().contains("TITLE = {A {broken title}\r\n"));
    }

    // Each crafted database runs under both commands, eight rows in all; the row name joins the
    // command and the file.
    void craftedDatabasesFailCleanly_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("command");
        for (const char* command : {"dump", "import-bib"})
            for (const char* name : {"field-count-2p40.qvd", "field-count-2p28.qvd",
                                     "empty-fields-20000-records-20000.qvd", "trailing-bytes.qvd"})
                QTest::addRow("%s %s", command, name) << QString::fromLatin1(name) << QString::fromLatin1(command);
    }
    void craftedDatabasesFailCleanly()
    {
        QFETCH(QString, name);
        QFETCH(QString, command);
        // The crafted database is copied into the folder so that any write by the program would
        // show in the byte check below.
        QFile::copy(QStringLiteral(QUORVEL_TEST_DATA "/store/") + name, path(name));
        QFile::copy(fixture(QStringLiteral("miller84.bib")), path(QStringLiteral("miller84.bib")));
        const QByteArray before = contents(path(name));
        QStringList args{command, path(name)};
        // import-bib also needs a BibTeX file; dump takes only the database.
        if (command == u"import-bib")
            args << path(QStringLiteral("miller84.bib"));

        const ProgramRun run = cli(args);
        // Exit 2 is the program's failure exit, as opposed to 1 for wrong use in
        // helpVersionAndUsage.
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(QStringLiteral("cannot load the database")), qPrintable(run.err));
        QCOMPARE(contents(path(name)), before);
    }

    // A full disk, without root: the child may not make any file larger than the database it started with.
    void aFullDiskLeavesTheDatabaseAndItsSideFilesAlone()
    {
        const QString db = path(QStringLiteral("refs.qvd"));
        QFile::copy(fixture(QStringLiteral("miller84.bib")), path(QStringLiteral("miller84.bib")));
        QFile::copy(fixture(QStringLiteral("strings.bib")), path(QStringLiteral("strings.bib")));
        // Sets up a database of one record, whose size then becomes the limit.
        QCOMPARE(cli({"import-bib", db, path(QStringLiteral("miller84.bib"))}).exitCode, 0);
        // strings.qvs gets a known text so that any rewrite of the side file shows.
        QFile strings(path(QStringLiteral("strings.qvs")));
        QVERIFY(strings.open(QIODevice::WriteOnly));
        strings.write("old=Kept\r\n");
        strings.close();
        const QByteArray before = contents(db);
        // The list of file names is kept so that a temporary file left behind by the failed save
        // would fail the test.
        const QStringList filesBefore = QDir(folder.path()).entryList(QDir::Files);
        // Importing strings.bib adds a record, so the new database is larger than this many bytes
        // and cannot be written in full.
        const rlim_t limit = rlim_t(before.size());

        // The same number is used as soft and hard limit, so the child cannot raise it again.
        const ProgramRun run = cli({"import-bib", db, path(QStringLiteral("strings.bib"))}, [limit] {
            const rlimit size{limit, limit};
            setrlimit(RLIMIT_FSIZE, &size);
            // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending
            // the process, so the program gets to report it.
            std::signal(SIGXFSZ, SIG_IGN);
        });
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(QStringLiteral("cannot save the database")), qPrintable(run.err));
        // The database must stay byte for byte as it was, even though the save was tried.
        QCOMPARE(contents(db), before);
        QCOMPARE(contents(path(QStringLiteral("strings.qvs"))), QByteArray("old=Kept\r\n"));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), filesBefore);
    }

    // A side file that cannot be replaced fails the import before anything is written: the database keeps its
    // records and the other side files their text, and a retry later imports the records once.
    void aSideFileThatCannotBeReplacedLeavesEveryFileAsItWas_data()
    {
        QTest::addColumn<QString>("blocked");
        // Each row blocks one of three names, and the other two stay ordinary files.
        for (const char* name : {"strings.qvs", "quorvel.pre", "preambel.bak"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void aSideFileThatCannotBeReplacedLeavesEveryFileAsItWas()
    {
        QFETCH(QString, blocked);
        const QString db = path(QStringLiteral("refs.qvd"));
        // Starts the database with miller84 straight from the fixture folder.
        QCOMPARE(cli({"import-bib", db, fixture(QStringLiteral("miller84.bib"))}).exitCode, 0);
        // init removes no folders, so a folder made by an earlier row would still block its name
        // here.
        for (const char* name : {"strings.qvs", "quorvel.pre", "preambel.bak"})
            QDir(path(QString::fromLatin1(name))).removeRecursively(); // a folder a failed row left
        for (const char* name : {"strings.qvs", "quorvel.pre"}) {
            QFile file(path(QString::fromLatin1(name)));
            // 10 is the length of "old=Kept\r\n", so a short write fails the check.
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("old=Kept\r\n") == 10);
        }
        // The row's name is removed as a file, then made a folder, so no file can be put in its
        // place.
        QFile::remove(path(blocked));
        QVERIFY(QDir(folder.path()).mkdir(blocked));
        // Every plain file's bytes are kept by name, the database included.
        QMap<QString, QByteArray> before;
        for (const QString& name : QDir(folder.path()).entryList(QDir::Files))
            before[name] = contents(path(name));

        // This fixture brings strings and a preamble, so the import has side files to write.
        const ProgramRun run = cli({"import-bib", db, fixture(QStringLiteral("strings_and_preamble.bib"))});
        QCOMPARE(run.exitCode, 2);
        // Standard error must name the side file that stopped the import.
        QVERIFY2(run.err.contains(blocked), qPrintable(run.err));
        // No file may appear or vanish. QMap keys come back in order, so the name lists can be
        // compared directly.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList(before.keys()));
        for (auto kept = before.cbegin(); kept != before.cend(); ++kept)
            QCOMPARE(contents(path(kept.key())), kept.value());
    }

    // A symbolic link to the database leads to the real file: its lock, its side files beside it, and its save,
    // which leaves the link a link.
    void aLinkToTheDatabaseLeadsToTheRealFile()
    {
        // A "real" folder from an earlier run is not removed by init, so it is cleared here before
        // mkdir, which fails on an existing folder.
        QDir(path(QStringLiteral("real"))).removeRecursively();
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("real")));
        const QString real = path(QStringLiteral("real/refs.qvd"));
        QCOMPARE(cli({"import-bib", real, fixture(QStringLiteral("miller84.bib"))}).exitCode, 0);
        const QString link = path(QStringLiteral("link.qvd"));
        // QFile::link makes link.qvd a symbolic link to the real database.
        QVERIFY(QFile::link(real, link));

        // The import goes through the link; afterwards the link must still be a link and not a
        // file written in its place.
        QCOMPARE(cli({"import-bib", link, fixture(QStringLiteral("strings_and_preamble.bib"))}).exitCode, 0);
        QVERIFY(QFileInfo(link).isSymLink());
        // Two dump lines mean the second import reached the real database: miller84 plus the
        // record from the second fixture.
        QCOMPARE(cli({"dump", real}).out.count(u'\n'), 2);
        // Side files belong beside the real file in real/, never beside the link.
        for (const char* name : {"strings.qvs", "quorvel.pre"}) {
            QVERIFY2(QFile::exists(path(QStringLiteral("real/") + QLatin1String(name))), name);
            QVERIFY2(!QFile::exists(path(QLatin1String(name))), name);
        }
        // DatabaseHold takes the lock here in the test process, the way a running program holds
        // its database, until the end of the function.
        DatabaseHold program;
        QVERIFY(program.lock(real));
        // The lock is on the real path, yet the import through the link must meet it and be
        // refused.
        const ProgramRun refused = cli({"import-bib", link, fixture(QStringLiteral("miller84.bib"))});
        QCOMPARE(refused.exitCode, 2);
        QVERIFY2(refused.err.contains(QStringLiteral("is open in")), qPrintable(refused.err));
    }

    // Two databases of one folder share its side files: an import into one waits while another process holds
    // them, then merges into what that process wrote instead of writing over it.
    void anImportWaitsForTheSideFilesOfItsFolder()
    {
        // The import runs through QProcess directly, not through cli, so the test can act while it
        // is still running.
        QProcess import;
        {
            const SideFilesLock other(path(QStringLiteral("a.qvd")));
            QVERIFY(other.held());
            // The process is given the folder as cli's runs are.
            PrepareProgram(import, folder.path());
            import.start(QStringLiteral(QUORVEL_CLI),
                         {"import-bib", path(QStringLiteral("b.qvd")), fixture(QStringLiteral("strings.bib"))});
            QVERIFY(import.waitForStarted());
            // Still running after 1.5 seconds shows the import is waiting for the side files.
            QVERIFY(!import.waitForFinished(1500));
            QFile strings(path(QStringLiteral("strings.qvs")));
            // 11 is the length of "mine=Kept\r\n". This write stands for what the other process
            // saved while it held the lock.
            QVERIFY(strings.open(QIODevice::WriteOnly) && strings.write("mine=Kept\r\n") == 11);
        }
        // Once the lock is gone the import must finish within a minute. Its strings are merged
        // after the line written meanwhile, which stays first.
        QVERIFY(import.waitForFinished(60000));
        QCOMPARE(import.exitCode(), 0);
        QCOMPARE(contents(path(QStringLiteral("strings.qvs"))),
                 QByteArray("mine=Kept\r\njgr=J. Geophys. Res.\r\naj={Astron. J.}\r\n"));
    }

    // A full disk under every export: the old file stays byte for byte, the user reads why, the exit code is 2.
    void aFullDiskLeavesAnOldExportAlone_data()
    {
        // A command may carry options, as in "bibliography --format rtf", so it is a list that the
        // database and output are appended to.
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QString>("output");
        QTest::newRow("BibTeX") << QStringList{"export-bib"} << "out.bib";
        QTest::newRow("CSV") << QStringList{"export-csv"} << "out.csv";
        QTest::newRow("xlsx") << QStringList{"export-xlsx"} << "out.xlsx";
        QTest::newRow("web page") << QStringList{"export-htm"} << "out.htm";
        QTest::newRow("RTF bibliography") << QStringList{"bibliography", "--format", "rtf"} << "out.rtf";
        QTest::newRow("HTML bibliography") << QStringList{"bibliography", "--format", "html"} << "out.htm";
    }
    void aFullDiskLeavesAnOldExportAlone()
    {
        QFETCH(QStringList, command);
        QFETCH(QString, output);
        const QString db = path(QStringLiteral("refs.qvd"));
        QCOMPARE(cli({"import-bib", db, fixture(QStringLiteral("miller84.bib"))}).exitCode, 0);
        // Once with room: the command works, and the side files it makes on its first run (a style) exist.
        QCOMPARE(cli(command + QStringList{db, path(output)}).exitCode, 0);
        // The output is overwritten with the 3 bytes "old", so it can be told apart from any new
        // export.
        QFile old(path(output));
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
        old.close();
        // The file list is taken after the first run, so side files that run created count as
        // already there.
        const QStringList filesBefore = QDir(folder.path()).entryList(QDir::Files);

        // 64 bytes is below what any of these exports writes, so every row's second run must fail
        // while writing.
        const ProgramRun run = cli(command + QStringList{db, path(output)}, [] {
            const rlimit size{64, 64};
            setrlimit(RLIMIT_FSIZE, &size);
            std::signal(SIGXFSZ, SIG_IGN);
        });
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(output), qPrintable(run.err));
        // The old output must stay, so the export may not replace it before the new file is
        // complete.
        QCOMPARE(contents(path(output)), QByteArray("old"));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), filesBefore);
    }

    // The workbook's library writes its rows to temporary files without checking: a limit that those files pass
    // and the finished workbook does not must still fail the export.
    void aFullTemporaryFolderFailsTheWorkbook()
    {
        // Builds a large database in this process, which makes the workbook and the library's row
        // files large.
        const QString db = path(QStringLiteral("many.qvd"));
        {
            DataModule module;
            DataModule::createSchema(module.table);
            for (int i = 0; i < 3000; ++i) {
                QList<QString> record(module.table.fieldCount());
                // Keys are padded to five digits, so i = 42 gives "key00042" and the 3000 keys
                // have one length.
                record[Field::Kuerzel] = QStringLiteral("key%1").arg(i, 5, 10, QLatin1Char('0'));
                record[Field::Autor] = QStringLiteral("Author %1").arg(i);
                record[Field::Titel] =
                    QStringLiteral("A title long enough to fill the sheet's rows, number %1 ").arg(i).repeated(4);
                module.table.loadRecord(std::move(record));
            }
            SaveDatabase(module.table, db);
        }
        const QString output = path(QStringLiteral("out.xlsx"));
        // The first run has no limit; it measures the workbook that this database yields.
        QCOMPARE(cli({"export-xlsx", db, output}).exitCode, 0);
        const qint64 workbookSize = QFileInfo(output).size();
        QFile old(output);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
        old.close();
        // The limit is twice the workbook size measured without a limit; for a 400000-byte
        // workbook the child may grow no file past 800000 bytes.
        const rlim_t limit = rlim_t(workbookSize * 2);

        const ProgramRun run = cli({"export-xlsx", db, output}, [limit] {
            const rlimit size{limit, limit};
            setrlimit(RLIMIT_FSIZE, &size);
            std::signal(SIGXFSZ, SIG_IGN);
        });
        QCOMPARE(run.exitCode, 2);
        // The failure must name the output, and the old 3-byte file must be left.
        QVERIFY2(run.err.contains(output), qPrintable(run.err));
        QCOMPARE(contents(output), QByteArray("old"));
    }

    // A value longer than a workbook's cell holds is cut after a whole character, and its cell is named.
    void aValueTooLongForACellIsCutAndNamed()
    {
        const QString db = path(QStringLiteral("long.qvd"));
        {
            DataModule module;
            DataModule::createSchema(module.table);
            QList<QString> record(module.table.fieldCount());
            record[Field::Kuerzel] = QStringLiteral("long");
            // 32766 letters, then an emoji that takes two UTF-16 units, at positions 32766 and
            // 32767. A cut at 32767 units would split the emoji, so only the letters may stay.
            record[Field::Titel] = QString(32766, u'a') + QStringLiteral("\U0001F600 and more");
            module.table.loadRecord(std::move(record));
            SaveDatabase(module.table, db);
        }
        // Only two columns are exported, so Titel lands in column B; its record is row 2 of the
        // sheet.
        const ProgramRun run = cli({"export-xlsx", db, path(QStringLiteral("out.xlsx")), "--columns", "Kuerzel,Titel"});
        QCOMPARE(run.exitCode, 0);
        // Standard error must give the cell limit 32767 and the cell B2 that was cut.
        QVERIFY2(run.err.contains(QStringLiteral("32767")) && run.err.contains(QStringLiteral("B2")),
                 qPrintable(run.err));
        // The first sheet is read straight from the workbook's zip to see the stored text.
        const std::optional<QByteArray> sheet =
            ReadZipEntry(path(QStringLiteral("out.xlsx")), QStringLiteral("xl/worksheets/sheet1.xml"));
        QVERIFY(sheet);
        QVERIFY(
            sheet->contains(QByteArray(32766, 'a') + "</t>")); // the emoji that the limit would split is left out whole
    }

    // Past a file size limit the write fails and the user reads the system's reason with the file, not a signal's
    // death.
    void aWriteOverTheSizeLimitSaysWhy_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("output");
        // Only the first three exports are tried here; each row names the output file the error
        // must mention.
        QTest::newRow("BibTeX") << "export-bib"
                                << "out.bib";
        QTest::newRow("CSV") << "export-csv"
                             << "out.csv";
        QTest::newRow("xlsx") << "export-xlsx"
                              << "out.xlsx";
    }
    void aWriteOverTheSizeLimitSaysWhy()
    {
        QFETCH(QString, command);
        QFETCH(QString, output);
        const QString db = path(QStringLiteral("refs.qvd"));
        QCOMPARE(cli({"import-bib", db, fixture(QStringLiteral("miller84.bib"))}).exitCode, 0);

        // SIGXFSZ keeps its default action here, which would end the child. Exit 2 and a message
        // then show that the program handles the signal itself.
        const ProgramRun run = cli({command, db, path(output)}, [] {
            const rlimit size{64, 64};
            setrlimit(RLIMIT_FSIZE, &size);
        });
        QCOMPARE(run.exitCode, 2);
        // "File too large" is the system's text for the error a write past the limit returns, and
        // it must appear next to the file's path.
        QVERIFY2(run.err.contains(path(output)) && run.err.contains(QStringLiteral("File too large")),
                 qPrintable(run.err));
        // No partial output may be left behind.
        QVERIFY(!QFile::exists(path(output)));
    }

    // No command writes its output over the database or a side file, nor imports the database into itself, however
    // the name reaches the file: as given, through a symbolic or a hard link, through another folder.
    void anOutputThatIsTheDatabaseOrASideFileIsRefused_data()
    {
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QString>("output");
        // The import commands appear too: for them the name is the file to be read into the
        // database.
        const QList<std::pair<const char*, QStringList>> commands{
            {"export-csv", {"export-csv"}},
            {"export-bib", {"export-bib"}},
            {"export-xlsx", {"export-xlsx"}},
            {"export-htm", {"export-htm"}},
            {"bibliography", {"bibliography", "--format", "html"}},
            {"import-bib", {"import-bib"}},
            {"import-csv", {"import-csv"}}};
        // Seven commands times three protected names give 21 rows, plus the four rows below that
        // reach refs.qvd or strings.qvs by other paths.
        for (const auto& [name, command] : commands)
            for (const char* output : {"refs.qvd", "strings.qvs", "quorvel.pre"})
                QTest::addRow("%s %s", name, output) << command << QString::fromLatin1(output);
        QTest::newRow("export-csv symbolic link") << QStringList{"export-csv"} << "link.qvd";
        QTest::newRow("export-bib hard link") << QStringList{"export-bib"} << "hard.qvd";
        // sub/.. leads back to the folder, so this path names refs.qvd through a folder that
        // exists only to be left.
        QTest::newRow("export-xlsx other folder") << QStringList{"export-xlsx"} << "sub/../refs.qvd";
        QTest::newRow("export-csv link to a side file") << QStringList{"export-csv"} << "strings-link.csv";
    }
    void anOutputThatIsTheDatabaseOrASideFileIsRefused()
    {
        QFETCH(QStringList, command);
        QFETCH(QString, output);
        const QString db = path(QStringLiteral("refs.qvd"));
        // Importing strings.bib makes strings.qvs, one of the files to be protected.
        QCOMPARE(cli({"import-bib", db, fixture(QStringLiteral("strings.bib"))}).exitCode, 0);
        QFile preamble(path(QStringLiteral("quorvel.pre")));
        // quorvel.pre is written by hand so that the third protected file exists too.
        QVERIFY(preamble.open(QIODevice::WriteOnly) && preamble.write("\\def\\x{}\r\n") > 0);
        preamble.close();
        QVERIFY(QFile::link(db, path(QStringLiteral("link.qvd"))));
        QVERIFY(QFile::link(path(QStringLiteral("strings.qvs")), path(QStringLiteral("strings-link.csv"))));
        // ::link makes a hard link, a second name for the same file, and returns 0 on success.
        // QFile::encodeName turns the paths into the system's encoding.
        QVERIFY(
            ::link(QFile::encodeName(db).constData(), QFile::encodeName(path(QStringLiteral("hard.qvd"))).constData())
            == 0);
        // sub must exist or the system cannot resolve "sub/../refs.qvd".
        QDir(folder.path()).mkpath(QStringLiteral("sub"));
        const QStringList files{db, path(QStringLiteral("strings.qvs")), path(QStringLiteral("quorvel.pre"))};
        QList<QByteArray> before;
        for (const QString& file : files)
            before << contents(file);

        const ProgramRun run = cli(command + QStringList{db, path(output)});
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(QStringLiteral("choose another file")), qPrintable(run.err));
        // The database and both side files must be unchanged.
        for (int n = 0; n < files.size(); ++n)
            QCOMPARE(contents(files[n]), before[n]);
        // init leaves folders, so sub is removed here.
        QDir(path(QStringLiteral("sub"))).removeRecursively();
    }

    // The program holds its database open and saves it at exit: a write behind its back would be lost then.
    void aDatabaseHeldByARunningProgramIsNotWritten()
    {
        const QString db = path(QStringLiteral("refs.qvd"));
        QCOMPARE(cli({"import-bib", db, fixture(QStringLiteral("miller84.bib"))}).exitCode, 0);
        // These bytes are checked while the lock is held.
        const QByteArray before = contents(db);
        {
            DatabaseHold program;
            QVERIFY(program.lock(db));
            // The lock taken in this process must keep the program's import out.
            const ProgramRun refused = cli({"import-bib", db, fixture(QStringLiteral("miller84.bib"))});
            QCOMPARE(refused.exitCode, 2);
            QVERIFY2(refused.err.contains(QStringLiteral("is open in")), qPrintable(refused.err));
            QCOMPARE(contents(db), before);
            QCOMPARE(cli({"dump", db}).exitCode, 0); // reading is no harm
        }
        // Once the block has released the lock, the same import works again.
        QCOMPARE(cli({"import-bib", db, fixture(QStringLiteral("miller84.bib"))}).exitCode, 0);
    }

    // Killed at any moment, an import leaves the database as it was or with every new record, never a mix or an
    // empty file; and the lock of the killed process does not keep the next one out.
    void aKilledImportLeavesTheOldOrTheNewDatabase()
    {
        const QString db = path(QStringLiteral("refs.qvd"));
        const QString original = path(QStringLiteral("original.qvd"));
        // original.qvd holds the one record that every killed run must keep or extend.
        QCOMPARE(cli({"import-bib", original, fixture(QStringLiteral("miller84.bib"))}).exitCode, 0);
        const QString bib = path(QStringLiteral("many.bib"));
        QFile many(bib);
        QVERIFY(many.open(QIODevice::WriteOnly));
        // 20000 entries make an import long enough to be killed at many points.
        constexpr int Entries = 20000;
        for (int n = 0; n < Entries; ++n)
            many.write(
                QStringLiteral("@book{key%1,\n  author = {Author %1},\n  title = {Title %1},\n  year = 1999\n}\n")
                    .arg(n)
                    .toUtf8());
        many.close();

        QElapsedTimer whole;
        QFile::copy(original, db);
        whole.start();
        // One uninterrupted import is timed, and the kill delays are spread over that time.
        QCOMPARE(cli({"import-bib", db, bib}).exitCode, 0);
        const qint64 runTime = whole.elapsed();
        // The only allowed counts are the original 1 record or all 20001.
        const QStringList outcomes{QStringLiteral("1"), QString::number(Entries + 1)};
        constexpr int Kills = 20;
        for (int kill = 0; kill < Kills; ++kill) {
            // Each round starts again from a copy of the one-record database.
            QFile::remove(db);
            QFile::copy(original, db);
            // With Kills at 20 and a runTime of 4000 ms, kill n waits 200 * (n + 1) ms, so the
            // delays reach from 200 ms to the full 4000 ms.
            QVERIFY(RunKilledAfter(QStringLiteral(QUORVEL_CLI), {"import-bib", db, bib}, folder.path(),
                                   runTime * (kill + 1) / Kills));
            // The database is loaded in this process, so the check does not depend on the program
            // that was just killed.
            Table table;
            try {
                LoadDatabase(table, db);
            } catch (const DatabaseError& error) {
                // A file that no longer loads fails the test and names the kill that left it.
                QFAIL(qPrintable(QStringLiteral("kill %1: %2").arg(kill).arg(QString::fromUtf8(error.what()))));
            }
            QVERIFY2(outcomes.contains(QString::number(table.recordCount())),
                     qPrintable(QStringLiteral("kill %1: %2 records").arg(kill).arg(table.recordCount())));
        }
        // This import must succeed although a killed process last held the lock.
        QCOMPARE(cli({"import-bib", db, fixture(QStringLiteral("miller84.bib"))}).exitCode, 0);
    }

    void importSummaryGoesToStandardError()
    {
        QFile::copy(fixture(QStringLiteral("summary.bib")), path(QStringLiteral("summary.bib")));
        const ProgramRun run =
            cli({"import-bib", path(QStringLiteral("refs.qvd")), path(QStringLiteral("summary.bib"))});
        QCOMPARE(run.exitCode, 0);
        // Only the counts line goes to standard output; the details of each count must be on
        // standard error.
        QCOMPARE(run.out, QStringLiteral("4 entries read, 1 keys renamed, 1 fields ignored (1 names)\n"));
        // Each part ties one count to its detail: the renamed key, a broken entry with its line,
        // an ignored field with how often it occurred, and the field ignored in a record.
        for (const char* part :
             {"Duplicates", "dup -> DUPLIKAT", "broken (line 9)", "doi (1)", "purchasedate of DUPLIKAT"})
            QVERIFY2(run.err.contains(QLatin1String(part)), qPrintable(run.err));
    }

    void failuresExitWithTwoAndWriteNothing_data()
    {
        QTest::addColumn<QStringList>("args");
        // database is the file whose name the error may give instead of the last argument's.
        QTest::addColumn<QString>("database");
        QTest::newRow("missing bib file") << QStringList{"import-bib", "new.qvd", "missing.bib"} << "new.qvd";
        QTest::newRow("unloadable database on import")
            << QStringList{"import-bib", "broken.qvd", "miller84.bib"} << "broken.qvd";
        QTest::newRow("unloadable database on export")
            << QStringList{"export-bib", "broken.qvd", "out.bib"} << "broken.qvd";
        QTest::newRow("missing database on dump") << QStringList{"dump", "none.qvd"} << "none.qvd";
        QTest::newRow("missing database on cite") << QStringList{"cite", "none.qvd", "godel31"} << "none.qvd";
        QTest::newRow("missing CSV file") << QStringList{"import-csv", "new.qvd", "missing.csv"} << "new.qvd";
        QTest::newRow("unloadable database on CSV export")
            << QStringList{"export-csv", "broken.qvd", "out.csv"} << "broken.qvd";
    }

    void failuresExitWithTwoAndWriteNothing()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, database);
        QFile::copy(fixture(QStringLiteral("miller84.bib")), path(QStringLiteral("miller84.bib")));
        // broken.qvd is made for every row, so the rows that do not name it also show that it
        // stays untouched.
        QFile broken(path(QStringLiteral("broken.qvd")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a database");
        broken.close();
        // Every argument after the command becomes a path in the folder; missing.bib, missing.csv
        // and none.qvd are never created.
        for (int i = 1; i < args.size(); ++i)
            args[i] = path(args[i]);
        // No file may be added, so no new database appears for the rows that name new.qvd.
        const QStringList before = QDir(folder.path()).entryList(QDir::Files);

        const ProgramRun run = cli(args);
        QCOMPARE(run.exitCode, 2);
        // A failure is a single line on standard error.
        QCOMPARE(run.err.count(u'\n'), 1);
        // Either the input file's name or the database must appear in that line.
        QVERIFY2(run.err.contains(QFileInfo(args.last()).fileName()) || run.err.contains(database),
                 qPrintable(run.err));
        QVERIFY(run.out.isEmpty());
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), before);
        QFile kept(path(QStringLiteral("broken.qvd")));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray("not a database"));
    }

    // The CSV export read back by the import gives the same records; a bad line leaves the database as it was.
    void csvExportImportAndRefusal()
    {
        QFile::copy(fixture(QStringLiteral("miller84.bib")), path(QStringLiteral("miller84.bib")));
        const QString db = path(QStringLiteral("refs.qvd"));
        // Importing the same file twice gives two records, the second with a renamed key.
        QCOMPARE(cli({"import-bib", db, path(QStringLiteral("miller84.bib"))}).exitCode, 0);
        QCOMPARE(cli({"import-bib", db, path(QStringLiteral("miller84.bib"))}).exitCode, 0);
        // This dump of the source is the text the round trip must reproduce.
        const QString dumped = cli({"dump", db}).out;

        ProgramRun run = cli({"export-csv", db, path(QStringLiteral("refs.csv"))});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QStringLiteral("2 records written to %1\n").arg(path(QStringLiteral("refs.csv"))));
        const QString copy = path(QStringLiteral("copy.qvd"));
        run = cli({"import-csv", copy, path(QStringLiteral("refs.csv"))});
        QCOMPARE(run.exitCode, 0);
        // The space-padded count shows two records were read.
        QVERIFY2(run.out.contains(QStringLiteral(" 2 ")), qPrintable(run.out));
        // The copy's dump must match the source's line for line.
        QCOMPARE(cli({"dump", copy}).out, dumped);

        // The header names two columns, and the third line has more values than the header.
        QFile bad(path(QStringLiteral("bad.csv")));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write(
            "\"KEY\";\"AUTHOR\"\r\n\"k1\";\"a\"\r\n\"k2\";\"b\";\"\";\"\";\"\";\"\";\"\";\"\";\"\";\"\";\"\";\"\"\r\n");
        bad.close();
        const QByteArray before = contents(copy);
        run = cli({"import-csv", copy, path(QStringLiteral("bad.csv"))});
        QCOMPARE(run.exitCode, 0); // two columns: the longer line's other values are not read
        // Opening a QFile write-only truncates it, so the second content replaces the first.
        bad.open(QIODevice::WriteOnly);
        // The header names 43 columns. The third line's key is followed by 42 semicolons, which
        // put "not a date" in the 43rd column, PURCHASEDATE.
        bad.write(
            "\"KEY\";\"AUTHOR\";\"TITLE\";\"YEAR\";\"BOOKTITLE\";\"DOCUMENT\";\"JOURNAL\";\"PAGES\";\"VOLUME\";"
            "\"NUMBER\";\"ABSTRACT\";\"ANNOTE\";\"MONTH\";\"CROSSREF\";\"CODE\";\"URL\";\"PUBLISHER\";\"ADDRESS\";"
            "\"EDITOR\";\"EDITION\";\"HOWPUBLISHED\";\"LANGUAGE\";\"SERIES\";\"SCHOOL\";\"ORGANIZATION\";"
            "\"CHAPTER\";\"TYPE\";\"NOTE\";\"INSTITUTION\";\"SHORTTITLE\";\"SHORTAUTHOR\";\"GENDER\";"
            "\"TITLEADDON\";\"HOWCITED\";\"ISBN\";\"ISSN\";\"EAN\";\"TEXTEDITION\";\"SSEDITION\";"
            "\"BOOKTITLEADDON\";\"PRICE\";\"PURCHASED\";\"PURCHASEDATE\"\r\n\"k1\"\r\n\"k2\""
            + QByteArray(42, ';') + "\"not a date\"\r\n");
        bad.close();
        // The bytes after the accepted import, which the refused one must leave.
        const QByteArray imported = contents(copy);
        run = cli({"import-csv", copy, path(QStringLiteral("bad.csv"))});
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(QStringLiteral("Line 3")), qPrintable(run.err));
        QVERIFY(run.out.isEmpty());
        // The copy must keep the records from the import that worked.
        QCOMPARE(contents(copy), imported);
        QVERIFY(imported != before);
    }

    // A file that would lose the database's records, or map values into the wrong fields, is refused and changes
    // nothing.
    void csvImportRefusesWhatWouldLoseRecords_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("says");
        // A header alone would replace the records with none.
        QTest::newRow("header only") << QByteArray("\"KEY\";\"AUTHOR\"\r\n") << "holds no record";
        QTest::newRow("no header") << QByteArray("\"k1\";\"a\"\r\n\"k2\";\"b\"\r\n")
                                   << "Line 1: The first line must be the header";
        QTest::newRow("quote never closed") << QByteArray("\"KEY\";\"AUTHOR\"\r\n\"k1\";\"a\r\nk2;b\r\n")
                                            << "Line 2: a quote opened on this line is never closed";
    }
    void csvImportRefusesWhatWouldLoseRecords()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, says);
        const QString db = path(QStringLiteral("refs.qvd"));
        // The database starts with one record, which a refused file must not change.
        QCOMPARE(cli({"import-bib", db, fixture(QStringLiteral("miller84.bib"))}).exitCode, 0);
        QFile csv(path(QStringLiteral("in.csv")));
        QVERIFY(csv.open(QIODevice::WriteOnly));
        csv.write(file);
        csv.close();
        const QByteArray before = contents(db);

        // csv.fileName() is the full path it was opened with, so the error must name that path.
        const ProgramRun run = cli({"import-csv", db, csv.fileName()});
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(csv.fileName()) && run.err.contains(says), qPrintable(run.err));
        QCOMPARE(contents(db), before);
    }

    void cite_data()
    {
        QTest::addColumn<QStringList>("settings"); // Section/Key=value lines of the settings file
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");

        // The default row has no settings, so the ini file is written empty.
        QTest::newRow("default mask") << QStringList{} << "godel31" << 0
                                      << "Gödel, Kurt, and Shannon, Claude E. (1931)\ngodel31\n"
                                      << "";
        QTest::newRow("German, surnames only") << QStringList{"Default/Language=0", "Quoting/Firstnames=0"} << "godel31"
                                               << 0 << "Gödel und Shannon (1931)\ngodel31\n"
                                               << "";
        // The expected key line shows ':', '-' and '/' in the key each turned into '_'.
        QTest::newRow("key and title") << QStringList{"Quoting/Box1=0", "Quoting/Fill1=[", "Quoting/Box3=2",
                                                      "Quoting/Fill3=\"): \"", "Quoting/Fill4=]"}
                                       << "Smith:2001-a/b" << 0
                                       << "[Smith:2001-a/b (2001): Typesetting–Notes]\nSmith_2001_a_b\n"
                                       << "";
        QTest::newRow("braced corporate author")
            << QStringList{"Quoting/Firstnames=0"} << "Smith:2001-a/b" << 0
            << "Independent Pricing and Regulatory Tribunal (2001)\nSmith_2001_a_b\n"
            << "";
        // An unknown key fails with exit 2 and prints nothing on standard output.
        QTest::newRow("missing key") << QStringList{} << "nokey" << 2 << ""
                                     << "no record with the key nokey";
        // A setting the program cannot use must name the settings file in its one error line.
        QTest::newRow("mask naming no field") << QStringList{"Quoting/Box2=99"} << "godel31" << 2 << ""
                                              << "quorvel.ini";
    }

    void cite()
    {
        QFETCH(QStringList, settings);
        QFETCH(QString, key);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        // cite.bib comes from the biblio fixture folder, not from the bibtex one that fixture()
        // uses.
        QFile::copy(QStringLiteral(QUORVEL_TEST_DATA "/biblio/cite.bib"), path(QStringLiteral("cite.bib")));
        const QString db = path(QStringLiteral("refs.qvd"));
        QCOMPARE(cli({"import-bib", db, path(QStringLiteral("cite.bib"))}).exitCode, 0);
        // The program reads its settings from Quorvel/quorvel.ini under the folder, so the test
        // writes them there.
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("Quorvel")));
        QFile ini(path(QStringLiteral("Quorvel/quorvel.ini")));
        // Truncate clears settings left by an earlier row, since init does not reach into
        // subfolders.
        QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QString section;
        // A section header is written only when the section changes, so adjacent settings share
        // it: {"Quoting/Box1=0", "Quoting/Fill1=["} gives "[Quoting]\r\nBox1=0\r\nFill1=[\r\n".
        for (const QString& setting : settings) {
            if (setting.section(u'/', 0, 0) != section)
                ini.write(QStringLiteral("[%1]\r\n").arg(section = setting.section(u'/', 0, 0)).toUtf8());
            ini.write((setting.section(u'/', 1) + QStringLiteral("\r\n")).toUtf8());
        }
        ini.close();

        const ProgramRun run = cli({"cite", db, key});
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(run.out, out);
        QVERIFY2(run.err.contains(err), qPrintable(run.err));
        // Success leaves standard error without any line break; a failure leaves exactly one line.
        QCOMPARE(run.err.count(u'\n'), exitCode == 0 ? 0 : 1);
    }
    // --help, COMMAND --help and --version answer on standard output and exit with 0; wrong use exits with 1 and
    // puts the usage on standard error, the command's own when the command is known.
    void helpVersionAndUsage_data()
    {
        // args are given to the program as they stand, with no folder paths added.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("said"); // each on standard output for exit 0, else on standard error
        // The main usage and several command lines it must list.
        const QStringList listed = {"usage: quorvel-cli COMMAND", "\n  import-bib ",        "\n  export-bib ",
                                    "\n  bibliography ",          "\n  bibliography-into ", "\n  export-htm "};
        QTest::newRow("help") << QStringList{"--help"} << 0 << listed;
        QTest::newRow("short help") << QStringList{"-h"} << 0 << listed;
        QTest::newRow("version") << QStringList{"--version"} << 0 << QStringList{"quorvel-cli 7."};
        QTest::newRow("command help") << QStringList{"bibliography", "--help"} << 0
                                      << QStringList{"usage: quorvel-cli bibliography --format html|rtf",
                                                     "--first-names", "settings.dat"};
        // --help after other arguments still answers with the command's own usage.
        QTest::newRow("command help among arguments")
            << QStringList{"export-xlsx", "refs.qvd", "--help"} << 0 << QStringList{"--columns NAMES"};
        QTest::newRow("no command") << QStringList{} << 1 << listed;
        QTest::newRow("unknown command") << QStringList{"frobnicate", "refs.qvd"} << 1 << listed;
        // --version takes no arguments, so an extra one is wrong use.
        QTest::newRow("version with more") << QStringList{"--version", "refs.qvd"} << 1 << listed;
        QTest::newRow("missing argument")
            << QStringList{"cite", "refs.qvd"} << 1
            << QStringList{"usage: quorvel-cli cite DB.qvd KEY\n", "quorvel-cli cite --help"};
        QTest::newRow("missing option") << QStringList{"bibliography", "refs.qvd", "out.rtf"} << 1
                                        << QStringList{"usage: quorvel-cli bibliography --format html|rtf"};
    }

    void helpVersionAndUsage()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QStringList, said);
        const ProgramRun run = cli(args);
        QCOMPARE(run.exitCode, exitCode);
        // Exit 0 answers on standard output, any other exit on standard error, and the other
        // stream must be empty.
        const QString& answer = exitCode == 0 ? run.out : run.err;
        QVERIFY2((exitCode == 0 ? run.err : run.out).isEmpty(), qPrintable(run.out + run.err));
        for (const QString& text : said)
            QVERIFY2(answer.contains(text), qPrintable(answer));
    }

    // Every command that --help lists explains itself in one line there and answers its own --help.
    void everyListedCommandHasItsHelp()
    {
        // The command list is taken from the program's own --help, so a command added there is
        // checked without a change here.
        const QString list = cli({"--help"}).out;
        // The lines between "Commands:" and the next blank line are taken, one command per line.
        const QStringList lines = list.section(QStringLiteral("Commands:\n"), 1)
                                      .section(QStringLiteral("\n\n"), 0, 0)
                                      .split(u'\n', Qt::SkipEmptyParts);
        // An empty list would make the loop pass without checking anything.
        QVERIFY(!lines.isEmpty());
        for (const QString& line : lines) {
            // The first word is the command's name; SectionSkipEmpty skips the leading indent.
            const QString command = line.section(u' ', 0, 0, QString::SectionSkipEmpty);
            // More than two words means the line gives a description after the command, not just
            // its name.
            QVERIFY2(line.simplified().split(u' ').size() > 2, qPrintable(line));
            const ProgramRun run = cli({command, QStringLiteral("--help")});
            QCOMPARE(run.exitCode, 0);
            // The command's help must begin with its own usage line.
            QVERIFY2(run.out.startsWith(QStringLiteral("usage: quorvel-cli %1 ").arg(command)), qPrintable(run.out));
        }
    }
};

// QTEST_MAIN builds the application and runs each private slot as a test. The moc include is
// needed because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(CliTest)
#include "tst_cli.moc"
