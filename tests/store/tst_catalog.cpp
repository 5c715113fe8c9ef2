// Tests of the text catalogue: the numbers each language holds, lookups and field-title translation.
#include "store/Catalog.h"

#include <QSet>
#include <QtTest>

namespace {

// Both ends are included, so Range(1, 3) gives {1, 2, 3}.
QSet<int> Range(int first, int last)
{
    QSet<int> numbers;
    for (int n = first; n <= last; ++n)
        numbers.insert(n);
    return numbers;
}

// The numbers present in every language, before the language-only ones are added.
QSet<int> SharedNumbers()
{
    // The ranges skip 27, 35 and 95 and hold 368 numbers. The 26 single numbers below bring that
    // to 394.
    QSet<int> numbers = Range(1, 26) + Range(28, 34) + Range(36, 94) + Range(96, 106) + Range(125, 134)
                        + Range(213, 219) + Range(400, 436) + Range(501, 639) + Range(901, 972);
    for (int n : {201, 204, 205, 208, 210, 211, 221, 234, 236, 247, 258, 260, 276,
                  281, 282, 287, 288, 291, 295, 296, 301, 306, 316, 325, 326, 332})
        numbers.insert(n);
    // These five are not in every language, so they are removed here. Each language's "only" set
    // adds back the ones it holds. That leaves 389 shared numbers.
    for (int n : {75, 98, 534, 561, 610})
        numbers.remove(n);
    return numbers;
}

// Texts the program adds to the catalogue, present in every language.
const QSet<int> AddedNumbers = {190, 191, 192, 193, 194, 195, 196, 197, 199, 365, 366, 367, 368, 369, 640,
                                641, 642, 643, 644, 645, 646, 650, 651, 652, 653, 654, 655, 656, 657, 658,
                                660, 661, 662, 663, 664, 665, 666, 667, 668, 669, 680, 681, 682, 683, 720,
                                721, 860, 861, 862, 863, 864, 865, 866, 867, 868, 875, 877, 878, 879, 880,
                                881, 882, 883, 884, 885, 886, 887, 888, 889, 890, 891, 892};

// Checks numbers 0 to 999 relative to offset. A number counts as present only when its entry is
// non-empty, so an empty entry such as 27 counts as missing.
QSet<int> NumbersPresent(int offset)
{
    QSet<int> numbers;
    for (int n = 0; n < 1000; ++n)
        if (!CatalogEntry(n + offset).isEmpty())
            numbers.insert(n);
    return numbers;
}

} // namespace

class TestCatalog : public QObject {
    Q_OBJECT

private slots:
    // lookup changes LanguageOffset, so each test starts with it reset to 1000.
    void init() { LanguageOffset = 1000; }

