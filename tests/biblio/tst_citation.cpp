// Tests of the author names, their joining, the citation after the mask and the bookmark name.
#include "biblio/Authors.h"
#include "biblio/Citation.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "store/Catalog.h"
#include "store/DataModule.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Persons "Given1 Family1 and Given2 Family2 ..." until the text is at least the given length.
QString ManyAuthors(int length, QStringList& surnames)
{
    QStringList persons;
    for (int i = 1; persons.join(QStringLiteral(" and ")).size() < length; ++i) {
        persons << QStringLiteral("Given%1 Family%1").arg(i);
        surnames << QStringLiteral("Family%1").arg(i);
    }
    return persons.join(QStringLiteral(" and "));
}

} // namespace

// All slots share one Table and one temporary home; init rebuilds the settings file and the single
// record, so each test starts from the default mask and a known record.
class TestCitation : public QObject {
    Q_OBJECT

    QTemporaryDir home;
    Table table;

    // Writes one key of section Quoting through a new SettingsFile object; buildCitation and the
    // mask tests rely on the next BuildCitation seeing the value.
    void writeQuoting(const QString& key, const QString& value)
    {
        SettingsFile().writeString(QStringLiteral("Quoting"), key, value);
    }

private slots:
    void initTestCase()
    {
        // Set before any settings are touched, so everything that later resolves the home
        // directory sees the temporary one.
        qputenv("QUORVEL_HOME", home.path().toUtf8());
        DataModule::createSchema(table);
    }

    void init()
    {
        // Deleting the file and reopening gives the default mask, which maskIsReadAtEveryCitation
        // and the "defaults" rows expect as "Müller, Hans (2001)".
        QFile::remove(SettingsFilePath());
        ReopenSettingsFile();
        // Offset 0 selects the German joiner "und", which the "defaults, two authors" row expects.
        LanguageOffset = 0;
        table.emptyTable();
        table.append();
        // The key holds ":", "-" and "/" so every buildCitation row also checks that they become
        // "_" in the bookmark name "Smith_2001_a_b".
        table.setText(Field::Kuerzel, QStringLiteral("Smith:2001-a/b"));
        table.setText(Field::Autor, QStringLiteral("Hans Müller"));
        table.setText(Field::Jahr, QStringLiteral("2001"));
        // Braces and "--" let the rows that show the title check that markup is rendered, as
        // "Typesetting–Notes".
        table.setText(Field::Titel, QStringLiteral("{T}ypesetting--Notes"));
        table.post();
    }

