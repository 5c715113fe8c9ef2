// Tests of the help, home page and e-mail addresses: fixed paths per language, hosts from the settings.
#include "platform/Help.h"
#include "platform/IniFile.h"
#include "platform/Settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class HelpTest : public QObject {
    Q_OBJECT

    QTemporaryDir home;

private slots:
    void initTestCase() { qputenv("QUORVEL_HOME", home.path().toUtf8()); }

    void init()
    {
        QFile::remove(home.filePath(QStringLiteral("Quorvel/quorvel.ini")));
        ReopenSettingsFile();
    }

    void helpPagePerLanguage_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("address");
        QTest::newRow("German") << 0 << QStringLiteral("https://www.quorvel.example/de/hilfe.html");
        QTest::newRow("English") << 1000 << QStringLiteral("https://www.quorvel.example/en/help.html");
        QTest::newRow("French") << 2000 << QStringLiteral("https://www.quorvel.example/en/help.html");
        QTest::newRow("Spanish") << 3000 << QStringLiteral("https://www.quorvel.example/en/help.html");
    }

    void helpPagePerLanguage()
    {
        QFETCH(int, offset);
        QFETCH(QString, address);
        QCOMPARE(HelpPageAddress(offset), address);
    }

    void addressesComeFromTheSettings()
    {
        IniFile& settings = SettingsFile();
        settings.writeString(QStringLiteral("Default"), QStringLiteral("HelpHost"), QStringLiteral("http://intranet/quorvel/"));
        settings.writeString(QStringLiteral("Default"), QStringLiteral("HomePage"), QStringLiteral("http://intranet/"));
        settings.writeString(QStringLiteral("Default"), QStringLiteral("EMail"), QStringLiteral("it@intranet"));
        QCOMPARE(HelpPageAddress(0), QStringLiteral("http://intranet/quorvel/de/hilfe.html"));
        QCOMPARE(HomePageAddress(), QStringLiteral("http://intranet/"));
        QCOMPARE(SupportEMail(), QStringLiteral("it@intranet"));
    }

    void defaultsWithoutSettings()
    {
        QCOMPARE(HomePageAddress(), QStringLiteral("https://www.quorvel.example"));
        QCOMPARE(SupportEMail(), QStringLiteral("support@quorvel.example"));
    }
};

QTEST_MAIN(HelpTest)
#include "tst_help.moc"
