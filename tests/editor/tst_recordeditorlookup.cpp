// Tests of the record editor's lookups against a local catalogue server: questions, number checks, messages,
// the main window in front during the lookup, a responsive window, the browser for ISSNs, and cover pictures.
#include "lookup/LocalHttpServer.h"

#include "app/MainWindow.h"
#include "dbctrls/DbEdit.h"
#include "editor/RecordEditor.h"
#include "lookup/CatalogueClient.h"
#include "lookup/Covers.h"
#include "platform/FileReplace.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/ProcessValues.h"
#include "platform/ScriptedDialogs.h"
#include "platform/Settings.h"
#include "store/Catalog.h"
#include "store/DataModule.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolBox>
#include <QToolButton>

namespace {
// Builds a small solid-colour JPEG in memory on each call; the server answers every cover request
// with it, and coverFromDisk writes it to disk as the one file that is a real picture.
QByteArray Jpeg()
{
    QImage image(30, 40, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    QByteArray bytes;
    // The buffer writes into bytes, so once save has run, bytes holds the whole encoded file.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}
} // namespace

// Opens the record editor through the main window against LocalHttpServer, with ScriptedServices
// recording messages and handing out prepared answers, files and inputs. The server, fixture,
// delay and hook are members that every request reads; init rebuilds everything else for each test
// function.
class RecordEditorLookupTest : public QObject {
    Q_OBJECT

    QTemporaryDir home;
    // Created once in initTestCase and kept for the whole run; init writes its base() address into
    // the lookup settings before each test.
    std::unique_ptr<LocalHttpServer> server;
    // This and the next two are rebuilt in init; cleanup releases shell before module and clears
    // the global TheDataModule once module is gone.
    std::unique_ptr<ScriptedServices> scripted;
    std::unique_ptr<DataModule> module;
    std::unique_ptr<MainWindow> shell;
    // Points into TheDataModule, so it is only valid between init and cleanup.
    Table* table = nullptr;
    QString fixture; // what the catalogue answers with
    // Used as the reply's delay; the tests set 400 and 5000 and check them against millisecond
    // clocks.
    int answerDelay = 0;
    // Called first in the request handler, before the reply is chosen, so a test can look at or
    // act on the windows while a lookup is waiting.
    std::function<void()> whileAnswering;

    void setLookup(const QString& key, const QString& value)
    {
        // Each key goes into the Lookup section of the settings file that init has just recreated.
        SettingsFile().writeString(QStringLiteral("Lookup"), key, value);
    }

    // The record Ames2001, an article when it has an ISSN and a book otherwise, with the number typed into the
    // field; what happened at start-up is forgotten.
    void typeNumber(const QString& field, const QString& number)
    {
        // Emptying first leaves this as the only record, which the "1 " record count check relies
        // on.
        table->emptyTable();
        table->append();
        table->setText(Field::Kuerzel, QStringLiteral("Ames2001"));
        table->setText(Field::Typ, field == u"ISSN" ? QStringLiteral("article") : QStringLiteral("book"));
        table->setText(Field::Titel, QStringLiteral("Typed title"));
        // The field is named by the same string the editor uses for its controls; coverFromDisk
        // passes Notiz with an empty value, so no number is set.
        table->setText(field, number);
        // Posting and going to the first record makes this the record the editor opens on;
        // clearing calls afterwards leaves messages() with only what the test itself causes.
        table->post();
        table->first();
        scripted->calls.clear();
    }

    // Runs the action inside the editor opened modally by the main window's command; the editor then closes.
    void inEditor(const std::function<void(RecordEditor&)>& action)
    {
        // Queued with a zero delay so the action runs inside the modal loop of openRecordEditor,
        // which does not return until the editor closes.
        QTimer::singleShot(0, this, [&] {
            auto* editor = qobject_cast<RecordEditor*>(QApplication::activeModalWidget());
            QVERIFY(editor);
            // Replaces the client's pause with one that returns at once, so no pause the client
            // makes costs the tests any time.
            editor->catalogueClient().setPause([](int) {});
            action(*editor);
            QCOMPARE(QApplication::activeModalWidget(), editor); // the lookup did not end the editor's run
            QVERIFY(editor->isVisible());
            // Closing ends the modal run, so the openRecordEditor call below returns and the test
            // goes on.
            editor->close();
        });
        shell->openRecordEditor();
    }

private slots:
    void initTestCase()
    {
        // Without a proxy variable, requests reach the local server directly.
        qunsetenv("http_proxy");
        // QUORVEL_HOME is the temporary directory, which init also uses as DataFolder.
        qputenv("QUORVEL_HOME", home.path().toUtf8());
        // The fixture member is read at request time, so tests pick the answer by assigning it.
        // Paths under /covers/ always get the JPEG, whatever the fixture is.
        server = std::make_unique<LocalHttpServer>([this](const QString& target) {
            if (whileAnswering)
                whileAnswering();
            if (target.startsWith(u"/covers/"))
                return HttpReply{200, Jpeg()};
            return HttpReply{200, server->fixture(fixture), answerDelay};
        });
    }

    void init()
    {
        // Deleting and reopening the settings file leaves only the keys written below, so no
        // setting carries over from one test to the next.
        QFile::remove(SettingsFilePath());
        ReopenSettingsFile();
        // Shop is listed before NationalLibrary, which is why the status seen during a lookup
        // names Shop at attempt 1.
        setLookup(QStringLiteral("Providers"), QStringLiteral("Shop,NationalLibrary"));
        setLookup(QStringLiteral("Shop"), server->base() + QStringLiteral("/aws_EAN_generate.php"));
        setLookup(QStringLiteral("NationalLibrary"), server->base() + QStringLiteral("/sru/dnb"));
        // Keeps the intro from showing when the main window is built.
        SettingsFile().writeBool(QStringLiteral("Intro"), QStringLiteral("Show"), false);
        // 1000 is the offset of the English row in the language test; with it, message 24 of the
        // data columns is CatalogEntry(1024).
        LanguageOffset = 1000;
        PendingRecordNumber = 0;
        scripted = std::make_unique<ScriptedServices>();
        module = std::make_unique<DataModule>();
        // The global is set before MainWindow is constructed.
        TheDataModule = module.get();
        shell = std::make_unique<MainWindow>();
        table = &TheDataModule->table;
        // The trailing slash lets CoverFilePath and the covers folder be built by appending.
        DataFolder = home.path() + QLatin1Char('/');
        // Removes covers saved by earlier tests, so the existence checks only see files this test
        // wrote.
        QDir(DataFolder + QStringLiteral("covers")).removeRecursively();
        server->requests.clear();
        answerDelay = 0;
        whileAnswering = nullptr;
    }

    void cleanup()
    {
        shell.reset();
        module.reset();
        TheDataModule = nullptr;
        scripted.reset();
    }

    // requests counts the server hits, messages is the exact list the scripted dialogs showed,
    // titel is the expected title afterwards, and opened is the first document opened, or empty
    // when none was.
    void lookupsAskCheckAndReport_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byEnter");
        QTest::addColumn<bool>("confirmed"); // the setting ConfirmAmazon
        QTest::addColumn<int>("answer");     // to message 24 when it is asked
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("titel");
        QTest::addColumn<QString>("opened");
        // Rows with confirmed false expect this question first; with ConfirmAmazon true it is
        // never shown, and mistyped numbers never reach it.
        const QString question = CatalogEntry(1024);
        const QString title = QStringLiteral("Typed title");
        QTest::newRow("EAN found by the shop")
            << "EAN"
            << "978-0-306-40615-7" << false << false << int(Answer::Yes) << "item-three-authors.xml" << 2
            << QStringList{question} << "Notes on the Engine & its Uses"
            << "";
        // Return in the EAN edit starts the same lookup as the button; both this row and the
        // button row make 2 requests.
        QTest::newRow("Enter in the EAN edit, download confirmed")
            << "EAN"
            << "9780306406157" << true << true << int(Answer::Yes) << "item-three-authors.xml" << 2 << QStringList{}
            << "Notes on the Engine & its Uses"
            << "";
        // Answering No stops the lookup before any request, and the typed title stays.
        QTest::newRow("EAN lookup declined") << "EAN"
                                             << "9780306406157" << false << false << int(Answer::No)
                                             << "item-three-authors.xml" << 0 << QStringList{question} << title << "";
        // Only the last digit differs from the good EAN ending in 7, so the check digit fails,
        // there is no question and no request.
        QTest::newRow("EAN mistyped") << "EAN"
                                      << "9780306406158" << false << false << int(Answer::Yes) << "" << 0
                                      << QStringList{CatalogEntry(1022)} << title << "";
        // The report is CatalogEntry(1034) followed by one line per provider; the error fixture
        // gives six requests in all.
        QTest::newRow("EAN nobody knows")
            << "EAN"
            << "9780306406157" << false << true << int(Answer::Yes) << "item-error.xml" << 6
            << QStringList{CatalogEntry(1034)
                           + "\n\nShop: knows no such number.\n"
                             "NationalLibrary: sent an answer that was refused as unreadable or unsafe."}
            << title << "";
        // A ten-digit ISBN with hyphens and an X check digit passes and fills the title with one
        // request.
        QTest::newRow("ISBN with X found") << "ISBN"
                                           << "0-8044-2957-X" << true << true << int(Answer::Yes) << "dnb-book.xml" << 1
                                           << QStringList{} << "Grundlagen der Katalogisierung"
                                           << "";
        QTest::newRow("ISBN nobody knows")
            << "ISBN"
            << "0306406152" << false << true << int(Answer::Yes) << "dnb-none.xml" << 1
            << QStringList{CatalogEntry(1034) + "\n\nNationalLibrary: knows no such number."} << title << "";
        // Last digit 3 instead of the valid 2 fails the check, so nothing is sent.
        QTest::newRow("ISBN mistyped") << "ISBN"
                                       << "0306406153" << false << false << int(Answer::Yes) << "" << 0
                                       << QStringList{CatalogEntry(1026)} << title << "";
        QTest::newRow("ISSN filled by the national library")
            << "ISSN"
            << "0317-8471" << true << true << int(Answer::Yes) << "dnb-journal.xml" << 1 << QStringList{}
            << QStringLiteral("Zeitschrift für Erschließung") << "";
        // When the national library knows nothing of the ISSN, no message is shown; instead a
        // catalogue search is opened with the ISSN's digits, without its hyphen.
        QTest::newRow("ISSN opens the catalogue search")
            << "ISSN"
            << "0317-8471" << false << true << int(Answer::Yes) << "dnb-none.xml" << 1 << QStringList{} << title
            << "https://portal.dnb.de/opac.htm?method=simpleSearch&query=03178471";
        // 8472 instead of 8471 fails the ISSN check, giving CatalogEntry(1033) and no request.
        QTest::newRow("ISSN mistyped") << "ISSN"
                                       << "0317-8472" << false << true << int(Answer::Yes) << "" << 0
                                       << QStringList{CatalogEntry(1033)} << title << "";
    }

    void lookupsAskCheckAndReport()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(bool, byEnter);
        QFETCH(bool, confirmed);
        QFETCH(int, answer);
        QFETCH(QString, fixture);
        QFETCH(int, requests);
        QFETCH(QStringList, messages);
        QFETCH(QString, titel);
        QFETCH(QString, opened);
        // The fetched local shadows the member, so the member is set through this.
        this->fixture = fixture;
        SettingsFile().writeBool(QStringLiteral("Default"), QStringLiteral("ConfirmAmazon"), confirmed);
        // Queued whatever the row; it is only used when the question is actually asked.
        scripted->answers.push_back(Answer(answer));
        typeNumber(field, typed);
        inEditor([&](RecordEditor& editor) {
            // Controls are found by name, Edit or Bt followed by the field, so the same test body
            // covers EAN, ISBN and ISSN.
            auto* edit = editor.findChild<DbEdit*>(QStringLiteral("Edit") + field);
            auto* button = editor.findChild<QToolButton*>(QStringLiteral("Bt") + field);
            QVERIFY(button->isEnabled());
            if (byEnter)
                QTest::keyClick(edit, Qt::Key_Return);
            else
                button->click();
        });
        QCOMPARE(server->requests.size(), requests);
        QCOMPARE(scripted->messages(), messages);
        QCOMPARE(table->text(Field::Titel), titel);
        // value(0) is empty when nothing was opened, which matches the rows with an empty
        // expectation.
        QCOMPARE(scripted->openedDocuments().value(0), opened);
    }

