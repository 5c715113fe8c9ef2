// Tests of the Windows-1252 codec and of the text-file reading and writing rules.
#include "platform/CodePage.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The text both rows of readsFixtureFilesInTheirEncoding must decode to: CR LF line ends, umlauts,
// sharp s and the euro sign, each of which has a Windows-1252 byte, so the same text can sit in
// either encoding.
static const QString BibText = QStringLiteral(
    "@book{Mueller2001,\r\n  author = {J\u00fcrgen M\u00fcller},\r\n  title = {Gr\u00f6\u00dfe und Preis: 20 \u20ac},\r\n}\r\n");

// Builds bytes from int values so that bytes above 0x7F and zero bytes need no escapes in a
// literal; each value is narrowed to char.
static QByteArray bytesOf(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (const int v : values)
        bytes.append(char(v));
    return bytes;
}

// Raw bytes of a file, or an empty array when it cannot be opened, so tests can check the exact
// encoding written to disk.
static QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class TestCodePage : public QObject {
    Q_OBJECT
private slots:
    void readsFixtureFilesInTheirEncoding_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("UTF-8 without byte-order mark") << "utf8.bib";
        QTest::newRow("Windows-1252 with umlauts and euro") << "windows1252.bib";
    }
    void readsFixtureFilesInTheirEncoding()
    {
        QFETCH(QString, file);
        // Starts false so that a pass proves ReadTextFile reports success rather than leaving the
        // flag alone.
        bool ok = false;
        QCOMPARE(ReadTextFile(QStringLiteral(QUORVEL_TEST_DATA "/") + file, &ok), BibText);
        QVERIFY(ok);
    }

    void missingFileIsReported()
    {
        // Starts true so the check below proves the failure is reported.
        bool ok = true;
        QVERIFY(ReadTextFile(QStringLiteral(QUORVEL_TEST_DATA "/no such file.bib"), &ok).isEmpty());
        QVERIFY(!ok);
    }

    // The settings, abbreviations and preamble are read whole: a file beyond any such file is not read at all.
    void aFileOverTheLimitIsNotRead()
    {
        QTemporaryDir dir;
        QFile huge(dir.filePath(QStringLiteral("strings.qvs")));
        // One byte over MaxTextFileBytes, the smallest size the limit must reject.
        QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(MaxTextFileBytes + 1)); // sparse: no disk taken
        huge.close();
        bool ok = true;
        QVERIFY(ReadTextFile(huge.fileName(), &ok).isEmpty());
        QVERIFY(!ok);
    }

    void decodesByMarkOrContent_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // In these rows, input without a mark is read as UTF-8 when it is valid UTF-8, and
        // otherwise byte by byte as Windows-1252, so one bad sequence turns the whole input to
        // 1252.
        QTest::newRow("pure ASCII") << QByteArray("plain {text}\r\n") << QStringLiteral("plain {text}\r\n");
        QTest::newRow("empty") << QByteArray() << QString();
        QTest::newRow("UTF-8 mark") << bytesOf({0xEF, 0xBB, 0xBF, 'a', 0xC3, 0xA4}) << QStringLiteral("a\u00e4");
        QTest::newRow("UTF-8 mark, ASCII only") << bytesOf({0xEF, 0xBB, 0xBF, 'a'}) << QStringLiteral("a");
        QTest::newRow("UTF-16 LE mark") << bytesOf({0xFF, 0xFE, 'a', 0, 0xAC, 0x20}) << QStringLiteral("a\u20ac");
        QTest::newRow("UTF-16 BE mark") << bytesOf({0xFE, 0xFF, 0, 'a', 0x20, 0xAC}) << QStringLiteral("a\u20ac");
        QTest::newRow("valid UTF-8") << bytesOf({'x', 0xE2, 0x86, 0x92, 0xC5, 0x82}) << QStringLiteral("x\u2192\u0142");
        // 0xC3 starts a two-byte sequence but 'a' is no continuation byte, so 0xC3 decodes in 1252
        // to U+00C3 and 'a' stays.
        QTest::newRow("broken UTF-8 sequence") << bytesOf({0xC3, 'a'}) << QStringLiteral("\u00c3a");
        QTest::newRow("overlong UTF-8 is not UTF-8") << bytesOf({0xC0, 0xAF}) << QStringLiteral("\u00c0\u00af");
        // 0xE2 0x82 needs a third byte; without it, 0xE2 gives U+00E2 and 0x82 gives U+201A in
        // 1252.
        QTest::newRow("UTF-8 cut at the end") << bytesOf({'a', 0xE2, 0x82}) << QStringLiteral("a\u00e2\u201a");
        // Bytes with no Windows-1252 character map to the C1 control of the same number, so they
        // still decode.
        QTest::newRow("undefined 1252 bytes")
            << bytesOf({0x81, 0x8D, 0x8F, 0x90, 0x9D}) << QStringLiteral("\u0081\u008d\u008f\u0090\u009d");
    }
    void decodesByMarkOrContent()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(DecodeText(bytes), text);
    }

    // All 256 bytes decode to 256 characters that encode back to the same bytes: 0x80 to 0x9F hold
    // 1252's own characters such as the euro, while 0xE4 is simply U+00E4.
    void everyWindows1252ByteRoundTrips()
    {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        const QString text = DecodeWindows1252(all);
        QCOMPARE(text.size(), 256);
        QCOMPARE(text.at(0x80), QChar(0x20AC));
        QCOMPARE(text.at(0x9F), QChar(0x0178));
        QCOMPARE(text.at(0xE4), QChar(0x00E4));
        QVERIFY(FitsWindows1252(text));
        bool ok = false;
        QCOMPARE(EncodeWindows1252(text, &ok), all);
        QVERIFY(ok);
    }

    void charactersOutsideWindows1252DoNotFit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("l with stroke") << QStringLiteral("\u0142");
        QTest::newRow("arrow") << QStringLiteral("a\u2192b");
        // U+0080 does not fit although byte 0x80 exists, because that byte decodes to the euro
        // sign, so no byte gives back U+0080.
        QTest::newRow("C1 control the code page redefines") << QStringLiteral("\u0080");
        QTest::newRow("emoji (surrogate pair)") << QStringLiteral("\U0001F600");
    }
    void charactersOutsideWindows1252DoNotFit()
    {
        QFETCH(QString, text);
        QVERIFY(!FitsWindows1252(text));
        bool ok = true;
        // Characters that do not fit are written as '?' and the flag turns false.
        QVERIFY(EncodeWindows1252(text, &ok).contains('?'));
        QVERIFY(!ok);
    }

    void lineEndsBecomeCrLf_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("mixed") << QStringLiteral("a\nb\r\nc\rd") << QStringLiteral("a\r\nb\r\nc\r\nd");
        QTest::newRow("CR LF kept") << QStringLiteral("a\r\n\r\n") << QStringLiteral("a\r\n\r\n");
        // Only CR then LF is one pair; LF then CR is two lone ends, so each becomes its own CR LF.
        QTest::newRow("LF CR is two ends") << QStringLiteral("a\n\rb") << QStringLiteral("a\r\n\r\nb");
        QTest::newRow("lone ends at the edges") << QStringLiteral("\nx\r") << QStringLiteral("\r\nx\r\n");
        QTest::newRow("no line end") << QStringLiteral("abc") << QStringLiteral("abc");
    }
    void lineEndsBecomeCrLf()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(ToCrLf(text), expected);
    }

    // Every character fits, so the file is Windows-1252: ü is 0xFC, € is 0x80, and each LF becomes
    // CR LF.
    void writesWindows1252WhenEverythingFits()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.bib"));
        QVERIFY(WriteTextFile(path, QStringLiteral("M\u00fcller\n20 \u20ac\n")));
        QCOMPARE(fileBytes(path), QByteArray("M\xfcller\r\n20 \x80\r\n"));
    }

    // Ł does not fit, so the whole file is UTF-8 with no byte-order mark, exactly toUtf8(); the
    // text already uses CR LF, and reading it back must detect UTF-8 from content.
    void writesUtf8WhenACharacterDoesNotFit()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.bib"));
        const QString text = QStringLiteral("\u0141\u00f3d\u017a \u2192 M\u00fcller \u20ac\r\n");
        QVERIFY(WriteTextFile(path, text));
        QCOMPARE(fileBytes(path), text.toUtf8());
        QCOMPARE(ReadTextFile(path), text);
    }

    void everyWindows1252CharacterSurvivesAFile()
    {
        QByteArray all;
        // Byte 0, CR and LF are left out, CR and LF because writing turns them into CR LF; 0x80
        // follows 0x7F with no lead byte, so the bytes are not UTF-8 and read back as
        // Windows-1252.
        for (int b = 1; b < 256; ++b)
            if (b != '\r' && b != '\n')
                all.append(char(b));
        const QString text = DecodeWindows1252(all);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("all.txt"));
        QVERIFY(WriteTextFile(path, text));
        QCOMPARE(fileBytes(path), all);
        QCOMPARE(ReadTextFile(path), text);
    }

    void rewritingReplacesTheWholeFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.txt"));
        QVERIFY(WriteTextFile(path, QStringLiteral("a long first text")));
        QVERIFY(WriteTextFile(path, QStringLiteral("short")));
        // The shorter second text must leave no tail of the first.
        QCOMPARE(fileBytes(path), QByteArray("short"));
    }

    void writingIntoAMissingFolderFails()
    {
        QTemporaryDir dir;
        // A folder that does not exist makes the write report failure.
        QVERIFY(!WriteTextFile(dir.filePath(QStringLiteral("missing/out.txt")), QStringLiteral("x")));
    }
};

QTEST_GUILESS_MAIN(TestCodePage)
#include "tst_codepage.moc"
