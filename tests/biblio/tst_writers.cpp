// Tests of the RTF and HTML writers: the exact bytes of every operation, escaping and failing files.
#include "biblio/HtmlWriter.h"
#include "biblio/RtfWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>
#include <functional>

using RtfSteps = std::function<void(RtfWriter&)>;
using HtmlSteps = std::function<void(HtmlWriter&)>;
// QTest columns need a registered metatype, so both function types are declared here.
Q_DECLARE_METATYPE(RtfSteps)
Q_DECLARE_METATYPE(HtmlSteps)

namespace {

// Expected start of every RTF file written with an empty title and author, where the info group
// stays empty.
const QByteArray RtfHeader = "{\\rtf1\\ansi\\deff0{\\info}\r\n";
const QByteArray HtmlHeader =
    "<HTML>\r\n<HEAD>\r\n<META charset=windows-1252>\r\n<TITLE>T</TITLE>\r\n</HEAD>\r\n<BODY bgcolor=white text=black>\r\n";
// Expected end of every HTML file; the closing P tag is written even when no paragraph was opened.
const QByteArray HtmlFooter = "</P>\r\n\r\n</BODY>\r\n</HTML>\r\n";

// Returns a marker text for a file that cannot be read, so a missing file fails the byte
// comparison with a readable value.
QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

class TestWriters : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Every file lives in the one temporary folder of the test object, which QTemporaryDir removes
    // when the object is destroyed.
    QString path(const char* name) const { return dir_.filePath(QLatin1String(name)); }

private slots:
    void rtfOperations_data()
    {
        QTest::addColumn<RtfSteps>("steps");
        QTest::addColumn<QByteArray>("body");
        // RTF font sizes count half points, so 12 becomes fs24 and 22 becomes fs44.
        QTest::newRow("font size 12") << RtfSteps([](RtfWriter& w) { w.setFontSize(12); }) << QByteArray("\\fs24 ");
        QTest::newRow("font size 22") << RtfSteps([](RtfWriter& w) { w.setFontSize(22); }) << QByteArray("\\fs44 ");
        // The expected bytes fix the mapping: 0 to 2 give ql, qc and qr, 4 gives qj, while 3 and 9
        // write only the separating blank.
        QTest::newRow("alignments") << RtfSteps([](RtfWriter& w) {
            for (int a : {0, 1, 2, 3, 4, 9})
                w.setAlignment(a);
        }) << QByteArray("\\ql \\qc \\qr  \\qj  ");
        QTest::newRow("empty style") << RtfSteps([](RtfWriter& w) { w.setStyle(0); }) << QByteArray("\\plain ");
        // The mask 0x03FF sets all ten low bits, and the expected bytes fix both the control word
        // for each style bit and their order.
        QTest::newRow("every style in order") << RtfSteps([](RtfWriter& w) { w.setStyle(0x03FF); })
                                              << QByteArray("\\plain\\b\\i\\shad\\v\\ul\\strike\\super \\sub  ");
        QTest::newRow("italic and underline")
            << RtfSteps([](RtfWriter& w) { w.setStyle(TextStyle::Italic | TextStyle::Underline); })
            << QByteArray("\\plain\\i\\ul ");
        // Text goes out in Windows-1252, with ü as one byte; a paragraph writes its text and then
        // par with CR LF, and an empty one writes only the par.
        QTest::newRow("text and paragraph") << RtfSteps([](RtfWriter& w) {
            w.text(QStringLiteral("Müller"));
            w.paragraph(QStringLiteral("x"));
            w.paragraph({});
        })
                                            << QByteArray("M\xfcller"
                                                          "x\\par\r\n\\par\r\n");
        QTest::newRow("braces and backslashes escaped")
            << RtfSteps([](RtfWriter& w) { w.text(QStringLiteral("{a\\b}")); }) << QByteArray("\\{a\\\\b\\}");
        // Characters outside Windows-1252 become a u control word carrying the decimal code with a
        // question mark as fallback: Ł is 321 and α is 945, while ó and € keep their single
        // Windows-1252 bytes.
        QTest::newRow("outside Windows-1252") << RtfSteps([](RtfWriter& w) { w.text(QStringLiteral("Łódź α €")); })
                                              << QByteArray("\\u321?\xf3"
                                                            "d\\u378? \\u945? \x80");
        // The u value is a signed 16-bit number: 가 is 44032, written as 44032 - 65536 = -21504;
        // the emoji is written as its two surrogates, D83D giving -10179 and DE00 giving -8704.
        QTest::newRow("beyond 32767 and the other plane")
            << RtfSteps([](RtfWriter& w) { w.text(QStringLiteral("가😀")); })
            << QByteArray("\\u-21504?\\u-10179?\\u-8704?");
    }