    // Each row gives the split twice: with first names every person becomes "Surname, Given
    // names", without them only the surname part.
    void splitAuthors_data()
    {
        QTest::addColumn<QString>("authors");
        QTest::addColumn<QStringList>("withFirstNames");
        QTest::addColumn<QStringList>("surnamesOnly");

        // Empty or blank input still yields one empty person, not an empty list.
        QTest::newRow("empty") << "" << QStringList{", "} << QStringList{""};
        QTest::newRow("blanks only") << "   " << QStringList{", "} << QStringList{""};
        QTest::newRow("two persons with und")
            << "Hans Peter Müller und Erika Mustermann" << QStringList{"Müller, Hans Peter", "Mustermann, Erika"}
            << QStringList{"Müller", "Mustermann"};
        QTest::newRow("particle van") << "Jan van Dijk" << QStringList{"van Dijk, Jan"} << QStringList{"van Dijk"};
        QTest::newRow("particles de la") << "Maria de la Cruz" << QStringList{"de la Cruz, Maria"}
                                         << QStringList{"de la Cruz"};
        // A lowercase particle moves to the surname even from among the first names: "Jean de
        // Pierre Paul" gives surname "de Paul" and given names "Jean Pierre".
        QTest::newRow("particle among first names")
            << "Jean de Pierre Paul" << QStringList{"de Paul, Jean Pierre"} << QStringList{"de Paul"};
        QTest::newRow("last word is the surname even as particle")
            << "Jan van" << QStringList{"van, Jan"} << QStringList{"van"};
        // Only the lowercase separators split persons and only lowercase particles join the
        // surname, so "AND", "Von" and "Van" stay given names here.
        QTest::newRow("capitals are ordinary words")
            << "John AND Mary Von Smith Van Dyke" << QStringList{"Dyke, John AND Mary Von Smith Van"}
            << QStringList{"Dyke"};
        // A separator at either end or doubled yields an empty person in its place instead of
        // being dropped.
        QTest::newRow("separator at the start")
            << "and Müller" << QStringList{", ", "Müller, "} << QStringList{"", "Müller"};
        QTest::newRow("separator at the end")
            << "Müller and" << QStringList{"Müller, ", ", "} << QStringList{"Müller", ""};
        QTest::newRow("two separators") << "Müller and und Schulz" << QStringList{"Müller, ", ", ", "Schulz, "}
                                        << QStringList{"Müller", "", "Schulz"};
        QTest::newRow("blanks around and between")
            << "  Anna   B.  Miller  " << QStringList{"Miller, Anna B."} << QStringList{"Miller"};
        // A tab is not a word break, so the whole text becomes the surname and the tab is shown as
        // a blank.
        QTest::newRow("tab inside a name splits nothing and shows as a blank")
            << "Anna\tMiller" << QStringList{"Anna Miller, "} << QStringList{"Anna Miller"};

        QTest::newRow("bibtex form") << "Shannon, Claude E." << QStringList{"Shannon, Claude E."}
                                     << QStringList{"Shannon"};
        QTest::newRow("bibtex form, two persons")
            << "Müller, Hans and Mustermann, Erika" << QStringList{"Müller, Hans", "Mustermann, Erika"}
            << QStringList{"Müller", "Mustermann"};
        QTest::newRow("bibtex form beside first-last form")
            << "Claude E. Shannon and Weaver, Warren" << QStringList{"Shannon, Claude E.", "Weaver, Warren"}
            << QStringList{"Shannon", "Weaver"};
        QTest::newRow("bibtex form with von")
            << "van Dijk, Jan" << QStringList{"van Dijk, Jan"} << QStringList{"van Dijk"};
        QTest::newRow("bibtex form with capital particle")
            << "Van Dijk, Jan" << QStringList{"Van Dijk, Jan"} << QStringList{"Van Dijk"};
        // With two commas the first two parts form the surname, "King, Jr", and the rest are the
        // given names.
        QTest::newRow("bibtex form with jr")
            << "King, Jr, Martin Luther" << QStringList{"King, Jr, Martin Luther"} << QStringList{"King, Jr"};
        QTest::newRow("bibtex form without first names")
            << "Shannon," << QStringList{"Shannon, "} << QStringList{"Shannon"};
        // A missing blank after the comma is supplied in the output.
        QTest::newRow("bibtex form without blank")
            << "Shannon,Claude" << QStringList{"Shannon, Claude"} << QStringList{"Shannon"};
        // A brace group is one word even with "and" or a comma inside; the braces are removed in
        // the output.
        QTest::newRow("brace group is one surname") << "{Independent Pricing and Regulatory Tribunal}"
                                                    << QStringList{"Independent Pricing and Regulatory Tribunal, "}
                                                    << QStringList{"Independent Pricing and Regulatory Tribunal"};
        QTest::newRow("brace group beside a person")
            << "{Barnes and Noble} and Shannon, Claude E." << QStringList{"Barnes and Noble, ", "Shannon, Claude E."}
            << QStringList{"Barnes and Noble", "Shannon"};
        QTest::newRow("comma inside braces")
            << "{Smith, Barney}" << QStringList{"Smith, Barney, "} << QStringList{"Smith, Barney"};
        QTest::newRow("braced particle is a surname word")
            << "Ludwig {van Beethoven}" << QStringList{"van Beethoven, Ludwig"} << QStringList{"van Beethoven"};
        // TeX accents are rendered: {\"o} gives ö and \'\i gives í.
        QTest::newRow("markup is rendered")
            << "G{\\\"o}del, Kurt and Mar{\\'\\i}a Cruz" << QStringList{"Gödel, Kurt", "Cruz, María"}
            << QStringList{"Gödel", "Cruz"};
    }

    void splitAuthors()
    {
        QFETCH(QString, authors);
        QFETCH(QStringList, withFirstNames);
        QFETCH(QStringList, surnamesOnly);
        QCOMPARE(SplitAuthors(authors, true), withFirstNames);
        QCOMPARE(SplitAuthors(authors, false), surnamesOnly);
    }

    // All 16 persons that ManyAuthors builds for 300 characters must come back, in order, in the
    // surnames-only split.
    void everyPersonOfALongListIsKept()
    {
        QStringList surnames;
        const QString authors = ManyAuthors(300, surnames);
        QVERIFY(surnames.size() > 11);
        QCOMPARE(SplitAuthors(authors, false), surnames);
    }

