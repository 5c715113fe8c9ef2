// Tests of citing into and writing bibliographies into the user's Writer document, against a real headless office.
#include "TestOffice.h"

#include "app/DocumentQuestion.h"
#include "biblio/Citation.h"
#include "office/DocumentBibliography.h"
#include "office/OfficeLink.h"
#include "platform/ScriptedDialogs.h"
#include "store/Catalog.h"
#include "store/DataModule.h"
#include "store/Schema.h"

#include <QTest>

namespace {

// A 60-character key, so one record's bookmark name is made from a long key.
const QString LongKey = QStringLiteral("Long").repeated(15);

// A snapshot of the active Writer document. The text is all runs joined, and the bookmark names
// are sorted.
struct DocumentState {
    QString text;
    QList<StyledRun> runs;
    QStringList bookmarks;
    int tables = 0;
};

} // namespace

class OfficeLinkTest : public QObject {
    Q_OBJECT

    QTemporaryDir home_;
    // Started once in initTestCase and shared by every test. It is reset only after the office
    // link has been disconnected.
    std::unique_ptr<TestOffice> office_;
    Table table_;
    BibStyle style_;
    QStringList status_;
    QList<Notice> said_; // what the citations answered

    // Records get their numbers in the order they are added, so the first record added is record
    // 1.
    void add(const QString& key, const QString& author, const QString& year, const QString& title)
    {
        table_.append();
        table_.setText(Field::Kuerzel, key);
        table_.setText(Field::Autor, author);
        table_.setText(Field::Jahr, year);
        table_.setText(Field::Titel, title);
        table_.post();
    }

    // Status texts reported through the progress callback collect in status_. chooseDocument is
    // empty unless a test passes one, such as AskForDocument.
    OfficeLink link(std::function<std::optional<DocumentChoice>()> chooseDocument = {})
    {
        return OfficeLink(OfficeFeedback{
            Progress{[this](const QString& text) { status_ << text; }, {}}, {}, std::move(chooseDocument)});
    }

    // Makes the record with this key current and collects the notices that the citation returns.
    void cite(OfficeLink& link, const QString& key, bool word)
    {
        QVERIFY(table_.locate(Field::Kuerzel, key));
        said_ << (word ? link.CiteIntoWord(table_) : link.CiteIntoOpenOffice(table_));
    }

    // Expected notices, each a warning.
    static QList<Notice> warnings(const QStringList& texts)
    {
        QList<Notice> notices;
        for (const QString& text : texts)
            notices << Notice{text, Beep::Warning};
        return notices;
    }

    // Office calls run through RunInOffice. Without an active document, the state stays empty.
    // Sorting the bookmarks keeps comparisons free of the office's order.
    static DocumentState activeDocument()
    {
        DocumentState state;
        const QString failure = RunInOffice([&state] {
            ConnectOffice(ReadOfficeAddress(), OfficeStart::Headless);
            const std::optional<WriterDocument> document = ActiveWriterDocument();
            if (!document)
                return;
            state.runs = document->runs();
            state.bookmarks = document->bookmarkNames();
            state.tables = document->tableCount();
        });
        for (const StyledRun& run : state.runs)
            state.text += run.text;
        state.bookmarks.sort();
        return state;
    }

    static void newDocument(const QString& text = {})
    {
        // RunInOffice returns the failure text, which must be empty.
        QCOMPARE(RunInOffice([&text] {
                     ConnectOffice(ReadOfficeAddress(), OfficeStart::Headless);
                     NewWriterDocument(OfficeStart::Headless).typeText(text);
                 }),
                 QString());
    }

private slots:
    void initTestCase()
    {
        // The home folder is set before the settings file is reopened, so the settings live in the
        // temporary folder.
        qputenv("QUORVEL_HOME", home_.path().toUtf8());
        ReopenSettingsFile();
        LanguageOffset = 0;
        office_ = std::make_unique<TestOffice>();
        QVERIFY(office_->listening());
        DataModule::createSchema(table_);
        DataModule::definePrimaryIndex(table_);
        // The style puts the author first, bold and followed by ": ", then the italic title, then
        // the year in small caps after ", ". For the first record this gives "Knuth, Donald: The
        // TeXbook, 1984".
        add(QStringLiteral("Knuth:1984.a"), QStringLiteral("Donald Knuth"), QStringLiteral("1984"),
            QStringLiteral("The TeXbook"));
        add(QStringLiteral("M\u00fcller2001"), QStringLiteral("Hans M\u00fcller"), QStringLiteral("2001"),
            QStringLiteral("Notizen"));
        add(LongKey, QStringLiteral("Ada Lovelace"), QStringLiteral("1843"), QStringLiteral("Notes"));
        add(QStringLiteral("Uncited"), QStringLiteral("Nobody"), QStringLiteral("2000"), QStringLiteral("Nothing"));
        style_[Field::Autor].Order = 0;
        style_[Field::Autor].Bold = true;
        style_[Field::Autor].After = QStringLiteral(": ");
        style_[Field::Titel].Order = 1;
        style_[Field::Titel].Italic = true;
        style_[Field::Jahr].Order = 2;
        style_[Field::Jahr].Before = QStringLiteral(", ");
        style_[Field::Jahr].SmallCaps = true;
    }

