// Tests of the RTF reader and writer.
#include "platform/DocumentDescription.h"
#include "platform/RichText.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

namespace {

// The character format of the first fragment whose text is exactly the given one.
QTextCharFormat FormatOf(const QTextDocument& document, const QString& text)
{
    // Each block is split into fragments, runs of one format, so the given text must match a whole
    // run and not part of one.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().text() == text)
                return it.fragment().charFormat();
    // An unmatched text gives a default format after a warning, so the checks that follow fail
    // with the document's text printed.
    qWarning() << "no fragment" << text << "in" << document.toPlainText();
    return {};
}

} // namespace

class TestRichText : public QObject {
    Q_OBJECT

private slots:
    void plainText_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("plain");

        // A value that is not RTF comes back unchanged, braces, backslash and line end included.
        QTest::newRow("not rtf stays unchanged")
            << QStringLiteral("plain {\\b text}\r\n") << QStringLiteral("plain {\\b text}\r\n");
        // The output keeps the two blanks written around the bold word as single blanks, "\\b0 "
        // eats one, and ends each paragraph with a newline except the last.
        QTest::newRow("rich edit output") << QStringLiteral(
            "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\r\n"
            "\\viewkind4\\uc1\\pard\\f0\\fs22 Erste \\b fett\\b0  Zeile\\par\r\nZweite\\par\r\n}\r\n")
                                          << QStringLiteral("Erste fett Zeile\nZweite");
        QTest::newRow("last paragraph mark adds no line") << QStringLiteral("{\\rtf1 A\\par}") << QStringLiteral("A");
        // Two paragraph marks give one newline: only the final mark adds no line.
        QTest::newRow("empty paragraph before the last mark")
            << QStringLiteral("{\\rtf1 A\\par\\par}") << QStringLiteral("A\n");
        QTest::newRow("line and tab") << QStringLiteral("{\\rtf1 a\\line b\\tab c}") << QStringLiteral("a\nb\tc");
        QTest::newRow("escaped braces and backslash")
            << QStringLiteral("{\\rtf1 a\\{b\\}c\\\\d}") << QStringLiteral("a{b}c\\d");
        // Hex escapes are read as Windows-1252 bytes.
        QTest::newRow("windows-1252 hex") << QStringLiteral("{\\rtf1 M\\'fcller \\'80}") << QStringLiteral("Müller €");
        QTest::newRow("unicode with fallback") << QStringLiteral("{\\rtf1 \\u8364?x}") << QStringLiteral("€x");
        // A hex escape counts as one fallback character, so "\\'80" is skipped whole and the
        // following blank is text.
        QTest::newRow("unicode skips a hex fallback")
            << QStringLiteral("{\\rtf1 \\u8364\\'80 x}") << QStringLiteral("€ x");
        QTest::newRow("uc2 skips two") << QStringLiteral("{\\rtf1\\uc2 \\u8364??x}") << QStringLiteral("€x");
        QTest::newRow("uc0 skips none") << QStringLiteral("{\\rtf1\\uc0\\u8364 x}") << QStringLiteral("€x");
        QTest::newRow("uc is scoped to its group")
            << QStringLiteral("{\\rtf1{\\uc0 a}\\u8364?x}") << QStringLiteral("a€x");
        // Negative values are 16-bit code units taken as signed: -255 + 65536 = 65281, U+FF01.
        QTest::newRow("negative unicode") << QStringLiteral("{\\rtf1 \\u-255?}") << QStringLiteral("！");
        // -10179 + 65536 = 0xD83D and -8704 + 65536 = 0xDE00, a high and low surrogate that join
        // into one character.
        QTest::newRow("surrogate pair") << QStringLiteral("{\\rtf1 \\u-10179?\\u-8704?}") << QStringLiteral("😀");
        QTest::newRow("ignorable and skipped destinations")
            << QStringLiteral("{\\rtf1{\\*\\generator Riched20;}{\\info{\\author Anna}}{\\stylesheet{\\s0 Normal;}}"
                              "{\\colortbl;\\red1\\green2\\blue3;}text}")
            << QStringLiteral("text");
        // The whole picture group, nested groups included, is skipped; the hex picture data gives
        // no text.
        QTest::newRow("picture with nested groups")
            << QStringLiteral("{\\rtf1 a{\\pict{\\*\\blipuid 1}\\pngblip 89504e}b}") << QStringLiteral("ab");
        // \\bin3 takes the next three characters as raw data, so the braces among them do not
        // count as groups.
        QTest::newRow("binary data with braces")
            << QStringLiteral("{\\rtf1 a{\\*\\blob\\bin3 }{}}b}") << QStringLiteral("ab");
        // Unknown control words and their numeric arguments, negative ones too, are dropped, as is
        // the unknown control symbol "\\|".
        QTest::newRow("unknown control words")
            << QStringLiteral("{\\rtf1 \\foo12 a\\bar-3 b\\|c}") << QStringLiteral("abc");
        QTest::newRow("field result kept, instruction dropped")
            << QStringLiteral("{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}}")
            << QStringLiteral("link");
        // Raw line ends in the source are ignored, but a backslash before one is a paragraph mark.
        QTest::newRow("source line ends are no text")
            << QStringLiteral("{\\rtf1 a\r\nb\\\r\nc}") << QStringLiteral("ab\nc");
        QTest::newRow("quotes and dashes") << QStringLiteral("{\\rtf1 it\\rquote s \\ldblquote x\\rdblquote  \\endash}")
                                           << QStringLiteral("it’s “x” –");
        QTest::newRow("no-break space as a blank") << QStringLiteral("{\\rtf1 a\\~b}") << QStringLiteral("a b");
        // Reading stops at the brace that closes the outer group.
        QTest::newRow("text after the document is ignored") << QStringLiteral("{\\rtf1 a}b") << QStringLiteral("a");
    }
    void plainText()
    {
        QFETCH(QString, value);
        QFETCH(QString, plain);
        QCOMPARE(RtfToPlainText(value), plain);
        // Whenever the value is RTF, loading it into a document must give the same plain text as
        // the direct conversion.
        if (IsRtf(value)) {
            QTextDocument document;
            RtfToDocument(value, &document);
            QCOMPARE(document.toPlainText(), plain);
        }
    }

    void readsCharacterFormatting()
    {
        QTextDocument document;
        RtfToDocument(QStringLiteral("{\\rtf1{\\fonttbl{\\f0\\fnil Arial;}{\\f1\\froman\\fcharset0 Times New Roman;}}"
                                     "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
                                     "\\f1\\fs28 sized\\f0\\fs20 \\b bold\\b0 \\i italic\\i0 \\ul under\\ulnone  "
                                     "\\ul0 \\cf1 red\\cf2 blue\\cf0 auto{\\b\\i inner}outer\\b\\i\\plain  plain}"),
                      &document);
        // \\f1 picks the Times New Roman entry of the font table; \\fs28 is in half points, so the
        // size is 14.0.
        QCOMPARE(FamilyOf(FormatOf(document, QStringLiteral("sized"))), QStringLiteral("Times New Roman"));
        QCOMPARE(FormatOf(document, QStringLiteral("sized")).fontPointSize(), 14.0);
        const QTextCharFormat bold = FormatOf(document, QStringLiteral("bold"));
        QCOMPARE(bold.fontWeight(), int(QFont::Bold));
        QCOMPARE(FamilyOf(bold), QStringLiteral("Arial"));
        QCOMPARE(bold.fontPointSize(), 10.0);
        QVERIFY(!bold.fontItalic());
        QVERIFY(FormatOf(document, QStringLiteral("italic")).fontItalic());
        QCOMPARE(FormatOf(document, QStringLiteral("italic")).fontWeight(), int(QFont::Normal));
        QVERIFY(FormatOf(document, QStringLiteral("under")).fontUnderline());
        QCOMPARE(FormatOf(document, QStringLiteral("red")).foreground().color(), QColor(255, 0, 0));
        QCOMPARE(FormatOf(document, QStringLiteral("blue")).foreground().color(), QColor(0, 0, 255));
        // \\cf0 means the automatic colour, so no foreground property is set rather than a black
        // one.
        QVERIFY(!FormatOf(document, QStringLiteral("auto")).hasProperty(QTextFormat::ForegroundBrush));
        const QTextCharFormat inner = FormatOf(document, QStringLiteral("inner"));
        QVERIFY(inner.fontWeight() == QFont::Bold && inner.fontItalic());
        const QTextCharFormat outer = FormatOf(document, QStringLiteral("outer"));
        // The group's bold and italic end with it, so "outer" is normal again.
        QVERIFY(outer.fontWeight() == QFont::Normal && !outer.fontItalic());
        const QTextCharFormat plain = FormatOf(document, QStringLiteral(" plain"));
        // \\plain resets to the default format: no family and no point size at all, not Arial or
        // 10 points.
        QVERIFY(plain.fontWeight() == QFont::Normal && !plain.fontItalic() && FamilyOf(plain).isEmpty());
        QVERIFY(!plain.hasProperty(QTextFormat::FontPointSize));
    }

    void readsParagraphAlignment()
    {
        QTextDocument document;
        RtfToDocument(
            QStringLiteral("{\\rtf1\\pard\\qc centred\\par\\pard\\qr right\\par\\qj justified\\par\\pard left\\par"
                           "\\qc{\\qr last}}"),
            &document);
        // The last paragraph has no \\par but still makes a fifth block.
        QCOMPARE(document.blockCount(), 5);
        QCOMPARE(HorizontalAlignment(document.findBlockByNumber(0)), Qt::AlignHCenter);
        QCOMPARE(HorizontalAlignment(document.findBlockByNumber(1)), Qt::AlignRight);
        // \\qj without \\pard replaces the right alignment of the previous paragraph.
        QCOMPARE(HorizontalAlignment(document.findBlockByNumber(2)), Qt::AlignJustify);
        QCOMPARE(HorizontalAlignment(document.findBlockByNumber(3)), Qt::AlignLeft);
        // The \\qr inside the group is in force when the paragraph ends, so the last block is
        // right-aligned despite the \\qc outside.
        QCOMPARE(HorizontalAlignment(document.findBlockByNumber(4)), Qt::AlignRight);
    }

    void plainValueIsLoadedAsText()
    {
        QTextDocument document;
        // The text is not RTF, so it is loaded as plain text with braces and backslash kept.
        RtfToDocument(QStringLiteral("first {line}\nsecond \\b"), &document);
        QCOMPARE(document.toPlainText(), QStringLiteral("first {line}\nsecond \\b"));
    }

    void documentRoundTrip()
    {
        QTextDocument document;
        QTextCursor cursor(&document);
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        QTextCharFormat styled;
        styled.setFontItalic(true);
        styled.setFontUnderline(true);
        styled.setFontFamilies({QStringLiteral("DejaVu Serif")});
        styled.setFontPointSize(13.5);
        styled.setForeground(QColor(10, 120, 200));
        QTextCharFormat coloured;
        coloured.setForeground(QColor(200, 0, 0));
        coloured.setFontFamilies({QStringLiteral("Arial")});
        cursor.insertText(QStringLiteral("Plain {braces} \\ and "), {});
        cursor.insertText(QStringLiteral("bold"), bold);
        QTextBlockFormat centred;
        centred.setAlignment(Qt::AlignHCenter);
        cursor.insertBlock(centred);
        // The text mixes a non-Latin character, an emoji, a tab, a line separator and a no-break
        // space, each of which must survive the trip through RTF.
        cursor.insertText(QStringLiteral("Müller € 中 😀\ttab") + QChar(0x2028) + QStringLiteral("next") + QChar(0x00A0)
                              + QStringLiteral("x"),
                          styled);
        cursor.insertText(QStringLiteral(" red"), coloured);
        QTextBlockFormat right;
        right.setAlignment(Qt::AlignRight);
        cursor.insertBlock(right);
        QTextBlockFormat justified;
        justified.setAlignment(Qt::AlignJustify);
        // An empty character format is passed so the block does not carry over the styled format.
        cursor.insertBlock(justified, {});
        cursor.insertText(QStringLiteral("justified 12"), bold);
        // The document ends with an empty paragraph, which the round trip must keep.
        cursor.insertBlock(QTextBlockFormat(), {});

        const QString rtf = DocumentToRtf(&document);
        QVERIFY(IsRtf(rtf));
        QTextDocument readBack;
        RtfToDocument(rtf, &readBack);
        // Describe compares text, character formats and alignment in one go; the next two checks
        // compare plain text through both reading paths.
        QCOMPARE(Describe(readBack), Describe(document));
        QCOMPARE(readBack.toPlainText(), document.toPlainText());
        QCOMPARE(RtfToPlainText(rtf), document.toPlainText());
        // Writing the read-back document must give exactly the same RTF, so the output is stable
        // under a second trip.
        QCOMPARE(DocumentToRtf(&readBack), rtf);
    }

    void emptyDocumentRoundTrip()
    {
        QTextDocument empty;
        QTextDocument readBack;
        RtfToDocument(DocumentToRtf(&empty), &readBack);
        // An empty document still has one block, and reading its RTF back must not add a second.
        QCOMPARE(readBack.blockCount(), 1);
        QVERIFY(readBack.isEmpty());
        QCOMPARE(RtfToPlainText(DocumentToRtf(&empty)), QString());
    }
};

QTEST_MAIN(TestRichText)
#include "tst_richtext.moc"
