// Tests of the Writer document layer against a real headless LibreOffice.
#include "TestOffice.h"

#include "biblio/Citation.h"
#include "exchange/ZipEntry.h"

#include <QTemporaryDir>
#include <QTest>

// Runs the Writer document layer against a TestOffice started once for the whole case, with the
// settings kept in a temporary home folder.
class WriterDocumentTest : public QObject {
    Q_OBJECT

    QTemporaryDir home_;
    std::unique_ptr<TestOffice> office_;

    // The connection address for the test office: its port, plus a program path that does not
    // exist, so no other LibreOffice can be started in its place. The last failures row relies on
    // this to get the not-installed message.
    OfficeAddress address() const
    {
        OfficeAddress a;
        a.port = office_->port();
        a.program = QStringLiteral("/nonexistent/soffice");
        return a;
    }

private slots:
    void initTestCase()
    {
        // The variable is set before ReopenSettingsFile so that the settings are read from the
        // temporary folder and not from the user's own.
        qputenv("QUORVEL_HOME", home_.path().toUtf8());
        ReopenSettingsFile();
        office_ = std::make_unique<TestOffice>();
        QVERIFY(office_->listening());
        // RunInOffice returns the failure message, so an empty string means the connection was
        // made.
        QCOMPARE(RunInOffice([this] { ConnectOffice(address(), OfficeStart::Headless); }), QString());
    }

    void cleanupTestCase()
    {
        // Disconnects while the office is still running, before office_ is destroyed.
        RunInOffice([] { DisconnectOffice(); });
        office_.reset();
    }