    void rtfOperations()
    {
        QFETCH(RtfSteps, steps);
        QFETCH(QByteArray, body);
        RtfWriter writer;
        // open and close return an empty string on success and an error text otherwise; the file
        // is the header, the body and a closing brace.
        QCOMPARE(writer.open(path("op.rtf"), {}, {}), QString());
        steps(writer);
        QCOMPARE(writer.close(), QString());
        QCOMPARE(FileBytes(path("op.rtf")), RtfHeader + body + '}');
    }

    void rtfHeaderNamesAuthorThenTitle()
    {
        RtfWriter writer;
        // The second argument is the title and the third the author, yet the info group writes the
        // author first.
        QVERIFY(writer.open(path("h.rtf"), QStringLiteral("Literatur"), QStringLiteral("Quorvel")).isEmpty());
        QVERIFY(writer.close().isEmpty());
        QCOMPARE(FileBytes(path("h.rtf")),
                 QByteArray("{\\rtf1\\ansi\\deff0{\\info{\\author Quorvel}{\\title Literatur}}\r\n}"));
    }

    void htmlOperations_data()
    {
        QTest::addColumn<HtmlSteps>("steps");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("centred heading") << HtmlSteps([](HtmlWriter& w) {
            // A heading takes its level as a character, gets its alignment as an attribute and
            // escapes the ampersand in its text.
            w.heading('2', QStringLiteral("A & B"), ParaAlignment::Centre);
        }) << QByteArray("<H2 align=center>\r\nA &amp; B</H2>\r\n");
        QTest::newRow("left and right headings") << HtmlSteps([](HtmlWriter& w) {
            w.heading('1', QStringLiteral("L"), ParaAlignment::Left);
            w.heading('3', QStringLiteral("R"), ParaAlignment::Right);
        }) << QByteArray("<H1 align=left>\r\nL</H1>\r\n<H3 align=right>\r\nR</H3>\r\n");
        QTest::newRow("paragraphs")
            << HtmlSteps([](HtmlWriter& w) {
                   // Alignment 3 and 4 both come out as left, the same as 0.
                   for (int a : {0, 1, 2, 3, 4})
                       w.paragraph(a);
               })
            << QByteArray(
                   "<P align=left>\r\n<P align=center>\r\n<P align=right>\r\n<P align=left>\r\n<P align=left>\r\n");
        QTest::newRow("italic and bold") << HtmlSteps([](HtmlWriter& w) {
            w.text(TextStyle::Italic | TextStyle::Bold, QStringLiteral("x"));
        }) << QByteArray("<I><B>x</B></I>");
        QTest::newRow("every style") << HtmlSteps([](HtmlWriter& w) {
            // Ten style bits yield eight tags, opened in the order shown and closed in reverse.
            w.text(0x03FF, QStringLiteral("x"));
        }) << QByteArray("<I><B><U><STRIKE><BIG><SMALL><SUB><SUP>x</SUP></SUB></SMALL></BIG></STRIKE></U></B></I>");
        QTest::newRow("break and spaces") << HtmlSteps([](HtmlWriter& w) {
            w.lineBreak();
            w.spaces(2);
            // A count of zero writes nothing.
            w.spaces(0);
        }) << QByteArray("<BR>\r\n&nbsp;&nbsp;");
        // Characters outside Windows-1252 become decimal references, one per full code point, so
        // the emoji is a single reference rather than two surrogates; the en dash keeps its
        // Windows-1252 byte.
        QTest::newRow("outside Windows-1252") << HtmlSteps([](HtmlWriter& w) { w.text(0, QStringLiteral("Łα😀–")); })
                                              << QByteArray("&#321;&#945;&#128512;\x96");
    }

    void htmlOperations()
    {
        QFETCH(HtmlSteps, steps);
        QFETCH(QByteArray, body);
        HtmlWriter writer;
        // The arguments after the title are background and text colour indices, 3 and 0 giving the
        // white on black body in HtmlHeader.
        QCOMPARE(writer.open(path("op.htm"), QStringLiteral("T"), 3, 0), QString());
        steps(writer);
        QCOMPARE(writer.close(), QString());
        QCOMPARE(FileBytes(path("op.htm")), HtmlHeader + body + HtmlFooter);
    }

    void htmlBodyColours_data()
    {
        QTest::addColumn<int>("background");
        QTest::addColumn<int>("text");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("white on black") << 3 << 0 << QByteArray("<BODY bgcolor=white text=black>");
        QTest::newRow("navy and yellow") << 12 << 11 << QByteArray("<BODY bgcolor=navy text=yellow>");
        // Indices 10 and 16 produce the same body as 3 and 0.
        QTest::newRow("fallbacks") << 10 << 16 << QByteArray("<BODY bgcolor=white text=black>");
        QTest::newRow("aqua and lime") << 15 << 9 << QByteArray("<BODY bgcolor=aqua text=lime>");
    }

