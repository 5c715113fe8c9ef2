// Tests of quorvel-cli cite-into and bibliography-into, run as the built program against a headless office.
#include "office/TestOffice.h"

#include "biblio/Citation.h"
#include "biblio/StyleFiles.h"
#include "store/Catalog.h"
#include "store/DataModule.h"
#include "store/DatabaseFile.h"
#include "store/Schema.h"

#include <QProcess>
#include <QTest>

namespace {

// "Long" repeated 15 times gives a 60-character key, cited beside the short ones to check that it
// gets its own bookmark and bibliography entry like they do.
const QString LongKey = QStringLiteral("Long").repeated(15);

// What one run of the command gave back: its exit code and its standard output and error, both
// decoded as UTF-8.
struct Run {
    int exitCode;
    QString out;
    QString err;
};

// What reread gathers from a saved file: the text of all runs joined in order, the bookmark names,
// and the number of tables.
struct Document {
    QString text;
    QStringList bookmarks;
    int tables = 0;
};

} // namespace

// Runs the built command as a separate process against one test office that lives for the whole
// case, then reads each written document back through that office. All files (settings home,
// database, style file, documents) live in folder_.
class CliOfficeTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    // Created in initTestCase and reset in cleanupTestCase only after the office connection is
    // closed.
    std::unique_ptr<TestOffice> office_;

    QString path(const QString& name) const { return folder_.filePath(name); }

    // QUORVEL_HOME points the command at the same settings that initTestCase and failures write.
    // The wait is capped at two minutes; a run still going then is read as it stands.
    Run cli(const QStringList& args)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QUORVEL_HOME"), path(QStringLiteral("home")));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(QUORVEL_CLI), args);
        process.waitForFinished(120000);
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    // The document as the office reads it back from its file.
    Document reread(const QString& file)
    {
        Document document;
        // The office work runs through RunInOffice, which returns a message that is empty when
        // nothing failed; each call connects afresh.
        const QString failure = RunInOffice([&] {
            ConnectOffice(ReadOfficeAddress(), OfficeStart::Headless);
            WriterDocument loaded = LoadWriterDocument(file, OfficeStart::Headless);
            for (const StyledRun& run : loaded.runs())
                document.text += run.text;
            document.bookmarks = loaded.bookmarkNames();
            document.tables = loaded.tableCount();
            loaded.close();
        });
        // QCOMPARE returns from the function it sits in, and reread returns a Document, so the
        // macro is wrapped in a lambda that returns nothing.
        [&] { QCOMPARE(failure, QString()); }();
        // Sorted so that comparisons do not depend on the order in which the office lists
        // bookmarks.
        document.bookmarks.sort();
        return document;
    }