    // The names Word files would cut or escape come back from .docx as they were written, as from .odt; each
    // bookmark spans its text, with one start and one end in the saved file.
    void markedTextKeepsItsBookmarkThroughSaving_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::newRow("odt") << "odt";
        QTest::newRow("docx") << "docx";
    }

    void markedTextKeepsItsBookmarkThroughSaving()
    {
        QFETCH(QString, suffix);
        // The keys have a colon and a dot, a non-ASCII letter, and 60 characters respectively.
        // Each is turned into a bookmark name by BookmarkName before use.
        const QStringList keys{QStringLiteral("Knuth:1984.a"), QStringLiteral("M\u00fcller2001"),
                               QStringLiteral("Long").repeated(15)};
        QStringList names;
        for (const QString& key : keys)
            names << BookmarkName(key);
        const QString path = home_.filePath("marked." + suffix);
        QStringList reread;
        QString text;
        QStringList marked;
        const QString failure = RunInOffice([&] {
            WriterDocument document = NewWriterDocument(OfficeStart::Headless);
            for (const QString& name : names) {
                // Each name is typed as its own text plus a space, marked with itself and ended as
                // a paragraph, so the three bookmarks lie in separate paragraphs.
                document.typeMarked(name + u' ', name);
                document.typeParagraph();
            }
            // Marking with a name already in use must leave only one bookmark of that name, now
            // over "again", as the expected marked texts below show.
            document.typeMarked(QStringLiteral("again"), names[1]); // replaces the first of the name
            document.saveAs(path);
            document.close();
            WriterDocument loaded = LoadWriterDocument(path, OfficeStart::Headless);
            reread = loaded.bookmarkNames();
            for (const QString& name : names)
                marked << loaded.markedText(name);
            for (const StyledRun& run : loaded.runs())
                text += run.text;
            loaded.close();
        });
        QCOMPARE(failure, QString());
        QCOMPARE(marked, (QStringList{names[0] + u' ', QStringLiteral("again"), names[2] + u' '}));
        const bool odt = suffix == u"odt";
        const QByteArray xml =
            ReadZipEntry(path, odt ? QStringLiteral("content.xml") : QStringLiteral("word/document.xml"))
                .value_or(QByteArray());
        for (const QString& name : names) {
            // In content.xml both the start and the end element carry text:name, so each name
            // appears twice. In document.xml only w:bookmarkStart carries w:name, so it appears
            // once.
            QCOMPARE(xml.count(QByteArray(odt ? "text:name=\"" : "w:name=\"") + name.toUtf8() + '"'), odt ? 2 : 1);
        }
        if (odt) {
            QCOMPARE(xml.count("<text:bookmark-start "), names.size());
            QCOMPARE(xml.count("<text:bookmark-end "), names.size());
            // The trailing space keeps this from matching bookmark-start, so only a bookmark saved
            // as a single point element is counted here.
            QCOMPARE(xml.count("<text:bookmark "), 0);
        } else {
            QCOMPARE(xml.count("<w:bookmarkStart "), names.size());
            QCOMPARE(xml.count("<w:bookmarkEnd "), names.size());
        }
        // Both lists are sorted so that the order bookmarkNames returns does not matter.
        reread.sort();
        names.sort();
        QCOMPARE(reread, names);
        // The text holds the typed names, so it shows how BookmarkName changed the first key: the
        // colon and the dot became underscores.
        QVERIFY2(text.startsWith(u"Knuth_1984_a \nM\u00fcller2001 \nLongLong"), qPrintable(text));
        // The retyped "again" comes last, after the three paragraphs, and ends with its own
        // paragraph break.
        QVERIFY2(text.endsWith(u"\nagain\n"), qPrintable(text));
    }

    void runsFramesAndTables()
    {
        QList<StyledRun> runs;
        int tables = 0;
        const QString failure = RunInOffice([&] {
            WriterDocument document = NewWriterDocument(OfficeStart::Headless);
            document.typeText(QStringLiteral("Start"));
            document.insertFrame(400);
            document.typeRun(StyledRun{QStringLiteral("Bold "), true});
            document.typeRun(StyledRun{QStringLiteral("italic "), false, true});
            document.typeRun(StyledRun{QStringLiteral("under"), false, false, true, true});
            document.typeRun(StyledRun{QStringLiteral(" plain")});
            // Moves to the document's end so that the table goes after everything typed so far.
            document.gotoEnd();
            document.insertTable(
                {{QStringLiteral("a1"), QStringLiteral("b1")}, {QStringLiteral("a2"), QStringLiteral("b2")}});
            tables = document.tableCount();
            runs = document.runs();
            document.close();
        });
        QCOMPARE(failure, QString());
        QCOMPARE(tables, 2);
        // Writer sets a new table's first row as its heading, in bold.
        const QList<StyledRun> expected{{QStringLiteral("Start")},
                                        {QStringLiteral("\n")},
                                        {QStringLiteral("Bold "), true},
                                        {QStringLiteral("italic "), false, true},
                                        {QStringLiteral("under"), false, false, true, true},
                                        {QStringLiteral(" plain")},
                                        {QStringLiteral("\n")},
                                        {QStringLiteral("a1"), true},
                                        {QStringLiteral("\n")},
                                        {QStringLiteral("b1"), true},
                                        {QStringLiteral("\n")},
                                        {QStringLiteral("a2")},
                                        {QStringLiteral("\n")},
                                        {QStringLiteral("b2")},
                                        {QStringLiteral("\n")}};
        // Only the leading runs are compared; anything runs() returns after the last table cell is
        // not checked.
        QCOMPARE(runs.mid(0, expected.size()), expected);
    }

    void failures_data()
    {
        // job picks the case: 0 saves under an unknown suffix, 1 saves into a folder that cannot
        // be made, 2 loads a missing file, and 3 connects where nothing listens.
        QTest::addColumn<int>("job");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown format") << 0 << "only .odt, .docx and .doc";
        QTest::newRow("unwritable folder") << 1 << "cannot be written";
        QTest::newRow("missing document") << 2 << "cannot be opened";
        QTest::newRow("no office at the address, none installed") << 3 << "No LibreOffice is installed.";
    }

    void failures()
    {
        QFETCH(int, job);
        QFETCH(QString, message);
        const QString failure = RunInOffice([&] {
            if (job == 2) {
                LoadWriterDocument(home_.filePath("none.odt"), OfficeStart::Headless);
                return;
            }
            if (job == 3) {
                // Drops the working connection first so that ConnectOffice tries the new address.
                DisconnectOffice();
                OfficeAddress nowhere = address();
                nowhere.port = 1; // nobody listens on it
                ConnectOffice(nowhere, OfficeStart::Headless);
                return;
            }
            WriterDocument document = NewWriterDocument(OfficeStart::Headless);
            // marked.odt is the file the bookmark test saved earlier in home_, so x.odt would need
            // a folder where a file already stands. This row depends on that test running first.
            const QString path = job == 0 ? home_.filePath("x.txt") : home_.filePath("marked.odt/x.odt");
            // The document is closed before the exception goes on to RunInOffice, which turns it
            // into the returned message.
            try {
                document.saveAs(path);
            } catch (...) {
                document.close();
                throw;
            }
        });
        QVERIFY2(failure.contains(message), qPrintable(failure));
        // Every row ends by reconnecting to the test office, so the row that disconnected still
        // leaves the next row a working connection.
        QCOMPARE(RunInOffice([this] { ConnectOffice(address(), OfficeStart::Headless); }), QString());
    }
};

QTEST_GUILESS_MAIN(WriterDocumentTest)
#include "tst_writerdocument.moc"