    void joinerFollowsTheLanguage_data()
    {
        // The rows map offset 0 to German, 1000 to English and 2000 to French; only German joins
        // with "und".
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("withFirstNames");
        QTest::addColumn<QString>("surnamesOnly");
        // With first names each person keeps a comma before the joiner, as in "Hans Peter, und
        // Mustermann".
        QTest::newRow("German") << 0 << "Müller, Hans Peter, und Mustermann, Erika, und Schulz, Eva"
                                << "Müller und Mustermann und Schulz";
        QTest::newRow("English") << 1000 << "Müller, Hans Peter, and Mustermann, Erika, and Schulz, Eva"
                                 << "Müller and Mustermann and Schulz";
        QTest::newRow("French") << 2000 << "Müller, Hans Peter, and Mustermann, Erika, and Schulz, Eva"
                                << "Müller and Mustermann and Schulz";
    }

    void joinerFollowsTheLanguage()
    {
        QFETCH(int, language);
        QFETCH(QString, withFirstNames);
        QFETCH(QString, surnamesOnly);
        LanguageOffset = language;
        // The input mixes "und" and "and"; both split in every language, and only the output
        // joiner changes.
        const QString authors = QStringLiteral("Hans Peter Müller und Erika Mustermann and Eva Schulz");
        QCOMPARE(JoinAuthors(SplitAuthors(authors, true), true), withFirstNames);
        QCOMPARE(JoinAuthors(SplitAuthors(authors, false), false), surnamesOnly);
    }

    void buildCitation_data()
    {
        // BoxN is the field shown as element N (-1 for none) and FillN the text before, between or
        // after the elements; the defaults are boxes Autor, Jahr, none and fills "", " (", ")",
        // "".
        QTest::addColumn<QStringList>("settings"); // key=value pairs of section Quoting
        QTest::addColumn<QString>("authors");
        QTest::addColumn<QString>("citation");

        QTest::newRow("defaults") << QStringList{} << "Hans Müller"
                                  << "Müller, Hans (2001)";
        // With no author the author element becomes ", ", so the defaults give ", " + " (" +
        // "2001" + ")".
        QTest::newRow("defaults, empty authors") << QStringList{} << ""
                                                 << ",  (2001)";
        QTest::newRow("defaults, two authors") << QStringList{} << "Müller, Hans and Eva Schulz"
                                               << "Müller, Hans, und Schulz, Eva (2001)";
        QTest::newRow("without first names") << QStringList{"Firstnames=0"} << "Müller, Hans and Eva Schulz"
                                             << "Müller und Schulz (2001)";
        QTest::newRow("key first") << QStringList{"Box1=0", "Fill1=["} << "Hans Müller"
                                   << "[Smith:2001-a/b (2001)";
        // An element without a field still writes the fills around it, leaving "()".
        QTest::newRow("no element keeps its fills") << QStringList{"Box2=-1"} << "Hans Müller"
                                                    << "Müller, Hans ()";
        // Fill3 is written in quotes so its trailing blank survives; Box3=2 adds the title after
        // "): ".
        QTest::newRow("third element rendered") << QStringList{"Box3=2", "Fill3=\"): \"", "Fill4=."} << "Hans Müller"
                                                << "Müller, Hans (2001): Typesetting–Notes.";
        // Fill1 and Fill4 stay empty and Fill3 is ")", so only Fill2 and Fill3 remain: "x)".
        QTest::newRow("all elements empty") << QStringList{"Box1=-1", "Box2=-1", "Fill2=x"} << "Hans Müller"
                                            << "x)";
    }

    void buildCitation()
    {
        QFETCH(QStringList, settings);
        QFETCH(QString, authors);
        QFETCH(QString, citation);
        // The value is everything after the first "=", so a value holding "=" stays whole.
        for (const QString& setting : settings)
            writeQuoting(setting.section(u'=', 0, 0), setting.section(u'=', 1));
        table.setText(Field::Autor, authors);
        // Posted before BuildCitation reads the record.
        table.post();

        const std::optional<Citation> built = BuildCitation(table);
        QVERIFY(built);
        QCOMPARE(built->text, citation);
        // The bookmark name comes from the key only, so it is the same for every mask.
        QCOMPARE(built->bookmarkName, QStringLiteral("Smith_2001_a_b"));
    }