private slots:
    void initTestCase()
    {
        // Set in the test's own environment too, so that the settings this process writes below
        // are the ones the command reads.
        qputenv("QUORVEL_HOME", path(QStringLiteral("home")).toUtf8());
        ReopenSettingsFile();
        office_ = std::make_unique<TestOffice>();
        QVERIFY(office_->listening());
        office_->writeSettings();
        SettingsFile().writeInteger(QStringLiteral("Default"), QStringLiteral("Language"), 1000); // English

        Table table;
        DataModule::createSchema(table);
        // Keys with a colon and dot, a non-ASCII letter and LongKey; Uncited is only used where
        // the command fails, so it never shows up in a written document.
        const QList<QStringList> records{
            {QStringLiteral("Knuth:1984.a"), QStringLiteral("Donald Knuth"), QStringLiteral("1984")},
            {QStringLiteral("M\u00fcller2001"), QStringLiteral("Hans M\u00fcller"), QStringLiteral("2001")},
            {LongKey, QStringLiteral("Ada Lovelace"), QStringLiteral("1843")},
            {QStringLiteral("Uncited"), QStringLiteral("Nobody"), QStringLiteral("2000")}};
        // Each record is appended, filled and posted before the next append.
        for (const QStringList& record : records) {
            table.append();
            table.setText(Field::Kuerzel, record[0]);
            table.setText(Field::Autor, record[1]);
            table.setText(Field::Jahr, record[2]);
            table.post();
        }
        SaveDatabase(table, path(QStringLiteral("refs.qvd")));
        // Author first and bold, then the year after " - ", which gives bibliography lines such as
        // "Knuth - 1984" as expected in citeIntoThenBibliographyInto.
        BibStyle style;
        style[Field::Autor].Order = 0;
        style[Field::Autor].Bold = true;
        style[Field::Jahr].Order = 1;
        style[Field::Jahr].Before = QStringLiteral(" - ");
        // WriteStyleFile returns an error text, empty when the file was written.
        QVERIFY(WriteStyleFile(path(QStringLiteral("style.dat")), style).isEmpty());
    }

    void cleanupTestCase()
    {
        RunInOffice([] { DisconnectOffice(); });
        office_.reset();
    }

    // Three records cited, one twice, saved and read back; then the bibliography of the cited records appended.
    void citeIntoThenBibliographyInto_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("tables");
        // The docx form is expected to carry one table after the bibliography, the odt form none.
        QTest::newRow("odt") << "cited.odt" << 0;
        QTest::newRow("docx") << "cited.docx" << 1;
    }

    void citeIntoThenBibliographyInto()
    {
        QFETCH(QString, file);
        QFETCH(int, tables);
        const QString document = path(file);
        // Müller2001 is cited twice: the text gets four citation lines but the document only three
        // bookmarks, one per distinct key.
        const Run cite = cli({QStringLiteral("cite-into"), document, path(QStringLiteral("refs.qvd")),
                              QStringLiteral("Knuth:1984.a"), QStringLiteral("M\u00fcller2001"), LongKey,
                              QStringLiteral("M\u00fcller2001")});
        QVERIFY2(cite.exitCode == 0, qPrintable(cite.err));
        const Document cited = reread(document);
        // Each citation is its own paragraph as "Surname, Given (Year)", and the document ends in
        // an empty paragraph.
        QCOMPARE(cited.text, QStringLiteral("Knuth, Donald (1984)\nM\u00fcller, Hans (2001)\nLovelace, Ada (1843)\n"
                                            "M\u00fcller, Hans (2001)\n\n"));
        QStringList names{BookmarkName(QStringLiteral("Knuth:1984.a")), BookmarkName(QStringLiteral("M\u00fcller2001")),
                          BookmarkName(LongKey)};
        names.sort();
        QCOMPARE(cited.bookmarks, names);

        const Run bibliography = cli({QStringLiteral("bibliography-into"), document, path(QStringLiteral("refs.qvd")),
                                      QStringLiteral("--style"), path(QStringLiteral("style.dat"))});
        QVERIFY2(bibliography.exitCode == 0, qPrintable(bibliography.err));
        const Document written = reread(document);
        // The bibliography is only added; the cited text before it must stay as it was.
        QVERIFY2(written.text.startsWith(cited.text), qPrintable(written.text));
        // Written from the empty last paragraph on; the Word look ends with its table, then the last paragraph.
        QVERIFY2(
            written.text.mid(cited.text.size() - 1)
                == QStringLiteral("\n\nReferences\n\n\nKnuth - 1984\n\nLovelace - 1843\n\nM\u00fcller - 2001\n\n\n")
                       + QString(tables, u'\n'),
            qPrintable(written.text));
        QCOMPARE(written.tables, tables);
        // Writing the bibliography adds no bookmarks and removes none.
        QCOMPARE(written.bookmarks, names);
    }

    // A document that ends in a sentence gets its citations in paragraphs of their own.
    void citationsAfterTheLastSentence_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("odt") << "sentence.odt";
        QTest::newRow("docx") << "sentence.docx";
    }

    void citationsAfterTheLastSentence()
    {
        QFETCH(QString, file);
        QCOMPARE(RunInOffice([&] {
                     ConnectOffice(ReadOfficeAddress(), OfficeStart::Headless);
                     WriterDocument document = NewWriterDocument(OfficeStart::Headless);
                     document.typeText(QStringLiteral("This sentence must stay."));
                     document.saveAs(path(file));
                     document.close();
                 }),
                 QString());
        const Run cite = cli({QStringLiteral("cite-into"), path(file), path(QStringLiteral("refs.qvd")),
                              QStringLiteral("Knuth:1984.a")});
        QVERIFY2(cite.exitCode == 0, qPrintable(cite.err));
        // The sentence keeps its paragraph; the citation follows in a new one, then the empty last
        // paragraph.
        QCOMPARE(reread(path(file)).text, QStringLiteral("This sentence must stay.\nKnuth, Donald (1984)\n\n"));
    }

    void failures_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("officeThere");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // Exit code 2 is expected for failures at work and 1 for wrong arguments, where the
        // message names the usage.
        QTest::newRow("office unreachable")
            << QStringList{"cite-into", "x.odt", "refs.qvd", "Uncited"} << false << 2 << "No LibreOffice";
        QTest::newRow("missing key") << QStringList{"cite-into", "x.odt", "refs.qvd", "Uncited", "None"} << true << 2
                                     << "None";
        // The directory part is the database file, so the document cannot be created under it.
        QTest::newRow("unwritable document") << QStringList{"cite-into", "refs.qvd/x.odt", "refs.qvd", "Uncited"}
                                             << true << 2 << "refs.qvd/x.odt: cannot be written: not a directory";
        QTest::newRow("unknown format") << QStringList{"cite-into", "x.txt", "refs.qvd", "Uncited"} << true << 2
                                        << "x.txt";
        QTest::newRow("no such document")
            << QStringList{"bibliography-into", "x.odt", "refs.qvd"} << true << 2 << "x.odt";
        QTest::newRow("no keys") << QStringList{"cite-into", "x.odt", "refs.qvd"} << true << 1 << "usage";
        QTest::newRow("two documents") << QStringList{"bibliography-into", "x.odt", "y.odt", "refs.qvd"} << true << 1
                                       << "usage";
    }

    void failures()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, officeThere);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        // Every argument with a dot is a file name and is moved into the test folder; commands and
        // keys have none and stay as they are.
        for (QString& arg : args)
            if (arg.contains(u'.'))
                arg = path(arg);
        if (!officeThere)
            SettingsFile().writeInteger(QStringLiteral("Office"), QStringLiteral("Port"), 1); // nobody listens there
        const Run run = cli(args);
        // Writes the test office's settings again, undoing the unreachable port before the next
        // row.
        office_->writeSettings();
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        if (exitCode == 2)
            QCOMPARE(run.err.trimmed().count(u'\n'), 0);
        // No failing row may leave x.odt behind.
        QVERIFY(!QFile::exists(path(QStringLiteral("x.odt"))));
    }

    // A document that another office has open is named once, with its lock and who holds it, and left as it was.
    void lockedDocument_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("cite-into") << "cite-into";
        QTest::newRow("bibliography-into") << "bibliography-into";
    }

    void lockedDocument()
    {
        QFETCH(QString, command);
        const QString document = path(QStringLiteral("locked.odt"));
        const QString lockFile = path(QStringLiteral(".~lock.locked.odt#"));
        // A first run creates the document with one citation, with nothing on standard error.
        QCOMPARE(cli({QStringLiteral("cite-into"), document, path(QStringLiteral("refs.qvd")),
                      QStringLiteral("Knuth:1984.a")})
                     .err,
                 QString());
        const QString before = reread(document).text;
        QFile lock(lockFile);
        QVERIFY(lock.open(QIODevice::WriteOnly));
        // A lock line in the office's comma-separated form; its first two fields are what the
        // expected message names as holder and host.
        lock.write("Alice Smith,alpha,alice,13.12.2026 17:00,file:///home/alice/.config/libreoffice/4;");
        lock.close();
        // Removes the lock file even when a check below returns early.
        const auto unlock = qScopeGuard([&] { QFile::remove(lockFile); });
        QStringList args{command, document, path(QStringLiteral("refs.qvd"))};
        if (command == u"cite-into")
            args << QStringLiteral("Knuth:1984.a");
        const Run run = cli(args);
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.err.trimmed(),
                 QStringLiteral("%1: is locked by Alice Smith on alpha (lock file %2)").arg(document, lockFile));
        // The command must leave another office's lock in place.
        QVERIFY(QFile::exists(lockFile));
        // Removed before reading back, so the read sees the document without the lock.
        QFile::remove(lockFile);
        QCOMPARE(reread(document).text, before);
    }

    // A full disk is named as such (where the test may mount a small file system of its own).
    void documentOnAFullDisk()
    {
        const QString disk = path(QStringLiteral("full"));
        QVERIFY(QDir().mkpath(disk));
        // Mounting a 64 KiB tmpfs needs privileges; without them the test is skipped rather than
        // failed.
        if (QProcess::execute(QStringLiteral("mount"),
                              {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                               QStringLiteral("size=64k"), QStringLiteral("tmpfs"), disk})
            != 0)
            QSKIP("no small file system can be mounted here");
        // Unmounts even when a check below returns early.
        const auto unmount = qScopeGuard([&] { QProcess::execute(QStringLiteral("umount"), {disk}); });
        QFile filler(disk + QStringLiteral("/filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        // 128 KiB written into a 64 KiB file system leaves it full, so the command's write must
        // fail.
        filler.write(QByteArray(128 * 1024, 'x'));
        filler.close();
        const QString document = disk + QStringLiteral("/x.odt");
        const Run run =
            cli({QStringLiteral("cite-into"), document, path(QStringLiteral("refs.qvd")), QStringLiteral("Uncited")});
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.err.trimmed(), QStringLiteral("%1: cannot be written: no space left on device").arg(document));
    }

    void bibliographyOfADocumentWithoutCitations()
    {
        QCOMPARE(RunInOffice([this] {
                     ConnectOffice(ReadOfficeAddress(), OfficeStart::Headless);
                     WriterDocument document = NewWriterDocument(OfficeStart::Headless);
                     document.typeText(QStringLiteral("No citations"));
                     document.saveAs(path(QStringLiteral("plain.docx")));
                     document.close();
                 }),
                 QString());
        const Run run = cli({QStringLiteral("bibliography-into"), path(QStringLiteral("plain.docx")),
                             path(QStringLiteral("refs.qvd"))});
        QCOMPARE(run.exitCode, 2);
        // The command refuses with exit code 2 and the catalog's message, and the document keeps
        // its single paragraph.
        QVERIFY2(run.err.contains(CatalogText(128)), qPrintable(run.err));
        QCOMPARE(reread(path(QStringLiteral("plain.docx"))).text, QStringLiteral("No citations\n"));
    }
};

QTEST_GUILESS_MAIN(CliOfficeTest)
#include "tst_cli_office.moc"
