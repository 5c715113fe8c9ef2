// Tests of the citation hand-off: the \cite text and the LyX line written through a real FIFO.
#include "editor/CitationHandOff.h"

#include "PipeReader.h"
#include "platform/IniFile.h"
#include "platform/ScriptedDialogs.h"
#include "platform/Settings.h"
#include "store/Catalog.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// All FIFOs and plain files live in one temporary folder, which also serves as the settings home.
class CitationHandOffTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder;

    // Returns empty when mkfifo fails. Because MakeFifo removes the old entry first, rows that
    // reuse a name get a fresh FIFO.
    QString makeFifo(const QString& name) { return MakeFifo(folder.filePath(name)); }

private slots:
    void initTestCase()
    {
        // The home variable is set before the settings file is reopened, so later writes go under
        // the temporary folder.
        qputenv("QUORVEL_HOME", folder.path().toUtf8());
        ReopenSettingsFile();
        LanguageOffset = 1000;
    }

    // The key goes into \cite{} unchanged: empty, with TeX markup, or with a colon.
    void texCitationKeepsTheKeyAsStored_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "Mueller2004"
                               << "\\cite{Mueller2004}";
        QTest::newRow("empty") << ""
                               << "\\cite{}";
        QTest::newRow("markup") << "M{\\\"u}ller:04"
                                << "\\cite{M{\\\"u}ller:04}";
    }
    void texCitationKeepsTheKeyAsStored()
    {
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QCOMPARE(TeXCitation(key), expected);
    }

    // Characters a command interpreter would act on reach LyX as text and start nothing.
    void lyxReceivesTheExactLine_data()
    {
        // A file that would appear only if shell syntax in the key were run; each row checks that
        // it is still absent.
        const QString canary = folder.filePath(QStringLiteral("started"));
        QTest::addColumn<QString>("key");
        QTest::newRow("plain") << "Mueller2004";
        QTest::newRow("ampersand and pipe") << "A&B|C";
        QTest::newRow("command separator") << QStringLiteral("k; touch %1").arg(canary);
        QTest::newRow("substitution") << QStringLiteral("$(touch %1)`touch %1`").arg(canary);
        QTest::newRow("quotes and redirection") << "\"a' > %TEMP% ^b <c";
        QTest::newRow("non-ASCII") << QStringLiteral("M\u00fcller\u00e9");
    }
    // The reader opens its end before the write, so the writer finds a listener. The expected line
    // is the fixed prefix, then the key byte for byte in UTF-8, then one line feed.
    void lyxReceivesTheExactLine()
    {
        QFETCH(QString, key);
        const QString pipe = makeFifo(QStringLiteral("lyxpipe.in"));
        QVERIFY(!pipe.isEmpty());
        PipeReader lyx(pipe);
        QVERIFY(lyx.isOpen());
        QCOMPARE(WriteCitationToLyX(pipe, key), LyXDelivery::Sent);
        QCOMPARE(lyx.line(), (QStringLiteral("LYXCMD:Quorvel:citation-insert:") + key + QLatin1Char('\n')).toUtf8());
        QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("started"))));
    }

    void nothingListensOrNoPipe_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("fifo without reader") << "fifo";
        QTest::newRow("missing path") << "missing";
        QTest::newRow("plain file") << "file";
    }
    // Returns at once with message 23 and never writes into something that is not LyX's pipe.
    void nothingListensOrNoPipe()
    {
        QFETCH(QString, kind);
        // The default path lies in a subfolder that is never created, which is the missing-path
        // case.
        QString path = folder.filePath(QStringLiteral("absent/lyxpipe.in"));
        if (kind == QLatin1String("fifo"))
            path = makeFifo(QStringLiteral("silent.in"));
        if (kind == QLatin1String("file")) {
            path = folder.filePath(QStringLiteral("plain.in"));
            QFile file(path);
            // An existing empty file that must still be empty after the call.
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        }
        QVERIFY(SettingsFile().writeString(QStringLiteral("Default"), QStringLiteral("LyXPipe"), path));
        ScriptedServices scripted;
        // Bounds the call: with no listener it has to return within 5 seconds instead of waiting.
        QElapsedTimer clock;
        clock.start();
        // On failure SendCitationToLyX returns the message it was given, here text 23.
        QCOMPARE(SendCitationToLyX(QStringLiteral("Mueller2004"), CatalogText(23)), CatalogText(23));
        QVERIFY(clock.elapsed() < 5000);
        QVERIFY(scripted.calls.isEmpty());
        if (kind == QLatin1String("file"))
            QCOMPARE(QFileInfo(path).size(), 0);
    }

    // A line break would end the command early and start a second one made of the key's rest.
    void lineBreakInTheKeyIsRefused_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("line feed") << "A\nLYXCMD:x:buffer-close:";
        QTest::newRow("carriage return") << "A\rB";
    }
    void lineBreakInTheKeyIsRefused()
    {
        QFETCH(QString, key);
        const QString pipe = makeFifo(QStringLiteral("lyxpipe.in"));
        // The test itself holds the reading end, non-blocking, so a write could succeed and the
        // later read shows whether any byte arrived.
        const int lyx = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(lyx >= 0);
        QVERIFY(SettingsFile().writeString(QStringLiteral("Default"), QStringLiteral("LyXPipe"), pipe));
        ScriptedServices scripted;
        // A line break is refused with message 190 instead of the 23 that was passed in, and no
        // dialog is used.
        QCOMPARE(SendCitationToLyX(key, CatalogText(23)), CatalogText(190));
        QVERIFY(scripted.calls.isEmpty());
        char byte;
        // Nothing was written: read finds no byte and returns 0 or -1.
        QVERIFY(::read(lyx, &byte, 1) <= 0);
        ::close(lyx);
    }

    void pipePathSetting_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("expected");
        // An empty setting means a default under the home folder, a leading ~ is replaced by the
        // home folder, and an absolute path passes unchanged.
        QTest::newRow("default") << "" << QDir::homePath() + "/.lyx/lyxpipe.in";
        QTest::newRow("home relative") << "~/lyx/pipe.in" << QDir::homePath() + "/lyx/pipe.in";
        QTest::newRow("absolute") << "/run/lyx.in"
                                  << "/run/lyx.in";
    }
    void pipePathSetting()
    {
        QFETCH(QString, setting);
        QFETCH(QString, expected);
        // Deleting the key first keeps an earlier row's value from reaching the default row.
        SettingsFile().deleteKey(QStringLiteral("Default"), QStringLiteral("LyXPipe"));
        if (!setting.isEmpty())
            SettingsFile().writeString(QStringLiteral("Default"), QStringLiteral("LyXPipe"), setting);
        QCOMPARE(LyXPipePath(), expected);
    }
};

QTEST_GUILESS_MAIN(CitationHandOffTest)
#include "tst_citationhandoff.moc"
