// Tests of the main window's RIS, CSL JSON and DOI commands with scripted dialogs: append, summary, refusal, export.
#include "app/MainWindow.h"
#include "lookup/LocalHttpServer.h"
#include "platform/IniFile.h"
#include "platform/ScriptedDialogs.h"
#include "platform/Settings.h"
#include "store/Catalog.h"
#include "store/DataModule.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Drives the main window's RIS and CSL JSON import and export actions, and its command for new
// records from typed identifiers. ScriptedServices supplies files, answers and typed text, and
// records every call. init builds the window in a fresh temporary home and adds one record keyed
// "kept", so a count of 2 after an import shows that the file's record was appended. formats_data
// feeds both format tests with the actions' middle name, the extension, a good file and a bad one.
// newFromIdentifiers points the resolver settings at a LocalHttpServer, so lookups reach fixture
// replies instead of the network.
class MainWindowForeignTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> home_;
    std::unique_ptr<ScriptedServices> scripted_;
    std::unique_ptr<MainWindow> form_;

    // Takes the full object name, since the format tests build it as "import%1Action" or
    // "export%1Action".
    QAction* action(const QString& name) { return form_->findChild<QAction*>(name); }
    Table& main() { return TheDataModule->table; }
    // Writes the bytes into a file in the temporary home and returns its full path for the open
    // dialog.
    QString write(const QString& name, const QByteArray& bytes)
    {
        QFile file(home_->filePath(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return file.fileName();
    }

private slots:
    void init()
    {
        home_ = std::make_unique<QTemporaryDir>();
        qputenv("QUORVEL_HOME", home_->path().toUtf8());
        ReopenSettingsFile();
        scripted_ = std::make_unique<ScriptedServices>();
        TheDataModule = new DataModule;
        LanguageOffset = 1000;
        SettingsFile().writeBool(QStringLiteral("Default"), QStringLiteral("SplashScreen"), false);
        form_ = std::make_unique<MainWindow>();
        QCoreApplication::processEvents();
        main().append();
        main().setText(Field::Kuerzel, QStringLiteral("kept"));
        main().post();
    }
    void cleanup()
    {
        form_.reset();
        delete TheDataModule;
        TheDataModule = nullptr;
        scripted_.reset();
        home_.reset();
    }

    void formats_data()
    {
        // "Ris" or "CslJson", which makes names such as importRisAction and exportCslJsonAction.
        QTest::addColumn<QString>("format"); // the actions' middle name
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QByteArray>("good");
        QTest::addColumn<QByteArray>("bad");
        QTest::newRow("RIS") << "Ris"
                             << "ris" << QByteArray("TY  - BOOK\nID  - new\nER  - \n")
                             << QByteArray("TY  - BOOK\nER  - \nAU  - Lost\n");
        QTest::newRow("CSL JSON") << "CslJson"
                                  << "json" << QByteArray("[{\"id\": \"new\", \"type\": \"book\"}]")
                                  << QByteArray("[{\"id\": ");
    }

    // The file's records join the table's and the summary says how many; a file that cannot be read is a warning
    // and adds nothing.
    void importAppendsOrWarns_data() { formats_data(); }
    void importAppendsOrWarns()
    {
        QFETCH(QString, format);
        QFETCH(QByteArray, good);
        QFETCH(QByteArray, bad);
        QAction* import = action(QStringLiteral("import%1Action").arg(format));
        QVERIFY(import);
        // The bad file is imported first, so the table still holds only "kept" when the warning is
        // checked.
        scripted_->files.push_back(write(QStringLiteral("bad"), bad));
        import->trigger();
        QCOMPARE(main().recordCount(), 1);
        // The warning's beep is the call just before the final message.
        QCOMPARE(scripted_->calls[scripted_->calls.size() - 2].detail, QStringLiteral("warning"));

        scripted_->files.push_back(write(QStringLiteral("good"), good));
        import->trigger();
        QCOMPARE(main().recordCount(), 2);
        QVERIFY(main().locate(Field::Kuerzel, QStringLiteral("kept")));
        QVERIFY(main().locate(Field::Kuerzel, QStringLiteral("new")));
        // The summary starts with catalog text 4 and the count of appended records, 1.
        QVERIFY2(scripted_->messages().last().startsWith(CatalogText(4) + QStringLiteral(" 1 ")),
                 qPrintable(scripted_->messages().last()));
    }

    void exportAppendsTheExtension_data() { formats_data(); }
    void exportAppendsTheExtension()
    {
        QFETCH(QString, format);
        QFETCH(QString, extension);
        // Queued without an extension. The export appends the row's extension, "ris" or "json".
        scripted_->files.push_back(home_->filePath(QStringLiteral("table")));
        action(QStringLiteral("export%1Action").arg(format))->trigger();
        QFile written(home_->filePath(QStringLiteral("table.") + extension));
        QVERIFY(written.open(QIODevice::ReadOnly));
        // The written file contains the record that init added.
        QVERIFY(written.readAll().contains("kept"));
        QVERIFY(scripted_->messages().isEmpty());
    }

    // The typed identifiers become records with their DOI field, or a warning says which one is wrong or missing
    // and nothing is added.
    void newFromIdentifiers()
    {
        // Replies 200 with a fixture for exactly one DOI path and one arXiv query, and 404 for
        // every other target.
        LocalHttpServer server([&](const QString& target) {
            if (target == u"/doi/10.1234/jes.2019.0042")
                return HttpReply{200, server.fixture("doi-article.json")};
            if (target == u"/arxiv?id_list=2101.00001")
                return HttpReply{200, server.fixture("arxiv-new.xml")};
            return HttpReply{404, "not found"};
        });
        // The DOI resolver and arXiv base addresses are stored in the settings before the command
        // runs, so its lookups reach this server.
        SettingsFile().writeString(QStringLiteral("Lookup"), QStringLiteral("DoiResolver"), server.base() + "/doi");
        SettingsFile().writeString(QStringLiteral("Lookup"), QStringLiteral("Arxiv"), server.base() + "/arxiv");
        QAction* command = action(QStringLiteral("newFromIdentifierAction"));
        QCOMPARE(command->text(), CatalogText(669));

        // "hep-th/99" is rejected with catalog text 878 naming that identifier, and nothing is
        // added.
        scripted_->inputs.push_back(QStringLiteral("10.1234/jes.2019.0042 hep-th/99"));
        command->trigger();
        QCOMPARE(scripted_->messages(), QStringList{CatalogText(878).arg("hep-th/99")});
        // Identifiers may also be separated by line breaks. The second identifier gets a 404,
        // reported as "10.9999/gone: not found.", and again nothing is added.
        scripted_->inputs.push_back(QStringLiteral("10.1234/jes.2019.0042\n10.9999/gone"));
        command->trigger();
        QCOMPARE(scripted_->messages().last(), QStringLiteral("10.9999/gone: not found."));
        // Only two requests reach the server across both failed attempts, and the table still
        // holds just "kept".
        QCOMPARE(server.requests.size(), 2);
        QCOMPARE(main().recordCount(), 1);

        scripted_->inputs.push_back(QStringLiteral(" https://doi.org/10.1234/jes.2019.0042  arXiv:2101.00001 "));
        command->trigger();
        QCOMPARE(main().recordCount(), 3);
        QCOMPARE(main().text(Field::Kuerzel), QStringLiteral("Lovelace2019")); // the first new record is current
        QCOMPARE(main().text(QStringLiteral("doi")), QStringLiteral("10.1234/jes.2019.0042"));
        QVERIFY(main().locate(Field::Kuerzel, QStringLiteral("Noether2020")));
        // After locate, the current record is the arXiv paper. Its doi is the DataCite form,
        // 10.48550/arXiv. followed by the arXiv number.
        QCOMPARE(main().text(QStringLiteral("doi")), QStringLiteral("10.48550/arXiv.2101.00001"));
        // doi is registered as the first optional field, OptFeld0, in the settings.
        QCOMPARE(SettingsFile().readString(QStringLiteral("OptFelder"), QStringLiteral("OptFeld0"), {}),
                 QStringLiteral("doi"));
        QVERIFY(scripted_->messages().last().startsWith(CatalogText(4) + QStringLiteral(" 2 ")));
    }
};

QTEST_MAIN(MainWindowForeignTest)
#include "tst_mainwindowforeign.moc"