    void mistypedNumbersAreToldInTheInterfaceLanguage_data()
    {
        QTest::addColumn<int>("languageOffset");
        QTest::newRow("German") << 0;
        QTest::newRow("English") << 1000;
        QTest::newRow("French") << 2000;
        QTest::newRow("Spanish") << 3000;
    }

    void mistypedNumbersAreToldInTheInterfaceLanguage()
    {
        QFETCH(int, languageOffset);
        // Set before the editor opens, so every message it shows uses this offset.
        LanguageOffset = languageOffset;
        const QString eanText = CatalogEntry(22 + languageOffset);
        const QString isbnText = CatalogEntry(26 + languageOffset);
        QVERIFY(!eanText.isEmpty());
        // For every language but German the text must differ from entry 22, showing the offset
        // picks another text.
        QVERIFY(languageOffset == 0 || eanText != CatalogEntry(22));
        // The ISBN message must mention both accepted lengths, 10 and 13.
        QVERIFY2(isbnText.contains(u"10") && isbnText.contains(u"13"), qPrintable(isbnText)); // both lengths
        typeNumber(QStringLiteral("EAN"), QStringLiteral("9780306406158"));
        inEditor([&](RecordEditor& editor) { editor.eanLookupButton->click(); });
        // init removed ConfirmAmazon, yet only the check message appears: the number is checked
        // before the question.
        QCOMPARE(scripted->messages(), QStringList{eanText}); // asked nothing before
        // A 13-digit number with a bad check digit in the ISBN field gets the ISBN text, not the
        // EAN one.
        typeNumber(QStringLiteral("ISBN"), QStringLiteral("978-0-306-40615-8"));
        inEditor([&](RecordEditor& editor) { editor.isbnLookupButton->click(); });
        QCOMPARE(scripted->messages(), QStringList{isbnText});
        QVERIFY(server->requests.isEmpty());
    }