    void numbersPerLanguage_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<QSet<int>>("only");
        QTest::addColumn<int>("count");
        // With 389 shared numbers, German adds 3 to make 392, and the other languages add 4 to
        // make 393. The count column catches a mistake in the expected sets themselves.
        QTest::newRow("German") << 0 << QSet<int>{75, 98, 534} << 392;
        QTest::newRow("English") << 1000 << QSet<int>{534, 561, 610, 705} << 393;
        QTest::newRow("French") << 2000 << QSet<int>{534, 561, 610, 705} << 393;
        QTest::newRow("Spanish") << 3000 << QSet<int>{534, 561, 610, 705} << 393;
    }
    void numbersPerLanguage()
    {
        QFETCH(int, offset);
        QFETCH(QSet<int>, only);
        QFETCH(int, count);
        const QSet<int> expected = SharedNumbers() + only;
        QCOMPARE(expected.size(), count);
        // The added texts must all be there. They are then taken out, so the two differences below
        // compare only the listed numbers. Extra numbers and missing numbers fail separately.
        QVERIFY(NumbersPresent(offset).contains(AddedNumbers));
        const QSet<int> present = NumbersPresent(offset) - AddedNumbers;
        QCOMPARE(present - expected, QSet<int>());
        QCOMPARE(expected - present, QSet<int>());
    }

    void lookup_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("text");
        QTest::newRow("delete question") << 1000 << 52 << "Delete record?";
        QTest::newRow("record count") << 1000 << 7 << "record(s).";
        QTest::newRow("header label") << 1000 << 582 << "Literature Management for BibTeX, LyX, OpenOffice and Word";
        QTest::newRow("two blanks kept") << 1000 << 99 << "Filter:  ON";
        QTest::newRow("negative tag caption") << 1000 << 80 << "Confirm delete";
        QTest::newRow("filter form") << 1000 << 11 << "Quorvel database (*.qvd)|*.QVD";
        QTest::newRow("document error") << 1000 << 425 << "Compressed file must be decompressed before exectution.";
        QTest::newRow("month") << 1000 << 411 << "December";
        QTest::newRow("field type") << 1000 << 906 << "Type";
        QTest::newRow("bibtex type field") << 1000 << 927 << "Type";
        QTest::newRow("entry type") << 1000 << 955 << "Ph.D. thesis";
        // 534 is among the numbers taken out of the shared set, yet it has a text in English, as
        // each language's "only" set expects.
        QTest::newRow("status bar only outside German") << 1000 << 534 << "Rec. No.";
        QTest::newRow("German load failure")
            << 0 << 12 << "Datei konnte nicht geladen werden. Alte Datei wird weiter verwendet.";
        QTest::newRow("German umlaut") << 0 << 22 << "Keine gültige EAN-Nummer! (13 Ziffern, meist beginnend mit 978.)";
        QTest::newRow("German total") << 0 << 98 << "insgesamt";
        QTest::newRow("German author title") << 0 << 902 << "Autor(en)";
        QTest::newRow("German type title") << 0 << 906 << "Typ";
        QTest::newRow("German type caption") << 0 << 950 << "Artikel";
        QTest::newRow("German unpublished caption") << 0 << 954 << "Unveröff.";
        QTest::newRow("English load failure") << 1000 << 12 << "File could not be loaded. The old file remains in use.";
        QTest::newRow("French load failure")
            << 2000 << 12 << "Le fichier n'a pas pu être chargé. L'ancien fichier reste utilisé.";
        QTest::newRow("Spanish load failure")
            << 3000 << 12 << "No se pudo cargar el archivo. Se sigue usando el archivo anterior.";
        QTest::newRow("record number in German") << 0 << 534 << "Datensatz-Nr.";
        // 27 is in no range, so every language returns an empty text. Negative numbers and the gap
        // at 700 give empty texts as well.
        QTest::newRow("27 in German") << 0 << 27 << "";
        QTest::newRow("27 in English") << 1000 << 27 << "";
        QTest::newRow("27 in French") << 2000 << 27 << "";
        QTest::newRow("27 in Spanish") << 3000 << 27 << "";
        QTest::newRow("negative hint") << 1000 << -220 << "";
        QTest::newRow("gap between ranges") << 1000 << 700 << "";
    }
    void lookup()
    {
        QFETCH(int, offset);
        QFETCH(int, number);
        QFETCH(QString, text);
        // The test expects CatalogText(n) to equal CatalogEntry(n + LanguageOffset) for the offset
        // just set.
        LanguageOffset = offset;
        QCOMPARE(CatalogText(number), text);
        QCOMPARE(CatalogEntry(number + offset), text);
    }

    void fieldTitlesAreDistinct_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<bool>("typeTitlesShared");
        QTest::newRow("German") << 0 << false;
        QTest::newRow("English") << 1000 << true;
        QTest::newRow("French") << 2000 << true;
        QTest::newRow("Spanish") << 3000 << true;
    }
    // Title lookups take the last matching field, so a title shared by accident hides a field;
    // only the entry type (5) and BibTeX's type field (26) may share one, and never in German.
    void fieldTitlesAreDistinct()
    {
        QFETCH(int, offset);
        QFETCH(bool, typeTitlesShared);
        // Entries 906 and 927 are titles 5 and 26 of the block that starts at 901. Outside German
        // they both read "Type", while German has "Typ" at 906.
        QCOMPARE(CatalogEntry(906 + offset) == CatalogEntry(927 + offset), typeTitlesShared);
        QHash<QString, int> seen;
        // Checks titles 901 to 945, 45 titles in all. seen keeps the last n for each title,
        // because insert overwrites.
        for (int n = 0; n <= 44; ++n) {
            const QString title = CatalogEntry(901 + n + offset);
            // The only repeat allowed is title 26 when the earlier holder of the same text is
            // title 5.
            const bool sharedTypeTitle = n == 26 && seen.value(title, -1) == 5;
            QVERIFY2(!seen.contains(title) || sharedTypeTitle, qPrintable(title));
            seen.insert(title, n);
        }
    }

    void textsFitTheBuffer()
    {
        int longest = 0;
        // The range -1000 to 4999 covers all four language offsets, 0 to 3999. Requiring a text
        // longer than 100 shows that the scan reached real entries.
        for (int id = -1000; id < 5000; ++id)
            longest = qMax(longest, int(CatalogEntry(id).size()));
        QVERIFY(longest > 100);
        QVERIFY(longest <= 254);
    }

    void translateFieldTitle_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("result");
        QTest::newRow("English to German") << "Author(s)" << 1000 << 0 << "Autor(en)";
        QTest::newRow("case ignored") << "AUTHOR(S)" << 1000 << 0 << "Autor(en)";
        // A source of -1 takes the text as a field name, not a title. It is matched without regard
        // to case, so "autor" finds Autor.
        QTest::newRow("field name to English") << "autor" << -1 << 1000 << "Author(s)";
        QTest::newRow("field name to German") << "Kuerzel" << -1 << 0 << "Kürzel";
        QTest::newRow("type field name") << "Typ" << -1 << 1000 << "Type";
        // English "Type" matches both 906 and 927. The last match, 927, wins, so German gives
        // "Art" and not "Typ".
        QTest::newRow("shared title, last match") << "Type" << 1000 << 0 << "Art";
        QTest::newRow("German to English") << "Typ" << 0 << 1000 << "Type";
        QTest::newRow("same language") << "Whatever" << 1000 << 1000 << "Whatever";
        QTest::newRow("unknown title") << "Stars" << 1000 << 0 << "Stars";
        QTest::newRow("unknown field name") << "Stars" << -1 << 1000 << "Stars";
        // A source of -1 matches only field names. A title such as "Author(s)" is not one, so it
        // comes back unchanged.
        QTest::newRow("title is no field name") << "Author(s)" << -1 << 0 << "Author(s)";
    }
    void translateFieldTitle()
    {
        QFETCH(QString, text);
        QFETCH(int, source);
        QFETCH(int, target);
        QFETCH(QString, result);
        QCOMPARE(TranslateFieldTitle(text, source, target), result);
    }
};

QTEST_APPLESS_MAIN(TestCatalog)
#include "tst_catalog.moc"
