// Tests of the bibliography style's file layout, its files and the shipped default style.
#include "biblio/BibStyle.h"
#include "biblio/StyleFiles.h"
#include "platform/Paths.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// initTestCase points QUORVEL_HOME at one temporary folder. init empties and recreates it before
// every test, so a style installed by one test is not found by the next.
class TestBibStyle : public QObject {
    Q_OBJECT

    QTemporaryDir home_;

private slots:
    void initTestCase() { qputenv("QUORVEL_HOME", home_.path().toUtf8()); }

    void init()
    {
        // removeRecursively deletes the folder itself, so it is made again before use.
        QDir(home_.path()).removeRecursively();
        QDir().mkpath(home_.path());
        DataFolder = home_.path() + QStringLiteral("/data/");
        QDir().mkpath(DataFolder);
    }

    void entryLayoutIsByteExact()
    {
        BibStyle style;
        BibStyleEntry& entry = style[2];
        entry.Name = QStringLiteral("Titel");
        entry.Before = QStringLiteral("„");
        entry.After = QStringLiteral("ä. ");
        entry.Italic = true;
        entry.SmallCaps = true;
        // Order and the formatting flags are checked inside the entry's own bytes below.
        entry.Order = 258;
        style[56].Order = -1;
        const QByteArray bytes = *StyleFileBytes(style);
        QCOMPARE(bytes.size(), 7504);
        const QByteArray second = bytes.mid(134, 134);
        QByteArray expected(134, '\0');
        expected.replace(0, 6, QByteArray("\x05Titel"));
        expected.replace(26, 2, QByteArray("\x01\x84"));
        expected.replace(77, 4, QByteArray("\x03\xe4. "));
        expected[129] = 1;
        expected[131] = 1;
        expected[132] = 0x02;
        expected[133] = 0x01;
        // Compared as spaced hex, so a failure shows which byte differs.
        QCOMPARE(second.toHex(' '), expected.toHex(' '));
        // The -1 order given to style[56] appears as the file's last two bytes.
        QCOMPARE(bytes.mid(7504 - 2).toHex(), QByteArray("ffff"));
    }

    void fileRoundTripKeepsEveryByte()
    {
        BibStyle style = ShippedDefaultStyle();
        // The name is longer than the 25 characters the file keeps, and the after-text has exactly
        // the 50 allowed.
        style[45].Name = QStringLiteral("an optional field whose name is longer than 25");
        style[45].Order = 7;
        style[45].Underline = true;
        style[45].After = QString(50, QLatin1Char('x'));
        const QString path = DataFolder + QStringLiteral("mine.dat");
        QVERIFY(WriteStyleFile(path, style).isEmpty());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();
        QCOMPARE(written, *StyleFileBytes(style));
        BibStyle read;
        QVERIFY(ReadStyleFile(path, read).isEmpty());
        // On reading, the name comes back cut to 25 characters. It is put back so the rest of the
        // style can be compared whole.
        QCOMPARE(read[45].Name, QStringLiteral("an optional field whose n"));
        read[45].Name = style[45].Name;
        QCOMPARE(read, style);
        QCOMPARE(*StyleFileBytes(read), written);
    }

    void shortFileIsAnErrorAndLeavesTheStyle()
    {
        const QString path = DataFolder + QStringLiteral("short.dat");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // One byte short of a full file.
        file.write(StyleFileBytes(ShippedDefaultStyle())->left(7503));
        file.close();
        BibStyle style;
        style[1].Before = QStringLiteral("kept");
        const QString error = ReadStyleFile(path, style);
        // The error names the size actually found, and the style passed in keeps its previous
        // contents.
        QVERIFY2(error.contains(QStringLiteral("7503")), qPrintable(error));
        QCOMPARE(style[1].Before, QStringLiteral("kept"));
        QVERIFY(!ReadStyleFile(DataFolder + QStringLiteral("missing.dat"), style).isEmpty());
    }