    void init()
    {
        // Rewritten before each test, because some tests point the port at one where nobody
        // listens.
        office_->writeSettings();
        status_.clear();
        said_.clear();
    }

    void cleanup()
    {
        // Closes Writer documents until none is active, so each test starts without one.
        RunInOffice([] {
            ConnectOffice(ReadOfficeAddress(), OfficeStart::Headless);
            while (std::optional<WriterDocument> document = ActiveWriterDocument())
                document->close();
        });
    }

    void cleanupTestCase()
    {
        // The link is disconnected before the office process is ended.
        RunInOffice([] { DisconnectOffice(); });
        office_.reset();
    }

    // Three records cited, one of them twice; the bibliography lists each once, in the table's order.
    // A document cited by an earlier version holds the bookmark names of that time; its citations still count.
    void earlierBookmarkNamesStillFindTheirRecords()
    {
        // "Q1984" matches no record. The earlier name must still find record 1, and only once.
        const QStringList bookmarks{EarlierBookmarkName(QStringLiteral("Knuth:1984.a")), QStringLiteral("Q1984")};
        QVERIFY(bookmarks.first() != BookmarkName(QStringLiteral("Knuth:1984.a")));
        const QList<CitedEntry> entries = CitedEntries(table_, style_, 3, false, bookmarks);
        QCOMPARE(entries.size(), 1);
        QCOMPARE(entries.first().recordNumber, 1);
    }

    void citationsAndTheirBibliography_data()
    {
        QTest::addColumn<bool>("word");
        QTest::newRow("Word") << true;
        QTest::newRow("Writer") << false;
    }

    void citationsAndTheirBibliography()
    {
        QFETCH(bool, word);
        newDocument(QStringLiteral("See "));
        ScriptedServices services;
        OfficeLink office = link();
        // Four citations of three records: the repeated one gets no second bookmark.
        for (const QString& key : {QStringLiteral("M\u00fcller2001"), QStringLiteral("Knuth:1984.a"), LongKey,
                                   QStringLiteral("M\u00fcller2001")})
            cite(office, key, word);
        QCOMPARE(said_, QList<Notice>());
        QCOMPARE(status_.value(0), QStringLiteral("4 Datens\u00e4tze"));
        const DocumentState cited = activeDocument();
        QCOMPARE(cited.text,
                 QStringLiteral(
                     "See M\u00fcller, Hans (2001)Knuth, Donald (1984)Lovelace, Ada (1843)M\u00fcller, Hans (2001)\n"));
        QStringList names{BookmarkName(QStringLiteral("Knuth:1984.a")), BookmarkName(QStringLiteral("M\u00fcller2001")),
                          BookmarkName(LongKey)};
        names.sort();
        QCOMPARE(cited.bookmarks, names);

        // The bibliography lists each record once, sorted by the table's order, and reports one
        // warning. The status texts are compared from the fifth on.
        const QList<Notice> notices = word ? office.WordBibliography(table_, style_, 3, true)
                                           : office.OpenOfficeBibliography(table_, style_, 3, true);
        QCOMPARE(notices, warnings({CatalogText(46)}));
        QCOMPARE(services.messages(), QStringList());
        QCOMPARE(status_.mid(4), (QStringList{CatalogText(45), QStringLiteral("4 %1").arg(CatalogText(7))}));
        const DocumentState written = activeDocument();
        const QString entries = QStringLiteral("Knuth, Donald: The TeXbook, 1984\n\n"
                                               "Lovelace, Ada: Notes, 1843\n\n"
                                               "M\u00fcller, Hans: Notizen, 2001\n\n");
        // The bibliography follows the cited text after two line breaks, with heading 44 and three
        // line breaks.
        QVERIFY2(written.text.startsWith(cited.text.chopped(1) + QStringLiteral("\n\n%1\n\n\n").arg(CatalogText(44))),
                 qPrintable(written.text));
        QVERIFY2(written.text.contains(entries), qPrintable(written.text));
        // Only the Word path puts the bibliography in a table, and the year run's last compared
        // flag differs between the two paths.
        QCOMPARE(written.tables, word ? 1 : 0);
        QVERIFY(written.runs.contains(StyledRun{QStringLiteral("Knuth, Donald: "), true}));
        QVERIFY(written.runs.contains(StyledRun{QStringLiteral("Notes"), false, true}));
        QVERIFY(written.runs.contains(StyledRun{QStringLiteral(", 1843"), false, false, false, word}));
    }