    void maskIsReadAtEveryCitation()
    {
        // The default mask is in effect here because init removed the settings file.
        QCOMPARE(BuildCitation(table)->text, QStringLiteral("Müller, Hans (2001)"));
        writeQuoting(QStringLiteral("Firstnames"), QStringLiteral("0"));
        // The second call shows the changed value without reopening, so the mask is read again at
        // each citation.
        QCOMPARE(BuildCitation(table)->text, QStringLiteral("Müller (2001)"));
    }

    void elementNamingNoFieldFails_data()
    {
        QTest::addColumn<int>("box");
        // 45 is not a field of this schema, and -1 is the lowest allowed box; either makes
        // BuildCitation return no value.
        QTest::newRow("beyond the last field") << 45;
        QTest::newRow("below -1") << -2;
    }

    void elementNamingNoFieldFails()
    {
        QFETCH(int, box);
        writeQuoting(QStringLiteral("Box3"), QString::number(box));
        QVERIFY(!BuildCitation(table));
    }

    // Leading and trailing blanks and the single quotes of "'x'" must survive the write and a
    // reopen of the file.
    void maskKeepsItsBlanksThroughTheFile()
    {
        CitationMask mask;
        mask.boxes = {0, -1, 2};
        mask.fills = {QStringLiteral(" ["), QStringLiteral(" ("), QStringLiteral("'x'"), QStringLiteral("] ")};
        mask.firstNames = false;
        WriteCitationMask(mask);
        ReopenSettingsFile();
        const CitationMask read = ReadCitationMask();
        QCOMPARE(read.boxes, mask.boxes);
        QCOMPARE(read.fills, mask.fills);
        QCOMPARE(read.firstNames, false);
    }

    void bookmarkName_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("name");
        // Each character that is not a letter, digit or underscore becomes one "_", so runs stay
        // runs.
        QTest::newRow("every replaced character") << "Smith:2001-a/b"
                                                  << "Smith_2001_a_b";
        QTest::newRow("nothing to replace") << "knuth84"
                                            << "knuth84";
        QTest::newRow("runs stay runs") << "a--b//c"
                                        << "a__b__c";
        QTest::newRow("escaped or replaced by Word files") << "a b%c#d?e[f]g\th"
                                                           << "a_b_c_d_e_f_g_h";
        // The emoji is two UTF-16 units, so it becomes two underscores.
        QTest::newRow("outside the first plane") << "a\U0001F600b"
                                                 << "a__b";
        QTest::newRow("letters, digits and underscores stay") << "Knuth_1984a_M\u00fcller_\u0141\u00f3d\u017a"
                                                              << "Knuth_1984a_M\u00fcller_\u0141\u00f3d\u017a";
        // ")+" are two characters and give "__".
        QTest::newRow("punctuation kept by Writer") << "K.a&b'c(d)+e*f|g<h\"i>j"
                                                    << "K_a_b_c_d__e_f_g_h_i_j";
        QTest::newRow("other punctuation") << "k{l},m;n=o!p@q~r$s^t`u\\v"
                                           << "k_l__m_n_o_p_q_r_s_t_u_v";
        QTest::newRow("symbols and dashes") << "a\u2013b\u00a7c\u00b2d\u20ace\u00a0f"
                                            << "a_b_c_d_e_f";
        // A name not starting with a letter gets "Q" in front; an empty key becomes just "Q".
        QTest::newRow("leading digit") << "1984knuth"
                                       << "Q1984knuth";
        QTest::newRow("leading underscore") << "_x"
                                            << "Q_x";
        QTest::newRow("leading punctuation") << ".x"
                                             << "Q_x";
        QTest::newRow("empty") << ""
                               << "Q";
        // The "Q" is added first, making 41 characters, so the name is cut to 31 characters and
        // "_" plus eight hex digits, 40 in all.
        QTest::newRow("leading digit and 40 characters")
            << "1" + QString(39, u'k') << "Q1" + QString(29, u'k') + "_8c299811";
        // Forty characters is the longest name kept as it is.
        QTest::newRow("40 characters stay") << QString(40, u'k') << QString(40, u'k');
        QTest::newRow("longer is cut and checksummed") << QString(60, u'k') << QString(31, u'k') + "_2ddc6a6d";
        // Only the last character differs, yet the suffix changes, so it depends on the whole key
        // and not just the kept part.
        QTest::newRow("same beginning, other checksum") << QString(59, u'k') + u'j' << QString(31, u'k') + "_5adb5afb";
    }

    void bookmarkName()
    {
        QFETCH(QString, key);
        QFETCH(QString, name);
        QCOMPARE(BookmarkName(key), name);
    }
};

// The moc include is needed because the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestCitation)
#include "tst_citation.moc"
