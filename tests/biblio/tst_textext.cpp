// Tests of the rendering of TeX markup as text.
#include "biblio/TexText.h"
#include "store/Schema.h"

#include <QtTest>

class TestTexText : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs a field value as stored with the text expected on screen; the rows cover
    // blank handling, accents, letter commands, dashes, logos, unknown commands and malformed
    // input.
    void rendersMarkup_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");

        QTest::newRow("plain text") << "Anna B. Miller"
                                    << "Anna B. Miller";
        // Line breaks, CR LF, tabs and indentation after them all fold into a single blank, and
        // the case-protecting braces vanish.
        QTest::newRow("wrapped title") << "On the {L}imits of\n    Word\r\n\tProcessors"
                                       << "On the Limits of Word Processors";
        // A trailing line break turns into one trailing blank rather than being trimmed, and a
        // double blank or a tab inside the text folds the same way.
        QTest::newRow("run of blanks without markup") << "Anna  B.\tMiller\n"
                                                      << "Anna B. Miller ";
        // The line break and indentation after a letter command end the command and are dropped,
        // so the two halves join into one word.
        QTest::newRow("line break after a letter command") << "Gro\\ss\n   e"
                                                           << "Große";
        QTest::newRow("blanks inside a text command") << "\\emph{a \n  b}"
                                                      << "a b";
        // Each tilde gives its own no-break space, and runs of them are not folded the way
        // ordinary blanks are.
        QTest::newRow("no-break spaces stay") << "a~~b"
                                              << "a\u00a0\u00a0b";
        QTest::newRow("single hyphen and apostrophe") << "O'Neil-Smith"
                                                      << "O'Neil-Smith";
        QTest::newRow("case-protecting group") << "Notes on {T}ypesetting"
                                               << "Notes on Typesetting";
        QTest::newRow("nested groups") << "{{IEEE} {T}rans.}"
                                       << "IEEE Trans.";
        QTest::newRow("converted umlaut in braces") << "G{ö}del"
                                                    << "Gödel";
        // The two spellings of the dotless-i accent, with the group around the whole or only
        // around the argument, must give the same letter.
        QTest::newRow("acute over dotless i") << "Mar{\\'\\i}a"
                                              << "María";
        QTest::newRow("acute over dotless i in a group") << "Mar\\'{\\i}a"
                                                         << "María";
        QTest::newRow("umlaut command") << "G\\\"odel"
                                        << "Gödel";
        QTest::newRow("umlaut command in braces") << "{\\\"O}sterreich"
                                                  << "Österreich";
        QTest::newRow("accent with group argument") << "Erd\\H{o}s"
                                                    << "Erdős";
        // A command made of a letter, such as the cedilla, needs a blank to end its name, and that
        // blank is consumed rather than shown.
        QTest::newRow("letter accent after a blank") << "Fran\\c cois"
                                                     << "François";
        // After an accent whose name is a symbol, a blank before the argument is skipped too.
        QTest::newRow("blank after a symbol accent") << "\\' e"
                                                     << "é";
        QTest::newRow("caron") << "\\v{S}koda"
                               << "Škoda";
        QTest::newRow("ring") << "\\r{A}ngstr\\\"om"
                              << "Ångström";
        QTest::newRow("breve and ogonek") << "\\u{g} \\k{a}"
                                          << "ğ ą";
        // Given a group argument, the accent lands only on its first letter and the rest of the
        // group is copied unchanged.
        QTest::newRow("accent on the first letter of a group") << "\\'{ab}"
                                                               << "áb";
        // An accent with an empty group yields the accent's own character, here a plain tilde.
        QTest::newRow("empty accent group") << "\\~{}user"
                                            << "~user";
        // An accent with nothing after it is kept exactly as written, backslash included.
        QTest::newRow("accent without argument") << "end\\'"
                                                 << "end\\'";
        QTest::newRow("sharp s in braces") << "Stra{\\ss}e"
                                           << "Straße";
        QTest::newRow("sharp s eats the blank after it") << "Stra\\ss e"
                                                         << "Straße";
        QTest::newRow("letter commands") << "{\\o} {\\O} {\\ae} {\\AE} {\\oe} {\\aa} {\\AA} {\\l}{\\L}"
                                         << "ø Ø æ Æ œ å Å łŁ";
        QTest::newRow("dotless i alone") << "{\\i}"
                                         << "ı";
        QTest::newRow("en dash") << "12--34"
                                 << "12–34";
        QTest::newRow("em dash") << "yes---no"
                                 << "yes—no";
        // Dashes are matched longest first: four hyphens give one em dash for the first three and
        // a plain hyphen for the fourth.
        QTest::newRow("four hyphens") << "a----b"
                                      << "a—-b";
        QTest::newRow("tie") << "D.~E. Knuth"
                             << "D.\u00A0E. Knuth";
        QTest::newRow("escaped specials") << "R\\&D at 5\\% \\$3 \\#1 a\\_b \\{x\\}"
                                          << "R&D at 5% $3 #1 a_b {x}";
        QTest::newRow("curly quotes") << "``Quoted''"
                                      << "“Quoted”";
        QTest::newRow("font switch") << "{\\em Nature} and {\\bf Bold}"
                                     << "Nature and Bold";
        QTest::newRow("text command") << "\\emph{Nature} \\textbf{G\\\"odel}"
                                      << "Nature Gödel";
        QTest::newRow("logos") << "The {\\LaTeX} Companion, \\BibTeX\\ and {\\LaTeXe}"
                               << "The LaTeX Companion, BibTeX and LaTeX2ε";
        // A logo command swallows the blank after it, as in TeXbook, while an empty group ends the
        // command and leaves the following blank in place.
        QTest::newRow("logo eats the blank after it, not an empty group") << "The \\TeX book, \\MF{} book"
                                                                          << "The TeXbook, METAFONT book";
        QTest::newRow("ellipsis") << "and so on\\ldots"
                                  << "and so on…";
        // An unknown command is kept with its backslash, and the control space after it becomes an
        // ordinary blank.
        QTest::newRow("unknown command") << "\\foo\\ Companion"
                                         << "\\foo Companion";
        // The group of an unknown command keeps its braces, yet its content is still converted, so
        // the double hyphen becomes an en dash.
        QTest::newRow("unknown command keeps its group") << "\\url{a--b} x"
                                                         << "\\url{a–b} x";
        QTest::newRow("unknown command keeps the blank after it") << "\\foo bar"
                                                                  << "\\foo bar";
        // Text between dollar signs is copied verbatim, braces included, while braces outside it
        // are still removed.
        QTest::newRow("math stays as written") << "$10^{-3}$ and {A}"
                                               << "$10^{-3}$ and A";
        QTest::newRow("stray closing brace is data") << "a}b"
                                                     << "a}b";
        QTest::newRow("unclosed group") << "{abc"
                                        << "abc";
        QTest::newRow("trailing backslash") << "a\\"
                                            << "a\\";
        // The accent on a character outside the basic plane becomes a combining acute after the
        // full surrogate pair instead of being applied between its halves.
        QTest::newRow("character outside the basic plane") << "\\'{\U0001D400}"
                                                           << "\U0001D400\u0301";
    }

    void rendersMarkup()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        // The copy taken before the call shows that TexToText leaves its argument unchanged.
        const QString before = stored;
        QCOMPARE(TexToText(stored), shown);
        QCOMPARE(stored, before);
    }

    // The citation key and the URL are shown as stored, while the title and the first optional
    // field get the same conversion as the rows above.
    void keysAndAddressesStayAsStored_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("shown");
        QTest::newRow("key") << int(Field::Kuerzel) << "a--b~{c}";
        QTest::newRow("url") << int(Field::URL) << "a--b~{c}";
        QTest::newRow("title") << int(Field::Titel) << "a–b\u00A0c";
        // FirstOptionalField is already an int, so no cast is needed, unlike the Field members.
        QTest::newRow("optional field") << FirstOptionalField << "a–b\u00A0c";
    }

    void keysAndAddressesStayAsStored()
    {
        QFETCH(int, field);
        QFETCH(QString, shown);
        QCOMPARE(DisplayText(field, QStringLiteral("a--b~{c}")), shown);
    }
};

QTEST_MAIN(TestTexText)
#include "tst_textext.moc"
