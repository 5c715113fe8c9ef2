// Tests of quorvel-cli on a shared library on a real PostgreSQL server: share, the read commands on the address
// giving what they give on the file, imports as one transaction each, and a refused connection said in one line.
#include "ProgramRun.h"
#include "pg/PgTestServer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

// Runs the quorvel-cli program against files in a temporary folder and against databases on the
// PostgreSQL test server.
class CliSharedTest : public QObject {
    Q_OBJECT

    std::optional<PgTestServer> server;
    QTemporaryDir folder;

    // Runs the program with the given arguments, using the temporary folder as the working
    // directory.
    ProgramRun cli(const QStringList& args) { return RunProgram(QStringLiteral(QUORVEL_CLI), args, folder.path()); }
    QString path(const QString& name) const { return folder.filePath(name); }
    static QString fixture(const QString& name) { return QStringLiteral(QUORVEL_TEST_DATA "/bibtex/") + name; }
    QByteArray contents(const QString& name) const
    {
        QFile file(path(name));
        // A missing or unreadable file reads as an empty array.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void write(const QString& name, const QByteArray& text) const
    {
        QFile file(path(name));
        // On failure, QVERIFY records it and returns from this helper without writing the file.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // A database file in a folder of its own, imported from the files, and a library shared from it.
    QString sharedLibrary(const QString& name, const QStringList& bibFiles)
    {
        // Each library gets its own subfolder, so the cases never share a refs.qvd.
        QDir(folder.path()).mkpath(name);
        const QString database = path(name + QStringLiteral("/refs.qvd"));
        // Any failed import makes the helper return an empty address, which the callers check.
        for (const QString& bib : bibFiles)
            if (cli({"import-bib", database, fixture(bib)}).exitCode != 0)
                return {};
        // The server database of this name is dropped and created again, so reruns start from
        // nothing.
        const QString address = server->freshDatabase(name);
        const ProgramRun run = cli({"share", database, address});
        // The expected line counts one record per file, so each fixture passed here is taken to
        // hold a single record. A mismatch is only warned about, and the address is still returned
        // when the exit code is 0.
        if (run.exitCode != 0
            || run.out != QStringLiteral("%1 records shared to %2\n").arg(bibFiles.size()).arg(address))
            qWarning() << run.out << run.err;
        return run.exitCode == 0 ? address : QString();
    }

private slots:
    void initTestCase()
    {
        // With no server, QSKIP here skips every case of the program.
        server = PgTestServer::find();
        if (!server)
            QSKIP("no PostgreSQL test server (tests/pg/pg_server.sh found no server programs)");
        QVERIFY(folder.isValid());
    }

    // Records, abbreviations and preamble come back as the file has them.
    void readCommandsGiveWhatTheFileGives()
    {
        const QString address = sharedLibrary(QStringLiteral("read"), {"strings_and_preamble.bib", "accents.bib"});
        QVERIFY(!address.isEmpty());
        const QString database = path(QStringLiteral("read/refs.qvd"));

        const ProgramRun dumped = cli({"dump", address});
        QCOMPARE(dumped.exitCode, 0);
        // The shared library must dump exactly what the file it was shared from dumps.
        QCOMPARE(dumped.out, cli({"dump", database}).out);
        QVERIFY(dumped.out.contains(QStringLiteral("knuth84")));

        QCOMPARE(cli({"export-bib", address, path(QStringLiteral("shared.bib"))}).exitCode, 0);
        QCOMPARE(cli({"export-bib", database, path(QStringLiteral("file.bib"))}).exitCode, 0);
        QCOMPARE(contents(QStringLiteral("shared.bib")), contents(QStringLiteral("file.bib")));
        // Checks that an abbreviation and the preamble's macro came through the share.
        QVERIFY(contents(QStringLiteral("shared.bib")).contains("pub-AW"));
        QVERIFY(contents(QStringLiteral("shared.bib")).contains("\\noopsort"));

        const ProgramRun cited = cli({"cite", address, "braced"});
        QCOMPARE(cited.exitCode, 0);
        QCOMPARE(cited.out, cli({"cite", database, "braced"}).out);

        QCOMPARE(cli({"bibliography", "--format", "html", address, path(QStringLiteral("shared.htm"))}).exitCode, 0);
        QCOMPARE(cli({"bibliography", "--format", "html", database, path(QStringLiteral("file.htm"))}).exitCode, 0);
        QCOMPARE(contents(QStringLiteral("shared.htm")), contents(QStringLiteral("file.htm")));
    }

    // An import adds to the library and its abbreviations as the same import adds to the file; one that fails,
    // before the server or on it, leaves the library as it was.
    void importsAreAllOrNothing()
    {
        const QString address = sharedLibrary(QStringLiteral("imports"), {"strings_and_preamble.bib"});
        QVERIFY(!address.isEmpty());
        const QString database = path(QStringLiteral("imports/refs.qvd"));
        // The same import goes to the shared library and to the file, so the two must still agree
        // afterwards.
        for (const QString& target : {address, database})
            QCOMPARE(cli({"import-bib", target, fixture(QStringLiteral("strings.bib"))}).exitCode, 0);
        QCOMPARE(cli({"dump", address}).out, cli({"dump", database}).out);
        QCOMPARE(cli({"export-bib", address, path(QStringLiteral("shared.bib"))}).exitCode, 0);
        QCOMPARE(cli({"export-bib", database, path(QStringLiteral("file.bib"))}).exitCode, 0);
        QCOMPARE(contents(QStringLiteral("shared.bib")), contents(QStringLiteral("file.bib")));
        QVERIFY(contents(QStringLiteral("shared.bib")).contains("jgr"));

        const QString before = cli({"dump", address}).out;
        // The CSV is malformed: its last field opens a quote that never closes.
        write(QStringLiteral("bad.csv"), "\"KEY\";\"AUTHOR\"\r\n\"k1\";\"a\r\n");
        ProgramRun run = cli({"import-csv", address, path(QStringLiteral("bad.csv"))});
        // Exit code 2 is the failure code that every refused case here expects.
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(cli({"dump", address}).out, before);

        // A role that may write the records but not the abbreviations: the records written first are taken back.
        PgConnection owner(address);
        owner.exec("DROP ROLE IF EXISTS recordwriter");
        // The role gets the server's password because find() put that password into PGPASSWORD,
        // which libpq also uses for the recordwriter connection.
        owner.exec(QStringLiteral("CREATE ROLE recordwriter LOGIN PASSWORD '%1'").arg(server->password).toUtf8());
        owner.exec("GRANT USAGE ON SCHEMA quorvel TO recordwriter");
        owner.exec("GRANT SELECT ON ALL TABLES IN SCHEMA quorvel TO recordwriter");
        // Write access is given on records only, so the import's writes to the other tables are
        // refused, and that must undo the record rows already written.
        owner.exec("GRANT INSERT, UPDATE, DELETE ON quorvel.records TO recordwriter");
        owner.exec("GRANT USAGE ON ALL SEQUENCES IN SCHEMA quorvel TO recordwriter");
        // asUser replaces only the user name in the address.
        run = cli({"import-bib", server->asUser(address, QStringLiteral("recordwriter")), fixture("accents.bib")});
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(QStringLiteral("permission denied")), qPrintable(run.err));
        QCOMPARE(cli({"dump", address}).out, before);
    }

    // The reason comes in one line naming the address (without a password), and nothing on standard output.
    void refusedConnectionIsSaid_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("reason");
        // The server may be missing here, so the rows get empty addresses instead of dereferencing
        // it.
        const QString good = server ? server->databaseAddress(QStringLiteral("postgres")) : QString();
        // Puts the wrong password into the user part of the address.
        QTest::newRow("wrong password") << QString(good).replace(QStringLiteral("quorvel@"),
                                                                 QStringLiteral("quorvel:wrongsecret@"))
                                        << "password authentication failed";
        QTest::newRow("wrong password as a parameter")
            << good + QStringLiteral("?password=wrongsecret&sslmode=prefer") << "password authentication failed";
        QTest::newRow("unknown user") << QString(good).replace(QStringLiteral("quorvel@"), QStringLiteral("nobody@"))
                                      << "password authentication failed";
        // The postgres database exists, but no library was shared into it.
        QTest::newRow("no library") << good << "holds no Quorvel library";
        // Port 1 on the local host, where nothing listens.
        QTest::newRow("no server") << QStringLiteral("postgresql://quorvel@127.0.0.1:1/postgres")
                                   << "Connection refused";
    }
    void refusedConnectionIsSaid()
    {
        QFETCH(QString, address);
        QFETCH(QString, reason);
        // Each row is tried with a read command and with an import.
        for (const QStringList& args :
             {QStringList{"dump", address}, QStringList{"import-bib", address, fixture("accents.bib")}}) {
            const ProgramRun run = cli(args);
            QCOMPARE(run.exitCode, 2);
            QVERIFY(run.out.isEmpty());
            QVERIFY2(run.err.contains(reason), qPrintable(run.err));
            // The error must begin with the address stripped of its password in either form,
            // followed by a colon. For the parameter row, that is the good address followed by
            // ?sslmode=prefer.
            QVERIFY2(run.err.startsWith(
                         QUrl(address).toString(QUrl::RemovePassword).remove(QStringLiteral("password=wrongsecret&"))
                         + u':'),
                     qPrintable(run.err));
            QVERIFY2(!run.err.contains(QStringLiteral("wrongsecret")), qPrintable(run.err));
            // One newline in all, so the whole reason sits on a single line.
            QCOMPARE(run.err.count(u'\n'), 1);
        }
    }
};

QTEST_GUILESS_MAIN(CliSharedTest)
#include "tst_cli_shared.moc"