    void textsThatDoNotFitAreRefusedNotCut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fits");
        // 50 characters is the limit: 50 fits and 51 does not. The dash, euro and ä, ß all exist
        // in Windows-1252, while the Greek letter does not.
        QTest::newRow("50 characters") << QString(50, QLatin1Char('a')) << true;
        QTest::newRow("51 characters") << QString(51, QLatin1Char('a')) << false;
        QTest::newRow("Windows-1252 letters") << QStringLiteral("€ – ä ß") << true;
        QTest::newRow("Greek") << QStringLiteral("α") << false;
    }

    void textsThatDoNotFitAreRefusedNotCut()
    {
        QFETCH(QString, text);
        QFETCH(bool, fits);
        QCOMPARE(StyleTextProblem(text).isEmpty(), fits);
        BibStyle style;
        style[3].After = text;
        const QString path = DataFolder + QStringLiteral("after.dat");
        const QString error = WriteStyleFile(path, style);
        QCOMPARE(error.isEmpty(), fits);
        // A text that does not fit yields an error and no file at all, rather than a file with the
        // text cut.
        QCOMPARE(QFile::exists(path), fits);
    }

    void shippedStyleNamesAuthorTitleSourceAndYear()
    {
        const BibStyle style = ShippedDefaultStyle();
        QCOMPARE(style[1].Name, QStringLiteral("Autor"));
        QCOMPARE(style[1].Order, 0);
        QCOMPARE(style[3].Order, 1); // Jahr
        QCOMPARE(style[2].Order, 2); // Titel
        QVERIFY(style[2].Italic);
        QCOMPARE(style[6].Before, QStringLiteral("In: ")); // Zeitschrift
        QCOMPARE(style[4].Order, 4);                       // Buchtitel
        // An order of -1 means the field is not chosen.
        QCOMPARE(style[5].Order, -1);                      // Typ is not chosen
    }

    void descriptionErrorsNameTheLine_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("error");
        QTest::newRow("unknown field") << QStringLiteral("# c\nAutor \"\" \"\"\nAuthor \"\" \"\"")
                                       << QStringLiteral("line 3");
        // The key field may not be styled.
        QTest::newRow("the key") << QStringLiteral("Kuerzel \"\" \"\"") << QStringLiteral("line 1");
        QTest::newRow("missing text") << QStringLiteral("Autor \"\"") << QStringLiteral("line 1");
        QTest::newRow("unknown formatting") << QStringLiteral("Titel \"\" \"\" slanted") << QStringLiteral("slanted");
    }

    void descriptionErrorsNameTheLine()
    {
        QFETCH(QString, description);
        QFETCH(QString, error);
        QString got;
        // A failed parse returns false and fills in a message naming the line or the unknown word.
        QVERIFY(!StyleFromDescription(description, &got));
        QVERIFY2(got.contains(error), qPrintable(got));
    }

    void lookupPrefersSettingsThenDataFolderThenInstallsTheShippedStyle()
    {
        const QString installed = QuorvelFolder() + QStringLiteral("defaults.dat");
        // With no style in settings or the data folder, the lookup installs the shipped style into
        // the program folder and returns that path.
        QCOMPARE(StyleToLoad(), installed);
        QCOMPARE(QFileInfo(installed).size(), 7504);
        BibStyle read;
        QVERIFY(ReadStyleFile(installed, read).isEmpty());
        QCOMPARE(read, ShippedDefaultStyle());

        // An empty style is enough, because only the file's presence decides the lookup.
        QVERIFY(WriteStyleFile(DataFolder + QStringLiteral("defaults.dat"), BibStyle{}).isEmpty());
        QCOMPARE(StyleToLoad(), DataFolder + QStringLiteral("defaults.dat"));
        QVERIFY(WriteStyleFile(SettingsStylePath(), BibStyle{}).isEmpty());
        // The settings style lives in the data folder as settings.dat and is preferred over
        // defaults.dat there.
        QCOMPARE(StyleToLoad(), DataFolder + QStringLiteral("settings.dat"));
    }
};

QTEST_GUILESS_MAIN(TestBibStyle)
#include "tst_bibstyle.moc"
