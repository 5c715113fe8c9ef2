// Tests of quorvel-cli lookup, run as the built program against a local catalogue server.
#include "lookup/LocalHttpServer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

// Each slot writes Quorvel/quorvel.ini in the temporary folder. That file points the lookup
// services at a LocalHttpServer running inside this test process.
class CliLookupTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;

    struct Run {
        int exitCode;
        QString out;
        QString err;
    };

    // Runs the program with the event loop going, so that the server in this process can answer it.
    Run cli(const QStringList& args)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // QUORVEL_HOME names the temporary folder, where the slots write Quorvel/quorvel.ini for
        // the program to use.
        environment.insert(QStringLiteral("QUORVEL_HOME"), folder_.path());
        // Dropping http_proxy means a proxy set in the test environment cannot intercept requests
        // aimed at 127.0.0.1.
        environment.remove(QStringLiteral("http_proxy"));
        process.setProcessEnvironment(environment);
        // QSignalSpy::wait processes events for up to 60 s. waitForFinished would block this
        // thread, and the local server would never reply.
        QSignalSpy finished(&process, &QProcess::finished);
        process.start(QStringLiteral(QUORVEL_CLI), args);
        finished.wait(60000);
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    QString path(const QString& name) const { return folder_.filePath(name); }

    // Runs the program with its output and errors on a terminal; what the terminal received.
    QByteArray onTerminal(const QStringList& args)
    {
        int terminal = -1;
        int program = -1;
        // openpty gives the parent end (terminal) and the child end (program). If it fails, an
        // empty result is returned, and the contains check later fails.
        if (openpty(&terminal, &program, nullptr, nullptr, nullptr) != 0)
            return {};
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QUORVEL_HOME"), folder_.path());
        process.setProcessEnvironment(environment);
        // This runs in the child between fork and exec. It puts the child end on the program's
        // stdout and stderr, so the program's output goes to a terminal.
        process.setChildProcessModifier([program] {
            dup2(program, STDOUT_FILENO);
            dup2(program, STDERR_FILENO);
        });
        process.start(QStringLiteral(QUORVEL_CLI), args);
        process.waitForFinished(60000);
        ::close(program);
        fcntl(terminal, F_SETFL, O_NONBLOCK);
        QByteArray received;
        char buffer[4096];
        for (ssize_t size; (size = ::read(terminal, buffer, sizeof buffer)) > 0;)
            received.append(buffer, size);
        ::close(terminal);
        return received;
    }

