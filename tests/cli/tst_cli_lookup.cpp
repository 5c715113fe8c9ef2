// Tests of quorvel-cli lookup, run as the built program against a local catalogue server.
#include "../lookup/LocalHttpServer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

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
        environment.insert(QStringLiteral("QUORVEL_HOME"), folder_.path());
        environment.remove(QStringLiteral("http_proxy"));
        process.setProcessEnvironment(environment);
        QSignalSpy finished(&process, &QProcess::finished);
        process.start(QStringLiteral(QUORVEL_CLI), args);
        finished.wait(60000);
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    QString path(const QString& name) const { return folder_.filePath(name); }

private slots:
    void fillsTheRecordOrFails()
    {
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
        settings.write("[Lookup]\r\nProviders=OpenLibrary\r\nOpenLibrary=" + server.base().toLatin1() + "/api/books\r\n");
        settings.close();
        QFile bib(path(QStringLiteral("refs.bib")));
        QVERIFY(bib.open(QIODevice::WriteOnly));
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
        QCOMPARE(server.requests.value(0), QStringLiteral("/api/books?bibkeys=ISBN:0306406152&format=json&jscmd=data"));
        run = cli({QStringLiteral("lookup"), db, QStringLiteral("byean")});
        QCOMPARE(run.exitCode, 0);
        QVERIFY(server.requests.last().startsWith(u"/b/id/"));
        QVERIFY(server.requests[server.requests.size() - 2].contains(u"ISBN:9780306406157")); // the EAN goes first

        const QString dump = cli({QStringLiteral("dump"), db}).out;
        QCOMPARE(dump.count(u"\"Notes on the Engine\""), 2);

        for (const QString& key : {QStringLiteral("mistyped"), QStringLiteral("unknown"), QStringLiteral("nonumber")}) {
            const qsizetype asked = server.requests.size();
            run = cli({QStringLiteral("lookup"), db, key});
            QCOMPARE(run.exitCode, 2);
            QVERIFY(run.err.startsWith(key + u':'));
            QCOMPARE(server.requests.size() - asked, key == u"unknown" ? 1 : 0);
        }
        QCOMPARE(cli({QStringLiteral("dump"), db}).out, dump);
    }
};

QTEST_MAIN(CliLookupTest)
#include "tst_cli_lookup.moc"
