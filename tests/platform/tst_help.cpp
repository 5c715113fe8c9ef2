// Tests of the help, home page and e-mail addresses: shipped pages per language, web addresses from the settings.
#include "platform/Help.h"
#include "platform/IniFile.h"
#include "platform/Settings.h"
#include "store/Catalog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

class HelpTest : public QObject {
    Q_OBJECT

    QTemporaryDir home;

private slots:
    // The variable is set before any test touches the settings, so every settings read and write
    // below goes to a scratch home folder and not to the user's own file.
    void initTestCase() { qputenv("QUORVEL_HOME", home.path().toUtf8()); }

    // Qt runs this before each test function and before each data row, so every case starts from a
    // missing settings file.
    void init()
    {
        QFile::remove(home.filePath(QStringLiteral("Quorvel/quorvel.ini")));
        // Reopening after the delete drops whatever the previous case wrote and left loaded, for
        // example the HelpHost set by the web-help rows, so noAddressesWithoutSettings really sees
        // no settings.
        ReopenSettingsFile();
    }

    // Each row pairs an offset with a language code; the test requires the pages to exist in the
    // sources for all four languages.
    void shippedHelpPagePerLanguage_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("language");
        QTest::newRow("German") << 0 << "de";
        QTest::newRow("English") << 1000 << "en";
        QTest::newRow("French") << 2000 << "fr";
        QTest::newRow("Spanish") << 3000 << "es";
    }
    void shippedHelpPagePerLanguage()
    {
        QFETCH(int, offset);
        QFETCH(QString, language);
        // No HelpHost is set here (init removed the file), so the address is expected to be the
        // local shipped page and not a web address.
        const QString page = HelpPageAddress(offset);
        QCOMPARE(page, HelpFolder() + u'/' + language + QStringLiteral("/index.html"));
        QFile file(page);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(page));
        const QString html = QString::fromUtf8(file.readAll());
        // The opened file must declare its own language, so a page copied into the wrong folder
        // fails the row.
        QVERIFY(html.contains(QStringLiteral("<html lang=\"%1\">").arg(language)));
        // The pages name the commands as the main window shows them in that language.
        for (int caption : {501, 502, 510, 511, 530})
            QVERIFY2(html.contains(CatalogEntry(caption + offset).remove(u'&')),
                     qPrintable(CatalogEntry(caption + offset)));
        // The page text must not contain the string ".example" anywhere.
        QVERIFY(!html.contains(QStringLiteral(".example")));
    }

    // An installed program reads the pages from share/quorvel/help beside its bin folder, and only there; a program of
    // the build tree (this test's own folder) reads the sources' copy.
    void helpFolderBesideTheProgram_data()
    {
        // For an empty column the data row stands for this test program's own folder, so the
        // lookup runs against the build tree.
        QTest::addColumn<QString>("program");       // below a scratch tree; empty: this test's folder
        QTest::addColumn<QString>("installedPage"); // written below the tree before the lookup; empty: none
        QTest::addColumn<QString>("expected");      // below the tree; "sources": the sources' copy; empty: none
        QTest::newRow("Debian package") << "usr/bin"
                                        << "usr/share/quorvel/help/en/index.html"
                                        << "usr/share/quorvel/help";
        QTest::newRow("local install") << "usr/local/bin"
                                       << "usr/local/share/quorvel/help/en/index.html"
                                       << "usr/local/share/quorvel/help";
        QTest::newRow("installed without the English page") << "usr/bin"
                                                            << "usr/share/quorvel/help/de/index.html"
                                                            << "";
        QTest::newRow("installed without pages") << "usr/bin"
                                                 << ""
                                                 << "";
        QTest::newRow("build tree") << ""
                                    << ""
                                    << "sources";
    }
    // Only a folder holding en/index.html counts: the German-only row expects an empty result even
    // though a help folder exists.
    void helpFolderBesideTheProgram()
    {
        QFETCH(QString, program);
        QFETCH(QString, installedPage);
        QFETCH(QString, expected);
        QTemporaryDir tree;
        // mkpath needs a non-empty path, so the build-tree row creates "." (the tree itself)
        // instead.
        QVERIFY(QDir(tree.path()).mkpath(program.isEmpty() ? QStringLiteral(".") : program));
        if (!installedPage.isEmpty()) {
            QVERIFY(QDir(tree.path()).mkpath(QFileInfo(installedPage).path()));
            QFile page(tree.filePath(installedPage));
            // Opening for writing creates an empty page; the file closes when the block ends,
            // before the lookup runs, and its content is never read.
            QVERIFY(page.open(QIODevice::WriteOnly));
        }
        // QUORVEL_TEST_DATA is a string literal joined to the suffix at compile time; cleanPath
        // folds the two ".." steps so the result compares equal to what the lookup gives.
        const QString sources = QDir::cleanPath(QStringLiteral(QUORVEL_TEST_DATA "/../../resources/help"));
        const QString folder =
            HelpFolderFor(program.isEmpty() ? QCoreApplication::applicationDirPath() : tree.filePath(program));
        // Example: the "local install" row expects tree/usr/local/share/quorvel/help, the two
        // "installed without" rows expect an empty string, and the build-tree row expects the
        // cleaned sources path.
        QCOMPARE(folder, expected == u"sources" ? sources : expected.isEmpty() ? QString() : tree.filePath(expected));
    }

    // Only the German offset gets its own page name; French and Spanish fall back to the English
    // web page.
    void webHelpWhenAHostIsSet_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("address");
        QTest::newRow("German") << 0 << QStringLiteral("https://help.intranet/de/hilfe.html");
        QTest::newRow("English") << 1000 << QStringLiteral("https://help.intranet/en/help.html");
        QTest::newRow("French") << 2000 << QStringLiteral("https://help.intranet/en/help.html");
        QTest::newRow("Spanish") << 3000 << QStringLiteral("https://help.intranet/en/help.html");
    }
    void webHelpWhenAHostIsSet()
    {
        QFETCH(int, offset);
        QFETCH(QString, address);
        // The host is written through the settings object itself, the same one HelpPageAddress
        // reads; init erases it again before the next row.
        SettingsFile().writeString(QStringLiteral("Default"), QStringLiteral("HelpHost"),
                                   QStringLiteral("https://help.intranet"));
        QCOMPARE(HelpPageAddress(offset), address);
    }

    void addressesComeFromTheSettings()
    {
        IniFile& settings = SettingsFile();
        settings.writeString(QStringLiteral("Default"), QStringLiteral("HelpHost"),
                             QStringLiteral("http://intranet/quorvel/"));
        settings.writeString(QStringLiteral("Default"), QStringLiteral("HomePage"), QStringLiteral("http://intranet/"));
        settings.writeString(QStringLiteral("Default"), QStringLiteral("EMail"), QStringLiteral("it@intranet"));
        QCOMPARE(HelpPageAddress(0), QStringLiteral("http://intranet/quorvel/de/hilfe.html"));
        QCOMPARE(HomePageAddress(), QStringLiteral("http://intranet/"));
        QCOMPARE(SupportEMail(), QStringLiteral("it@intranet"));
    }

    // No made-up addresses: without settings there is no home page and no e-mail address.
    void noAddressesWithoutSettings()
    {
        // init has removed the settings file, so both lookups must give empty strings rather than
        // built-in defaults.
        QCOMPARE(HomePageAddress(), QString());
        QCOMPARE(SupportEMail(), QString());
    }
};

// QTEST_MAIN creates a full application, and helpFolderBesideTheProgram uses its
// applicationDirPath.
QTEST_MAIN(HelpTest)
#include "tst_help.moc"