    void htmlBodyColours()
    {
        QFETCH(int, background);
        QFETCH(int, text);
        QFETCH(QByteArray, body);
        HtmlWriter writer;
        QVERIFY(writer.open(path("c.htm"), QStringLiteral("<T>"), background, text).isEmpty());
        QVERIFY(writer.close().isEmpty());
        QCOMPARE(FileBytes(path("c.htm")).split('\n').value(3), QByteArray("<TITLE><T></TITLE>\r"));
        QCOMPARE(FileBytes(path("c.htm")).split('\n').value(5), body + '\r');
    }

    void declaredCharsetReadsTheWrittenBytes()
    {
        const QString text = QStringLiteral("„Gödel“ – 5 € Łódź");
        HtmlWriter writer;
        QVERIFY(writer.open(path("charset.htm"), text, 3, 0).isEmpty());
        writer.text(0, text);
        QVERIFY(writer.close().isEmpty());
        const QByteArray bytes = FileBytes(path("charset.htm"));
        // Only the first 1024 bytes are searched for the declared charset, and the match ignores
        // case.
        const QRegularExpressionMatch declared =
            QRegularExpression(QStringLiteral("<META charset=([-\\w]+)>"), QRegularExpression::CaseInsensitiveOption)
                .match(QString::fromLatin1(bytes.left(1024)));
        QVERIFY2(declared.hasMatch(), bytes.constData());
        // The declared name must be one QStringDecoder knows, and decoding the bytes with it and
        // parsing them as HTML must give the original text back.
        QStringDecoder decoder(declared.captured(1).toLatin1().constData());
        QVERIFY(decoder.isValid());
        QTextDocument document;
        document.setHtml(decoder.decode(bytes));
        QCOMPARE(document.toPlainText().trimmed(), text);
    }

    void htmlEscape_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("escaped");
        QTest::newRow("example") << QStringLiteral("Müller & Söhne <1>")
                                 << QStringLiteral("M&uuml;ller &amp; S&ouml;hne &lt;1&gt;");
        QTest::newRow("quote") << QStringLiteral("\"a\"") << QStringLiteral("&quot;a&quot;");
        QTest::newRow("first and last of Latin-1") << QStringLiteral("¡ÿ") << QStringLiteral("&iexcl;&yuml;");
        QTest::newRow("named letters") << QStringLiteral("ÄßÆÐÞ×÷")
                                       << QStringLiteral("&Auml;&szlig;&AElig;&ETH;&THORN;&times;&divide;");
        QTest::newRow("signs") << QStringLiteral("§µ°½") << QStringLiteral("&sect;&micro;&deg;&frac12;");
        QTest::newRow("no-break space and others stay")
            << QStringLiteral("a\u00a0b€Ł'") << QStringLiteral("a\u00a0b€Ł'");
    }

    void htmlEscape()
    {
        QFETCH(QString, text);
        QFETCH(QString, escaped);
        QCOMPARE(HtmlEscape(text), escaped);
    }

    void everyLatin1EntityIsTheOneTheHtmlParserKnows()
    {
        // Covers 161 to 255, the same range that the Latin-1 row of htmlEscape starts and ends
        // with, and checks that QTextDocument turns each escape back into its character.
        for (char16_t u = 161; u <= 255; ++u) {
            QTextDocument document;
            document.setHtml(HtmlEscape(QString(QChar(u))));
            QCOMPARE(document.toPlainText(), QString(QChar(u)));
        }
    }

    void fileThatCannotBeCreatedIsAnError()
    {
        RtfWriter rtf;
        // A path inside a folder that does not exist makes open return an error text for both
        // writers, and no HTML file is left behind.
        QVERIFY(!rtf.open(path("no/such/folder/x.rtf"), {}, {}).isEmpty());
        HtmlWriter html;
        QVERIFY(!html.open(path("no/such/folder/x.htm"), {}, 3, 0).isEmpty());
        QVERIFY(!QFile::exists(path("no/such/folder/x.htm")));
    }

    void targetThatIsAFolderIsAnErrorAndStaysAFolder()
    {
        QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("folder.htm")));
        HtmlWriter writer;
        // The error may come from open or only from close; either way it must not be empty, and
        // the folder must survive.
        QString error = writer.open(path("folder.htm"), {}, 3, 0);
        if (error.isEmpty()) {
            writer.text(0, QStringLiteral("x"));
            error = writer.close();
        }
        QVERIFY(!error.isEmpty());
        QVERIFY(QFileInfo(path("folder.htm")).isDir());
    }
};

QTEST_MAIN(TestWriters)
#include "tst_writers.moc"