    void theMainWindowShowsTheLookupAndStaysResponsive()
    {
        fixture = QStringLiteral("item-three-authors.xml");
        answerDelay = 400;
        SettingsFile().writeBool(QStringLiteral("Default"), QStringLiteral("ConfirmAmazon"), true);
        typeNumber(QStringLiteral("EAN"), QStringLiteral("9780306406157"));
        bool shellShown = false;
        bool editorHidden = false;
        QString status;
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, this, [&] { ++ticks; });
        inEditor([&](RecordEditor& editor) {
            // Runs for each request, so the values kept are from the last one, the cover request.
            whileAnswering = [&] { // the last request is the cover's, after the item has arrived
                shellShown = shell->isVisible();
                editorHidden = !editor.isVisible();
                status = shell->statusBar()->currentMessage();
            };
            // The click only returns after the lookup ends, so ticks grow only if events are
            // handled meanwhile; a 400 ms delay at 20 ms a tick allows about 20, and 15 are
            // required.
            ticker.start(20);
            editor.eanLookupButton->click();
            ticker.stop();
            // Once the lookup is over the main window is hidden again and the editor is back.
            QVERIFY(!shell->isVisible());
            QCOMPARE(editor.coverLabel->text(), QString()); // the cover arrived
            QVERIFY(!editor.coverImage->pixmap().isNull());
            QCOMPARE(editor.pages->currentIndex(), 0);
            QCOMPARE(editor.abstractEdit->toPlainText(), QStringLiteral("A classic of computing.")); // shown at once
            QVERIFY(editor.windowTitle().endsWith(u"Ada Lovelace and Charles Babbage and Mary Somerville"));
        });
        QVERIFY(shellShown);
        QVERIFY(editorHidden);
        // Even at the cover request the status still names Shop at attempt 1.
        QCOMPARE(status, QStringLiteral("Asking Shop (attempt 1)..."));
        QVERIFY2(ticks >= 15, qPrintable(QString::number(ticks))); // the window kept handling events
        // After the lookup the progress bar is reset, the status is cleared and the record count
        // label reads "1 " plus CatalogText(7).
        QCOMPARE(shell->progressBar()->value(), 0);
        QCOMPARE(shell->statusBar()->currentMessage(), QString());
        QCOMPARE(shell->findChild<QLabel*>(QStringLiteral("RecordCount"))->text(),
                 QStringLiteral("1 ") + CatalogText(7));
        // The downloaded cover is saved under the EAN's digits.
        QVERIFY(QFile::exists(CoverFilePath(DataFolder, QStringLiteral("9780306406157"))));
    }

    void aLookupCanBeCancelled()
    {
        fixture = QStringLiteral("item-three-authors.xml");
        // The 5000 ms delay is longer than the 3000 ms allowed below, so the test only passes if
        // the cancel ends the wait before any reply.
        answerDelay = 5000;
        SettingsFile().writeBool(QStringLiteral("Default"), QStringLiteral("ConfirmAmazon"), true);
        typeNumber(QStringLiteral("EAN"), QStringLiteral("9780306406157"));
        QString status;
        whileAnswering = [&] {
            status = shell->statusBar()->currentMessage();
            // Queued so the click is handled by the event loop that waits for the reply, not
            // inside the request handler.
            QTimer::singleShot(0, this, [&] {
                auto* cancel = shell->statusBar()->findChild<QPushButton*>(QStringLiteral("CancelLookup"));
                QVERIFY(cancel);
                QCOMPARE(cancel->text(), CatalogText(597));
                cancel->click();
            });
        };
        QElapsedTimer clock;
        inEditor([&](RecordEditor& editor) {
            clock.start();
            editor.eanLookupButton->click();
            QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
        });
        QCOMPARE(status, QStringLiteral("Asking Shop (attempt 1)..."));
        // One request and no message: after the cancel there is neither another attempt nor the
        // second provider.
        QCOMPARE(server->requests.size(), 1);
        QCOMPARE(scripted->messages(), QStringList{});
        QCOMPARE(table->text(Field::Titel), QStringLiteral("Typed title"));
        // The cancel button is removed from the status bar once the lookup ends.
        QVERIFY(!shell->statusBar()->findChild<QPushButton*>(QStringLiteral("CancelLookup")));
    }

    void enterInTheIsbnEditLooksUpAfterASearch()
    {
        // Three books with the same ISBN give the search something to move between.
        table->emptyTable();
        for (const QString& title : {QStringLiteral("Engine"), QStringLiteral("Loom"), QStringLiteral("Notes")}) {
            table->append();
            table->setText(Field::Kuerzel, title + QStringLiteral("1843"));
            table->setText(Field::Typ, QStringLiteral("book"));
            table->setText(Field::Titel, title);
            table->setText(Field::ISBN, QStringLiteral("0306406152"));
            table->post();
        }
        table->first();
        scripted->calls.clear();
        SettingsFile().writeBool(QStringLiteral("Default"), QStringLiteral("ConfirmAmazon"), true);
        fixture = QStringLiteral("dnb-none.xml");
        constexpr int Rounds = 8;
        inEditor([&](RecordEditor& editor) {
            // Keys sent to the window handle reach the focused widget, so the editor must be the
            // active window first.
            QVERIFY(QTest::qWaitForWindowActive(&editor));
            for (int round = 0; round < Rounds; ++round) {
                const QString sought = round % 2 ? QStringLiteral("Notes") : QStringLiteral("Loom");
                editor.searchEdit->setText(sought);
                QTest::mouseClick(editor.searchEdit, Qt::LeftButton);
                // Return goes to the focused search box and moves to the matching record, checked
                // by its title.
                QTest::keyClick(editor.windowHandle(), Qt::Key_Return);
                QCOMPARE(table->text(Field::Titel), sought); // the search box had its Enter
                // The search Return sends no request, so the count is still the number of rounds
                // done.
                QCOMPARE(server->requests.size(), round);
                QTest::mouseClick(editor.isbnEdit, Qt::LeftButton);
                QCOMPARE(QApplication::focusWidget(), editor.isbnEdit);
                // The same key with the ISBN edit focused must start a lookup; ConfirmAmazon true
                // means no question comes first.
                QTest::keyClick(editor.windowHandle(), Qt::Key_Return);
                QCOMPARE(server->requests.size(), round + 1); // the national library was asked
            }
        });
    }

    void coverFromDisk()
    {
        // One real JPEG and one text file that only has a .jpg name.
        QTemporaryDir pictures;
        const QString picture = pictures.filePath(QStringLiteral("scan.jpg"));
        const QString notAPicture = pictures.filePath(QStringLiteral("notes.jpg"));
        QFile out(picture);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(Jpeg());
        out.close();
        QFile text(notAPicture);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a picture");
        text.close();
        typeNumber(QStringLiteral("Notiz"), QString());
        // Each cover click takes the next file and the next number input in order; nullopt is a
        // cancelled prompt.
        scripted->files = {picture, notAPicture, picture};
        scripted->inputs = {QStringLiteral("978030640615"), QStringLiteral("978-0-306-40615-7"), std::nullopt};
        inEditor([&](RecordEditor& editor) {
            // With no EAN the label shows CatalogText(28), yet a placeholder pixmap is set.
            QCOMPARE(editor.coverLabel->text(), CatalogText(28)); // no EAN: the placeholder
            QVERIFY(!editor.coverImage->pixmap().isNull());
            const auto clickLabel = [&] { QTest::mouseClick(editor.coverLabel, Qt::LeftButton); };
            // A 12-digit number gets message 1022 and leaves the covers folder missing or empty.
            clickLabel(); // 12 digits
            QCOMPARE(scripted->messages(), QStringList{CatalogEntry(1022)});
            QVERIFY(!QDir(DataFolder + QStringLiteral("covers")).exists()
                    || QDir(DataFolder + QStringLiteral("covers")).isEmpty());
            // A valid number with an unreadable file stores neither a cover nor the EAN.
            clickLabel(); // a file that is no picture, with a good number
            QCOMPARE(editor.coverLabel->text(), CatalogText(28));
            QCOMPARE(table->text(Field::EAN), QString());
            clickLabel(); // the picture; the number asked for is cancelled
            QCOMPARE(editor.coverLabel->text(), CatalogText(28));
        });
        scripted->files = {picture, picture};
        scripted->inputs = {QStringLiteral("978-0-306-40615-7"), QStringLiteral("978-0-306-40615-7")};
        inEditor([&](RecordEditor& editor) {
            // The next file replacement fails, so saving the cover reports CatalogText(78) with
            // the target path and the EAN is not stored.
            FailNextFileReplacements(1); // a full disk: the user is told, and the number waits for a cover
            QTest::mouseClick(editor.coverLabel, Qt::LeftButton);
            // Set back to zero so the second click can save.
            FailNextFileReplacements(0);
            QCOMPARE(scripted->messages().value(1),
                     CatalogText(78) + u'\n' + CoverFilePath(DataFolder, QStringLiteral("9780306406157")));
            QCOMPARE(editor.coverLabel->text(), CatalogText(28));
            QCOMPARE(table->text(Field::EAN), QString());
            // The same picture and number again now save the cover and write the EAN into the
            // record.
            QTest::mouseClick(editor.coverLabel, Qt::LeftButton);
            QCOMPARE(editor.coverLabel->text(), QString());
            QCOMPARE(table->text(Field::EAN), QStringLiteral("9780306406157"));
        });
        QVERIFY(QFile::exists(CoverFilePath(DataFolder, QStringLiteral("9780306406157"))));
    }

    // The editor's command adds the DOI's record and shows it, its DOI in the optional field made for it.
    void newFromIdentifierShowsTheNewRecord()
    {
        fixture = QStringLiteral("doi-article.json");
        // The resolver address points at the local server; the request path is /doi/ followed by
        // the identifier without its doi: prefix.
        setLookup(QStringLiteral("DoiResolver"), server->base() + QStringLiteral("/doi"));
        typeNumber(QStringLiteral("ISBN"), QStringLiteral("0306406152"));
        scripted->inputs.push_back(QStringLiteral("doi:10.1234/jes.2019.0042"));
        inEditor([&](RecordEditor& editor) {
            editor.newFromIdentifierButton->click();
            // After the command, the new record is the current one.
            QCOMPARE(table->text(Field::Kuerzel), QStringLiteral("Lovelace2019"));
            // The DOI is shown in the first optional edit, NEdit0.
            auto* doi = editor.optionalPanel->findChild<DbEdit*>(QStringLiteral("NEdit0"));
            QVERIFY(doi);
            QCOMPARE(doi->text(), QStringLiteral("10.1234/jes.2019.0042"));
        });
        QCOMPARE(server->requests, QStringList{"/doi/10.1234/jes.2019.0042"});
        // The typed record and the new one.
        QCOMPARE(table->recordCount(), 2);
        QVERIFY(scripted->messages().isEmpty());
    }
};

// QTEST_MAIN creates the QApplication that the windows and modal editor need.
QTEST_MAIN(RecordEditorLookupTest)
#include "tst_recordeditorlookup.moc"