private slots:
    void fillsTheRecordOrFails()
    {
        // Paths under /b/id/ always get 404. Either the 10- or 13-digit form of one ISBN gets the
        // book fixture, and every other request gets the empty-result fixture.
        LocalHttpServer server([&](const QString& target) {
            if (target.startsWith(u"/b/id/"))
                return HttpReply{404, {}};
            if (target.contains(u"9780306406157") || target.contains(u"0306406152"))
                return HttpReply{200, server.fixture("openlibrary.json")};
            return HttpReply{200, server.fixture("openlibrary-none.json")};
        });
        QDir(folder_.path()).mkpath(QStringLiteral("Quorvel"));
        QFile settings(path(QStringLiteral("Quorvel/quorvel.ini")));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write("[Lookup]\r\nProviders=OpenLibrary\r\nOpenLibrary=" + server.base().toLatin1()
                       + "/api/books\r\n");
        settings.close();
        QFile bib(path(QStringLiteral("refs.bib")));
        QVERIFY(bib.open(QIODevice::WriteOnly));
        // "mistyped" has a wrong check digit. For 030640615, the weights 10..2 give 130, and 130
        // mod 11 = 9, so the check digit is 11 − 9 = 2, not 3. "unknown" has a valid ISBN-13 (its
        // weighted sum is 100, so the check digit is 0), but the catalogue does not know it.
        bib.write("@book{byisbn, title={Typed}, isbn={0-306-40615-2}}\n"
                  "@book{byean, ean={978-0-306-40615-7}, isbn={3161484100}}\n"
                  "@book{mistyped, isbn={0-306-40615-3}}\n"
                  "@book{unknown, isbn={978-3-16-148410-0}}\n"
                  "@book{nonumber, title={Nothing}}\n");
        bib.close();
        const QString db = path(QStringLiteral("refs.qvd"));
        QCOMPARE(cli({QStringLiteral("import-bib"), db, bib.fileName()}).exitCode, 0);

        Run run = cli({QStringLiteral("lookup"), db, QStringLiteral("byisbn")});
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(run.out.contains(u"Titel: Notes on the Engine\n"), qPrintable(run.out));
        QVERIFY(run.out.contains(u"Autor: Ada Lovelace and Charles Babbage\n"));
        QVERIFY(!run.out.contains(u"cover:")); // the cover service had none
        // The hyphens of 0-306-40615-2 are gone from the bibkeys query.
        QCOMPARE(server.requests.value(0), QStringLiteral("/api/books?bibkeys=ISBN:0306406152&format=json&jscmd=data"));
        run = cli({QStringLiteral("lookup"), db, QStringLiteral("byean")});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(server.requests.last().startsWith(u"/b/id/"));
        // For byean, the request before the last /b/id/ one used the EAN, not the record's ISBN
        // 3161484100.
        QVERIFY(server.requests[server.requests.size() - 2].contains(u"ISBN:9780306406157")); // the EAN goes first

        const QString dump = cli({QStringLiteral("dump"), db}).out;
        // Both looked-up records now carry the catalogue's title.
        QCOMPARE(dump.count(u"\"Notes on the Engine\""), 2);

        for (const QString& key : {QStringLiteral("mistyped"), QStringLiteral("unknown"), QStringLiteral("nonumber")}) {
            const qsizetype asked = server.requests.size();
            run = cli({QStringLiteral("lookup"), db, key});
            QCOMPARE(run.exitCode, 2);
            QVERIFY(run.err.startsWith(key + u':'));
            if (key == u"unknown")
                QCOMPARE(run.err, QStringLiteral("unknown: OpenLibrary: knows no such number.\n"));
            // Only "unknown" reaches the server. The bad check digit and the missing number are
            // both rejected without a request.
            QCOMPARE(server.requests.size() - asked, key == u"unknown" ? 1 : 0);
        }
        // Failed lookups leave the database byte for byte as the dump showed before.
        QCOMPARE(cli({QStringLiteral("dump"), db}).out, dump);

        // Listening and then closing reserves a port on which nothing accepts connections.
        QTcpServer gone; // a catalogue that cannot be reached
        QVERIFY(gone.listen(QHostAddress::LocalHost));
        QVERIFY(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
        settings.write("[Lookup]\r\nProviders=OpenLibrary\r\nOpenLibrary=http://127.0.0.1:"
                       + QByteArray::number(gone.serverPort()) + "/api/books\r\n");
        settings.close();
        gone.close();
        run = cli({QStringLiteral("lookup"), db, QStringLiteral("byisbn")});
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.err, QStringLiteral("byisbn: OpenLibrary: could not connect.\n"));
        QCOMPARE(cli({QStringLiteral("dump"), db}).out, dump);
    }

    void controlCharactersNeverReachATerminal()
    {
        QFile bib(path(QStringLiteral("hostile.bib")));
        QVERIFY(bib.open(QIODevice::WriteOnly));
        // The title holds a bidirectional override, and the note holds a C1 control character.
        bib.write(QStringLiteral("@book{hostile, title={Invoice\u202Etxt.exe}, note={clear\u009B2J}}\n").toUtf8());
        bib.close();
        const QString db = path(QStringLiteral("hostile.qvd"));
        QCOMPARE(cli({QStringLiteral("import-bib"), db, bib.fileName()}).exitCode, 0);
        QVERIFY(
            cli({QStringLiteral("dump"), db}).out.contains(QStringLiteral("Invoice\u202Etxt.exe"))); // data as stored

        // The escape character in the lookup key reaches the terminal through the program's error
        // message.
        const QByteArray shown = onTerminal({QStringLiteral("dump"), db})
                                 + onTerminal({QStringLiteral("lookup"), db, QStringLiteral("no\x1b[2Jsuch")});
        QVERIFY2(shown.contains("Invoice\\u202etxt.exe") && shown.contains("no\\u001b[2Jsuch"), shown.constData());
        for (const QByteArray raw :
             {QByteArray("\x1b"), QStringLiteral("\u202E").toUtf8(), QStringLiteral("\u009B").toUtf8()})
            QVERIFY2(!shown.contains(raw), shown.toHex().constData());
    }

    // New records by DOI and arXiv id: the keys printed, the DOI kept in its field, all or none added.
    void addsRecordsByDoiAndArxivId()
    {
        LocalHttpServer server([&](const QString& target) {
            if (target == u"/doi/10.1234/jes.2019.0042")
                return HttpReply{200, server.fixture("doi-article.json")};
            if (target == u"/doi/10.5061/dryad.example")
                return HttpReply{200, server.fixture("doi-dataset.json")};
            if (target == u"/arxiv?id_list=hep-th/9901001")
                return HttpReply{200, server.fixture("arxiv-old.xml")};
            return HttpReply{404, "not found"};
        });
        QDir(folder_.path()).mkpath(QStringLiteral("Quorvel"));
        QFile settings(path(QStringLiteral("Quorvel/quorvel.ini")));
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.write("[Lookup]\r\nDoiResolver=" + server.base().toLatin1()
                       + "/doi/\r\nArxiv=" + server.base().toLatin1() + "/arxiv\r\n");
        settings.close();
        const QString db = path(QStringLiteral("ids.qvd"));

        // Both the doi: prefix and a doi.org URL are accepted. The new keys are printed one per
        // line, in argument order.
        Run run = cli({QStringLiteral("add-doi"), db, QStringLiteral("doi:10.1234/jes.2019.0042"),
                       QStringLiteral("https://doi.org/10.5061/dryad.example")});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QCOMPARE(run.out, QStringLiteral("Lovelace2019\nMerian2021\n"));
        run = cli({QStringLiteral("add-arxiv"), db, QStringLiteral("arXiv:hep-th/9901001")});
        QCOMPARE(run.out, QStringLiteral("Dirac1999\n"));
        run = cli({QStringLiteral("add-doi"), db, QStringLiteral("10.1234/jes.2019.0042")});
        QCOMPARE(run.out, QStringLiteral("Lovelace2019a\n")); // never a DUPLIKAT key
        const QString dump = cli({QStringLiteral("dump"), db}).out;
        QVERIFY2(dump.contains(u"\"doi\":\"10.5061/dryad.example\""), qPrintable(dump));
        // An arXiv record gets a DOI built from the 10.48550/arXiv. prefix and its id.
        QVERIFY(dump.contains(u"\"doi\":\"10.48550/arXiv.hep-th/9901001\""));
        QCOMPARE(dump.count(u"\"Kuerzel\""), 4);

        const qsizetype asked = server.requests.size();
        // "10.1000" has nothing after a slash. The whole command is refused, including the valid
        // DOI given before it.
        run = cli({QStringLiteral("add-doi"), db, QStringLiteral("10.1234/jes.2019.0042"), QStringLiteral("10.1000")});
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.err, QStringLiteral("10.1000: not a DOI\n"));
        run = cli({QStringLiteral("add-arxiv"), db, QStringLiteral("10.1234/jes.2019.0042")});
        QCOMPARE(run.err, QStringLiteral("10.1234/jes.2019.0042: not an arXiv id\n"));
        QCOMPARE(server.requests.size(), asked); // refused before any request

        // One known DOI and two unknown ones cause three requests, yet the dump check below shows
        // that not even the found record is added.
        run = cli({QStringLiteral("add-doi"), db, QStringLiteral("10.1234/jes.2019.0042"),
                   QStringLiteral("10.9999/gone"), QStringLiteral("10.9999/lost")});
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.err, QStringLiteral("10.9999/gone: not found.\n10.9999/lost: not found.\n"));
        QCOMPARE(server.requests.size(), asked + 3);
        QCOMPARE(cli({QStringLiteral("dump"), db}).out, dump);
    }
};

QTEST_MAIN(CliLookupTest)
#include "tst_cli_lookup.moc"