    void failures_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("officeThere");
        QTest::addColumn<QStringList>("messages");
        const QString ooMissing = QStringLiteral("Could not connect to OpenOffice. Check your installation.");
        QTest::newRow("cite into Word, no office") << "word" << false << QStringList{CatalogText(18), CatalogText(17)};
        QTest::newRow("cite into Writer, no office") << "writer" << false << QStringList{ooMissing, CatalogText(17)};
        QTest::newRow("Word bibliography, no office") << "word bibliography" << false << QStringList{CatalogText(18)};
        QTest::newRow("Writer bibliography, no office") << "writer bibliography" << false << QStringList{ooMissing};
        QTest::newRow("Word bibliography, no bookmarks")
            << "word bibliography" << true << QStringList{CatalogText(128)};
        QTest::newRow("Writer bibliography, no bookmarks")
            << "writer bibliography" << true << QStringList{CatalogText(128)};
    }

    void failures()
    {
        QFETCH(QString, command);
        QFETCH(bool, officeThere);
        QFETCH(QStringList, messages);
        newDocument(QStringLiteral("Text"));
        // Port 1 makes the connection fail. The settings are restored before the document is read
        // back through the real office.
        if (!officeThere) {
            RunInOffice([] { DisconnectOffice(); });
            SettingsFile().writeInteger(QStringLiteral("Office"), QStringLiteral("Port"), 1); // nobody listens there
        }
        ScriptedServices services;
        OfficeLink office = link();
        const bool word = command.startsWith(u"word");
        if (command.endsWith(u"bibliography"))
            said_ = word ? office.WordBibliography(table_, style_, 3, true)
                         : office.OpenOfficeBibliography(table_, style_, 3, true);
        else
            cite(office, QStringLiteral("Uncited"), word);
        QCOMPARE(said_, warnings(messages));
        // Failures come back as notices; no dialog is shown.
        QCOMPARE(services.messages(), QStringList());
        office_->writeSettings();
        QCOMPARE(activeDocument().text, QStringLiteral("Text\n")); // nothing written
    }

    // Without an open document the user chooses: cancel, a new document, or one to open.
    void noDocumentOpen_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("fileChosen");
        QTest::addColumn<QString>("text");
        QTest::newRow("cancel") << int(Answer::Cancel) << false << QString();
        QTest::newRow("new document") << int(Answer::No) << false << QStringLiteral("Nobody,  (2000)\n");
        QTest::newRow("open a document") << int(Answer::Yes) << true << QStringLiteral("Opened Nobody,  (2000)\n");
        QTest::newRow("open dialog cancelled") << int(Answer::Yes) << false << QString();
    }

    // opened.odt is saved and closed first, so no document is active when citing. The scripted
    // answer decides the outcome. Cancel, or a cancelled file choice, writes nothing and gives
    // warning 17. No cites into a new document, and Yes with a file cites after "Opened ". The two
    // spaces come from the empty title.
    void noDocumentOpen()
    {
        QFETCH(int, answer);
        QFETCH(bool, fileChosen);
        QFETCH(QString, text);
        const QString path = home_.filePath(QStringLiteral("opened.odt"));
        QCOMPARE(RunInOffice([&path] {
                     ConnectOffice(ReadOfficeAddress(), OfficeStart::Headless);
                     WriterDocument document = NewWriterDocument(OfficeStart::Headless);
                     document.typeText(QStringLiteral("Opened "));
                     document.saveAs(path);
                     document.close();
                 }),
                 QString());
        ScriptedServices services;
        services.answers = {Answer(answer)};
        if (fileChosen)
            services.files = {path};
        OfficeLink office = link(AskForDocument);
        cite(office, QStringLiteral("Uncited"), true);
        QCOMPARE(services.messages(), QStringList{CatalogText(129) + u'\n' + CatalogText(130)});
        QCOMPARE(said_, text.isEmpty() ? warnings({CatalogText(17)}) : QList<Notice>());
        QCOMPARE(activeDocument().text, text);
    }
    static int openDocuments()
    {
        // Stays -1 if the office call never runs its function.
        int count = -1;
        RunInOffice([&count] {
            ConnectOffice(ReadOfficeAddress(), OfficeStart::Headless);
            count = WriterDocumentCount();
        });
        return count;
    }

    // The list's table reaches a Word file that the office reads back cell by cell; the document it was written in is
    // closed, and nothing but the file is left in the folder.
    void tableToWord_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("docx") << "table.docx";
        QTest::newRow("doc") << "table.doc";
    }

    // Quotes, markup characters and CJK text must survive the round trip. Read back, the text is
    // each cell followed by a line break, plus one final break. No document may stay open, and no
    // file but the written one may stay in the folder.
    void tableToWord()
    {
        QFETCH(QString, name);
        QTemporaryDir folder;
        const QString path = folder.filePath(name);
        const QList<QStringList> rows{{QStringLiteral("Key"), QStringLiteral("Author"), QStringLiteral("Title")},
                                      {QStringLiteral("M\u00fcller2001"), QStringLiteral("Hans M\u00fcller"),
                                       QStringLiteral("Notizen; \"zitiert\" & <markiert> \u65e5\u672c")},
                                      {QStringLiteral("Knuth"), QString(), QStringLiteral("The TeXbook")}};
        ScriptedServices services;
        OfficeLink office = link();
        QCOMPARE(office.TableToWord(rows, path), QString());
        QCOMPARE(openDocuments(), 0);
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{name});
        QString text;
        int tables = 0;
        QCOMPARE(RunInOffice([&] {
                     WriterDocument loaded = LoadWriterDocument(path, OfficeStart::Headless);
                     for (const StyledRun& run : loaded.runs())
                         text += run.text;
                     tables = loaded.tableCount();
                     loaded.close();
                 }),
                 QString());
        QCOMPARE(tables, 1);
        QString cells;
        for (const QStringList& row : rows)
            for (const QString& cell : row)
                cells += cell + u'\n';
        QCOMPARE(text, cells + u'\n');
        QCOMPARE(services.messages(), QStringList());
    }

    // A failure leaves the file under the name as it was, or none, and no document open in the office.
    void tableToWordFailures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("officeThere");
        QTest::newRow("no office") << "table.docx" << false;
        QTest::newRow("a format the office does not write") << "table.txt" << true;
        QTest::newRow("missing folder") << "missing/table.doc" << true;
    }

    void tableToWordFailures()
    {
        QFETCH(QString, name);
        QFETCH(bool, officeThere);
        QTemporaryDir folder;
        const QString path = folder.filePath(name);
        QFile before(path);
        // existed is false when the folder is missing, since then the file cannot be created.
        const bool existed = before.open(QIODevice::WriteOnly) && before.write("before") == 6;
        before.close();
        if (!officeThere) {
            RunInOffice([] { DisconnectOffice(); });
            SettingsFile().writeInteger(QStringLiteral("Office"), QStringLiteral("Port"), 1); // nobody listens there
        }
        OfficeLink office = link();
        // A failure returns a non-empty message. The file keeps its "before" content, or stays
        // absent, with nothing else left in the folder.
        QVERIFY(!office.TableToWord({{QStringLiteral("Key")}, {QStringLiteral("Knuth")}}, path).isEmpty());
        office_->writeSettings();
        QCOMPARE(openDocuments(), 0);
        QFile after(path);
        QCOMPARE(after.open(QIODevice::ReadOnly) ? after.readAll() : QByteArray("none"),
                 existed ? QByteArray("before") : QByteArray("none"));
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 existed ? QStringList{name} : QStringList());
    }
};

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(OfficeLinkTest)
#include "tst_officelink.moc"
