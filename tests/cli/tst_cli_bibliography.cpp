// Tests of quorvel-cli bibliography, run as the built program: formats, style choice, first names and failures.
#include "ProgramRun.h"
#include "biblio/BibStyle.h"
#include "biblio/StyleFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Runs the built quorvel-cli inside one temporary folder. initTestCase imports refs.bib into
// refs.qvd, and every later slot reads that database, so the slots depend on that import having
// passed.
class CliBibliographyTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;

    ProgramRun cli(const QStringList& args)
    {
        // Each run gets the folder's "home" subdirectory as the third argument of RunProgram, so
        // all runs of this test share it.
        return RunProgram(QStringLiteral(QUORVEL_CLI), args, folder_.filePath(QStringLiteral("home")));
    }

    QString path(const char* name) const { return folder_.filePath(QLatin1String(name)); }

    QByteArray bytes(const char* name) const
    {
        QFile file(path(name));
        // An output file that cannot be opened gives an empty array, so a missing file fails the
        // contains checks that follow instead of stopping the test.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void initTestCase()
    {
        QFile bib(path("refs.bib"));
        QVERIFY(bib.open(QIODevice::WriteOnly));
        // The records are written in the order b, a. The angle brackets in a title and the TeX
        // umlaut in a name let the output tests check escaping and TeX conversion.
        bib.write(
            "@book{b, author = {Kurt G{\\\"o}del}, title = {Logik <und> Mengen}, year = {1940}}\n"
            "@article{a, author = {Ada Lovelace and Charles Babbage}, title = {Notes}, journal = {Memoirs}, year = {1843}}\n");
        bib.close();
        QCOMPARE(cli({"import-bib", path("refs.qvd"), path("refs.bib")}).exitCode, 0);
    }

    void writesEveryRecordInKeyOrderAfterTheDefaultStyle()
    {
        // No --style is given and no settings.dat lies beside refs.qvd yet, so the program falls
        // back to its default style.
        const ProgramRun html = cli({"bibliography", "--format", "html", path("refs.qvd"), path("refs.htm")});
        QCOMPARE(html.exitCode, 0);
        // Two records: both entries of refs.bib were imported.
        QCOMPARE(html.out.trimmed(), QStringLiteral("2 records written to %1").arg(path("refs.htm")));
        const QByteArray page = bytes("refs.htm");
        QVERIFY2(page.contains("Lovelace and Babbage (1843). <I>Notes</I><I>. </I>In: Memoirs. <BR>"),
                 page.constData());
        QVERIFY2(page.contains("G&ouml;del (1940). <I>Logik &lt;und&gt; Mengen</I>"), page.constData());
        // Record a comes before b although refs.bib lists b first. Searching for "del (1940)"
        // keeps this check independent of how the umlaut is written.
        QVERIFY(page.indexOf("Lovelace") < page.indexOf("del (1940)"));

        QCOMPARE(cli({"bibliography", "--first-names", "--format", "rtf", path("refs.qvd"), path("refs.rtf")}).exitCode,
                 0);
        // With --first-names each person becomes "Last, First", and persons are joined by ", and".
        QVERIFY(bytes("refs.rtf").contains("Lovelace, Ada, and Babbage, Charles \\plain (1843)"));
        // The RTF has ö as the single byte 0xF6. The literal is split because "\xf6del" would
        // otherwise be read as one longer hex escape, \xf6de.
        QVERIFY(bytes("refs.rtf")
                    .contains("G\xf6"
                              "del, Kurt"));
    }

    void styleFileChosenBySettingsOrOption()
    {
        BibStyle style;
        style[2].Order = 0; // the title alone
        style[2].Before = QStringLiteral("* ");
        // An empty return from WriteStyleFile is what this check treats as success.
        QVERIFY(WriteStyleFile(path("titles.dat"), style).isEmpty());
        QCOMPARE(
            cli({"bibliography", "--format", "html", "--style", path("titles.dat"), path("refs.qvd"), path("t.htm")})
                .exitCode,
            0);
        // Only the title, after the "* " set as Before, reaches the page. The next check confirms
        // that author names are left out.
        QVERIFY(bytes("t.htm").contains("* Notes<BR>"));
        QVERIFY(!bytes("t.htm").contains("Lovelace"));

        QVERIFY(QFile::copy(path("titles.dat"), path("settings.dat"))); // settings.dat beside the database
        // There is no --style here, so the titles-only style can only come from settings.dat next
        // to refs.qvd.
        QCOMPARE(cli({"bibliography", "--format", "html", path("refs.qvd"), path("s.htm")}).exitCode, 0);
        QVERIFY(bytes("s.htm").contains("* Notes<BR>"));
        // Removed so that any later run gets the default style again.
        QFile::remove(path("settings.dat"));
    }

    void failures_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // Exit code 2 rows must name the offending file, while exit code 1 rows must print usage.
        // "short style" passes refs.bib, which is no style file.
        QTest::newRow("missing database")
            << QStringList{"bibliography", "--format", "rtf", "none.qvd", "x.rtf"} << 2 << "none.qvd";
        QTest::newRow("missing style") << QStringList{"bibliography", "--format", "rtf",  "--style",
                                                      "none.dat",     "refs.qvd", "x.rtf"}
                                       << 2 << "none.dat";
        QTest::newRow("short style") << QStringList{"bibliography", "--format", "html", "--style",
                                                    "refs.bib",     "refs.qvd", "x.rtf"}
                                     << 2 << "refs.bib";
        QTest::newRow("unknown format") << QStringList{"bibliography", "--format", "pdf", "refs.qvd", "x.rtf"} << 1
                                        << "usage";
        QTest::newRow("no format") << QStringList{"bibliography", "refs.qvd", "x.rtf"} << 1 << "usage";
        QTest::newRow("unwritable output")
            << QStringList{"bibliography", "--format", "html", "refs.qvd", "no/such/x.htm"} << 2 << "x.htm";
    }

    void failures()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        // Every argument holding a dot, other than an option, is turned into a path in the test
        // folder. "pdf" and "html" have no dot and stay as they are, and "no/such/x.htm" points
        // into a directory that does not exist.
        for (QString& arg : args)
            if (arg.contains(QLatin1Char('.')) && !arg.startsWith(QLatin1String("--")))
                arg = folder_.filePath(arg);
        const ProgramRun run = cli(args);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        // A file failure must print exactly one line. For usage errors the count is compared with
        // itself, so any number of lines passes.
        QCOMPARE(run.err.trimmed().count(QLatin1Char('\n')),
                 exitCode == 2 ? 0 : run.err.trimmed().count(QLatin1Char('\n')));
        // None of the failures may leave an output file behind.
        QVERIFY(!QFile::exists(path("x.rtf")));
    }
};

QTEST_GUILESS_MAIN(CliBibliographyTest)
#include "tst_cli_bibliography.moc"
