// Tests of the CSV reader: quoting, line ends, the end of the text, code pages and the locale's separator.
#include "exchange/CsvReader.h"

#include <QBuffer>
#include <QLocale>
#include <QTest>

using Lines = QList<QStringList>;

// Every line up to the reader's end, each as its fields.
static Lines readAll(CsvReader& reader)
{
    Lines lines;
    // first() starts over from the top of the text, so readAll can run twice on one reader and
    // gives the same lines. atEnd turns true only after next() steps past the last line, so the
    // empty line after a final break is collected too.
    for (reader.first(); !reader.atEnd(); reader.next()) {
        QStringList fields;
        // fieldCount() is the count of the current line, so a line with no fields adds an empty
        // list.
        for (int i = 0; i < reader.fieldCount(); ++i)
            fields << reader.field(i);
        lines << fields;
    }
    return lines;
}

class CsvReaderTest : public QObject {
    Q_OBJECT

private slots:
    // The locale test changes the default locale. Resetting it to C after every test function
    // keeps the next test from reading with that locale's list separator.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void lines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<Lines>("lines");
        const QChar semicolon(u';');
        // After a final line break one more line comes, empty, before the end.
        QTest::newRow("final CR LF") << "a;b\r\nc;d\r\n" << semicolon << Lines{{"a", "b"}, {"c", "d"}, {}};
        QTest::newRow("no final break") << "a;b\r\nc" << semicolon << Lines{{"a", "b"}, {"c"}};
        // Even empty text yields one line with no fields before the end.
        QTest::newRow("empty text") << "" << semicolon << Lines{{}};
        // A separator at the end of a line opens one more field, empty, so "a;" gives two fields.
        QTest::newRow("trailing separator") << "a;\r\n" << semicolon << Lines{{"a", ""}, {}};
        QTest::newRow("empty line between") << "a\r\n\r\nb" << semicolon << Lines{{"a"}, {}, {"b"}};
        QTest::newRow("LF only") << "a;b\nc;d\n" << semicolon << Lines{{"a", "b"}, {"c", "d"}, {}};
        // A lone CR ends a line just as CR LF or LF do.
        QTest::newRow("CR only") << "a;b\rc" << semicolon << Lines{{"a", "b"}, {"c"}};
        // Inside quotes a doubled quote stands for one quote, and a line break, CR LF included,
        // stays part of the value instead of ending the line.
        QTest::newRow("doubled quote and quoted line break") << "\"x\";\"say \"\"hi\"\"\";\"l1\r\nl2\"\r\n"
                                                             << semicolon << Lines{{"x", "say \"hi\"", "l1\r\nl2"}, {}};
        QTest::newRow("quoted LF and separator") << "\"a;b\nc\";d" << semicolon << Lines{{"a;b\nc", "d"}};
        QTest::newRow("empty quoted values") << "\"\";\"\"" << semicolon << Lines{{"", ""}};
        // A quote inside an unquoted value is an ordinary character.
        QTest::newRow("unquoted quote kept") << "5\" disk;b" << semicolon << Lines{{"5\" disk", "b"}};
        // Text after a closing quote is appended, and the quote itself is kept, so "ab"c reads as
        // ab"c.
        QTest::newRow("text after closing quote") << "\"ab\"c;d" << semicolon << Lines{{"ab\"c", "d"}};
        // With a comma as the separator, a semicolon is plain text.
        QTest::newRow("comma") << "\"a\",b;c" << QChar(u',') << Lines{{"a", "b;c"}};
        QTest::newRow("tab") << "a\tb" << QChar(u'\t') << Lines{{"a", "b"}};
        // A line of 100 fields, 0 to 99, must come back whole and in order.
        QStringList many;
        for (int i = 0; i < 100; ++i)
            many << QString::number(i);
        QTest::newRow("more fields than the table has") << many.join(u';') << semicolon << Lines{many};
    }
    void lines()
    {
        QFETCH(QString, text);
        QFETCH(QChar, separator);
        QFETCH(Lines, lines);
        CsvReader reader(text, separator);
        QCOMPARE(readAll(reader), lines);
        // The second pass checks that first() rewinds the reader.
        QCOMPARE(readAll(reader), lines); // First starts over
    }

    void readingPastTheEndRaises()
    {
        CsvReader reader(QStringLiteral("a\r\n"), u';');
        reader.first();
        QVERIFY(!reader.atEnd());
        // After "a\r\n" the second line is empty, with zero fields, yet it is still not the end.
        reader.next(); // the empty line after the last break
        QCOMPARE(reader.fieldCount(), 0);
        QVERIFY(!reader.atEnd());
        reader.next();
        QVERIFY(reader.atEnd());
        // Once atEnd is true, a further next() throws instead of staying at the end.
        QVERIFY_THROWS_EXCEPTION(CsvError, reader.next());
        // A second call throws again, and here its message is compared.
        try {
            reader.next();
        } catch (const CsvError& error) {
            QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("Try to read past eof"));
        }
    }

    // A value longer than the reader takes (1 GB of text; lowered here) is refused, not copied out.
    void aValueOverTheLimitIsRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("refused");
        // With a limit of 8 characters, an 8-character value is read; a 9-character one is
        // refused.
        QTest::newRow("at the limit") << "a;12345678;b" << false;
        QTest::newRow("over the limit") << "a;123456789;b" << true;
        QTest::newRow("last on its line") << "a;123456789\r\nb" << true;
        // The quoted value 12, CR LF, 45678 is 2 + 2 + 5 = 9 characters, because the line break
        // counts, so it crosses the limit of 8.
        QTest::newRow("quoted over lines") << "a;\"12\r\n45678\"" << true;
    }
    void aValueOverTheLimitIsRefused()
    {
        QFETCH(QString, text);
        QFETCH(bool, refused);
        // The third argument lowers the length limit to 8 characters.
        CsvReader reader(text, u';', 8);
        if (refused) {
            // Each refused value is on the first line, so first(), which reads that line, is what
            // throws.
            QVERIFY_THROWS_EXCEPTION(CsvError, reader.first());
            return;
        }
        reader.first();
        QCOMPARE(reader.field(1), QStringLiteral("12345678"));
    }

    // A quote that never closes would take the rest of the text as one value: it is refused, on the line it opens.
    void anUnclosedQuoteIsRefusedWhereItOpens_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line");
        QTest::newRow("first field") << "a;b\r\n\"ab;c\r\nd\r\ne" << 2;
        QTest::newRow("after a closed quoted break") << "\"x\r\ny\";z;\"open\r\nrest" << 2;
        QTest::newRow("last line") << "a\r\n\"b\"\"" << 2;
    }
    void anUnclosedQuoteIsRefusedWhereItOpens()
    {
        QFETCH(QString, text);
        QFETCH(int, line);
        CsvReader reader(text, u';');
        try {
            readAll(reader);
            // Reaching this line means readAll finished without the expected throw.
            QFAIL("read to the end");
        } catch (const CsvError& error) {
            // line() is the text line where the quote opened, not the line where the text ran out.
            QCOMPARE(error.line(), line);
        }
    }

    void fieldsOutsideTheLineAreEmpty()
    {
        CsvReader reader(QStringLiteral("a;b"), u';');
        reader.first();
        // An index past the last field or below zero gives an empty string, not an error.
        QCOMPARE(reader.field(2), QString());
        QCOMPARE(reader.field(-1), QString());
    }

    void lineNumbersCountQuotedBreaks()
    {
        CsvReader reader(QStringLiteral("a\r\n\"b\r\nc\nd\"\ne\r\rf"), u';');
        QList<int> numbers;
        for (reader.first(); !reader.atEnd(); reader.next())
            numbers << reader.lineNumber();
        QCOMPARE(numbers, (QList<int>{1, 2, 5, 6, 7}));
    }

    void streamsAreDecodedByTheReadingRule_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("field");
        // The stream reader gets no encoding argument, so it must take each of these byte forms as
        // the expected text on its own.
        QTest::newRow("Windows-1252") << QByteArray("\"M\xFCller \x80\";x") << QStringLiteral("Müller €");
        QTest::newRow("UTF-8") << QByteArray("\"M\xC3\xBCller \xC5\x81\xC3\xB3\x64\xC5\xBA\";x")
                               << QStringLiteral("Müller Łódź");
        // The byte order mark must not end up in the first field.
        QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF\"\xE6\x97\xA5\";x") << QStringLiteral("日");
    }
    void streamsAreDecodedByTheReadingRule()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, field);
        QBuffer stream(&bytes);
        stream.open(QIODevice::ReadOnly);
        // The buffer is read from its start.
        stream.seek(0);
        CsvReader reader(stream, u';');
        reader.first();
        // Two fields show that the quoted first value was taken as one field.
        QCOMPARE(reader.fieldCount(), 2);
        QCOMPARE(reader.field(0), field);
    }

    void separatorZeroIsTheLocalesListSeparator_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<int>("fields");
        // With the German locale the separator is a semicolon, so "a;b,c;d" splits into a, "b,c"
        // and d, three fields. With a comma it splits into "a;b" and "c;d", two fields.
        QTest::newRow("German: semicolon") << QLocale(QLocale::German, QLocale::Germany) << 3;
        QTest::newRow("English: comma") << QLocale(QLocale::English, QLocale::UnitedStates) << 2;
    }
    void separatorZeroIsTheLocalesListSeparator()
    {
        QFETCH(QLocale, locale);
        QFETCH(int, fields);
        // cleanup resets this default after the test.
        QLocale::setDefault(locale);
        // A null QChar as separator stands for the default locale's list separator.
        CsvReader reader(QStringLiteral("a;b,c;d"), QChar());
        reader.first();
        QCOMPARE(reader.fieldCount(), fields);
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(CsvReaderTest)
#include "tst_csvreader.moc"
