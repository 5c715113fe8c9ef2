// Tests of the markup converter: text, line breaks, styles, fonts, colours, lists, entities and failures.
#include "biblio/MarkupToRtf.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QtTest>

namespace {

// Every fragment as "text|b i u size colour", block by block; a bulleted block starts with "* ".
QString Describe(const QTextDocument& document)
{
    QStringList blocks;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QStringList runs;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            QString flags;
            if (f.fontWeight() >= QFont::DemiBold)
                flags += QLatin1Char('b');
            if (f.fontItalic())
                flags += QLatin1Char('i');
            if (f.fontUnderline())
                flags += QLatin1Char('u');
            // The size is shown only when set and not the default 12 points of Document().
            if (f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() != 12)
                flags += QString::number(f.fontPointSize());
            // A colour is shown only when the fragment sets one.
            if (f.hasProperty(QTextFormat::ForegroundBrush))
                flags += f.foreground().color().name();
            runs << (flags.isEmpty() ? it.fragment().text() : it.fragment().text() + QLatin1Char('|') + flags);
        }
        blocks << (block.textList() ? QStringLiteral("* ") : QString()) + runs.join(QLatin1Char(' '));
    }
    return blocks.join(QLatin1Char('/'));
}

// The caller owns the returned document; the 12-point default is what Describe leaves unmarked.
QTextDocument* Document()
{
    auto* document = new QTextDocument;
    QFont font = document->defaultFont();
    font.setPointSize(12);
    document->setDefaultFont(font);
    return document;
}

} // namespace

class MarkupToRtfTest : public QObject {
    Q_OBJECT

private slots:
    void rendering_data()
    {
        QTest::addColumn<QString>("markup");
        QTest::addColumn<QString>("described");
        QTest::newRow("plain") << QStringLiteral("ab") << QStringLiteral("ab");
        QTest::newRow("bold inside a line") << QStringLiteral("a<B>b</B>c") << QStringLiteral("a b|b c");
        QTest::newRow("break") << QStringLiteral("x<BR>y") << QStringLiteral("x/y");
        // CR and LF are removed, not turned into breaks; only <BR> breaks a line.
        QTest::newRow("line ends dropped") << QStringLiteral("x\r\ny") << QStringLiteral("xy");
        QTest::newRow("tags in any case") << QStringLiteral("<i>a<U>b</u></I>c") << QStringLiteral("a|i b|iu c");
        QTest::newRow("font size and colour")
            << QStringLiteral("<FONT size='2' color=\"#FF0080\">r</FONT>n") << QStringLiteral("r|9#ff0080 n");
        QTest::newRow("blanks around the equals sign")
            << QStringLiteral("<font size = 5>s</font>") << QStringLiteral("s|18");
        QTest::newRow("size beyond 6") << QStringLiteral("<FONT size=9>s</FONT>") << QStringLiteral("s|30");
        // Size 3 renders at the default 12 points, so b shows only its colour; each </FONT>
        // restores the font before it.
        QTest::newRow("nested fonts pop in turn")
            << QStringLiteral("<FONT size=1>a<FONT size=3 color=#00ff00>b</FONT>c</FONT>d")
            << QStringLiteral("a|6 b|#00ff00 c|6 d");
        QTest::newRow("headings") << QStringLiteral("<H1>a</H1><H7>b</H7>c") << QStringLiteral("a|6 b|27 c");
        // A closing tag without an opening one is ignored.
        QTest::newRow("unbalanced closing font") << QStringLiteral("a</FONT>b") << QStringLiteral("a b");
        QTest::newRow("unknown tags ignored") << QStringLiteral("<P class=x>a<SPAN>b") << QStringLiteral("ab");
        // Named letter entities and &lt; and &gt; are decoded, while &amp; and the unknown &x stay
        // literal.
        QTest::newRow("entities") << QStringLiteral("&Ouml;l &auml;&szlig; &lt;&gt; &amp; &x")
                                  << QStringLiteral("Öl äß <> &amp; &x");
        // Each <LI> starts a bulleted block, and closing the list leaves an empty block before
        // "after".
        QTest::newRow("list") << QStringLiteral("Items:<UL><LI>one<LI>two</UL>after")
                              << QStringLiteral("Items:/* one/* two//after");
        // A tag cut off at the end is dropped and the conversion still succeeds.
        QTest::newRow("markup ending inside a tag") << QStringLiteral("a<B") << QStringLiteral("a");
    }

    void rendering()
    {
        QFETCH(QString, markup);
        QFETCH(QString, described);
        std::unique_ptr<QTextDocument> document(Document());
        // The old text proves that the conversion replaces the document's content.
        document->setPlainText(QStringLiteral("old content"));
        QVERIFY(MarkupToRichEdit(markup, document.get()));
        QCOMPARE(Describe(*document), described);
    }

    void faultyAttributesStopTheRendering_data()
    {
        QTest::addColumn<QString>("markup");
        QTest::newRow("size not a number") << QStringLiteral("kept<FONT size=big>lost");
        QTest::newRow("colour not hexadecimal") << QStringLiteral("kept<FONT color=#12345G>lost");
        QTest::newRow("colour too short") << QStringLiteral("kept<FONT color=#123>lost");
    }

    void faultyAttributesStopTheRendering()
    {
        QFETCH(QString, markup);
        std::unique_ptr<QTextDocument> document(Document());
        // A faulty attribute makes the conversion fail, and the text before the faulty tag stays
        // in the document.
        QVERIFY(!MarkupToRichEdit(markup, document.get()));
        QCOMPARE(document->toPlainText(), QStringLiteral("kept"));
    }
};

QTEST_MAIN(MarkupToRtfTest)
#include "tst_markuptortf.moc"
