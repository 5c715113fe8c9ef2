// Tests of the record search: the wildcard matcher, the two phases, whole words, skipped fields and the wrap.
#include "editor/RecordSearch.h"

#include "platform/Dialogs.h"
#include "store/Catalog.h"
#include "store/DataModule.h"

#include <QElapsedTimer>
#include <QTest>

// Each test gets a fresh DataModule from init and loses it in cleanup, so no search cursor or
// record position carries over between data rows.
class RecordSearchTest : public QObject {
    Q_OBJECT

    std::unique_ptr<DataModule> module;

    // Typ is set to article before the loop, so a pair for Field::Typ in values replaces it, as
    // Baker1987's book does.
    void addRecord(const QList<std::pair<int, QString>>& values)
    {
        Table& table = module->table;
        table.append();
        table.setText(Field::Typ, QStringLiteral("article"));
        for (const auto& [field, value] : values)
            table.setText(field, value);
        table.post();
    }

private slots:
    void initTestCase() { LanguageOffset = 1000; }

    // Five records in key order; one optional field, the table's last.
    void init()
    {
        module = std::make_unique<DataModule>();
        Table& table = module->table;
        DataModule::createSchema(table);
        // The extra field is appended before the primary index is defined, so the index is built
        // over the final field list and Signatur comes last.
        QList<FieldDef> fields = table.fields();
        fields << FieldDef{QStringLiteral("Signatur"), FieldType::Text, 150};
        table.setFields(fields);
        DataModule::definePrimaryIndex(table);
        // Added in key order, the records get numbers 1 to 5: Adams2001, Baker1987, Cole2005,
        // Dunn2010, Smithson2012. The search rows count cursors in these numbers.
        addRecord({{Field::Kuerzel, "Adams2001"},
                   {Field::Autor, "Smith, J."},
                   {Field::Jahr, "2001"},
                   {Field::Preis, "1999"}});
        addRecord(
            {{Field::Kuerzel, "Baker1987"}, {Field::Autor, "Smith"}, {Field::Jahr, "1987"}, {Field::Typ, "book"}});
        addRecord({{Field::Kuerzel, "Cole2005"},
                   {Field::Abstrakt, "{\\rtf1 about \\b quantum\\b0  things}"},
                   {Field::Anmerkung, "See the notes on Gravity"},
                   {FirstOptionalField, "Shelf 7"}});
        addRecord({{Field::Kuerzel, "Dunn2010"},
                   {Field::Kurztitel, "Shorty"},
                   {Field::ISBN, "978-3-16"},
                   {Field::Erworben, "gekauft"},
                   {Field::Erwerbsdatum, "2020-05-01"}});
        addRecord({{Field::Kuerzel, "Smithson2012"}, {Field::Titel, "Other"}});
    }

    void cleanup() { module.reset(); }

    // The pattern must cover the whole text, case is ignored also beyond ASCII, a star takes any
    // run including none, and a question mark takes exactly one character.
    void matcher_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("matches");
        QTest::newRow("equal ignoring case") << "Smith"
                                             << "smith" << true;
        QTest::newRow("whole text only") << "Smith, J."
                                         << "smith" << false;
        QTest::newRow("inside stars") << "Smith, J."
                                      << "*smith*" << true;
        QTest::newRow("question marks") << "1987"
                                        << "19??" << true;
        QTest::newRow("one question mark each") << "198"
                                                << "19??" << false;
        QTest::newRow("star alone on empty") << ""
                                             << "*" << true;
        QTest::newRow("empty text") << ""
                                    << "a" << false;
        QTest::newRow("star in the middle") << "abXYc"
                                            << "ab*c" << true;
        // For *b?d on abcbxd, the star first takes a: b matches, ? takes c, and d meets b. The
        // star must grow to abc so that b, ? = x and d line up.
        QTest::newRow("star backtracks") << "abcbxd"
                                         << "*b?d" << true;
        QTest::newRow("no star, other end") << "abc"
                                            << "ab" << false;
        QTest::newRow("non-ASCII case") << QStringLiteral("\u00c9cole") << QStringLiteral("\u00e9cole") << true;
        // Ten stars end in b, a letter absent from the 2000 a's, so the answer must be false
        // however the stars are split.
        QTest::newRow("many stars, no match") << QString(2000, QLatin1Char('a')) << "*a*a*a*a*a*a*a*a*a*a*b" << false;
    }
    void matcher()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(bool, matches);
        QCOMPARE(MatchesPattern(text, pattern), matches);
    }

    // One press of the search button from a given cursor and current record; answers to the wrap question.
    void search_data()
    {
        // An empty hitKey with hitField -1 means no hit. After a hit, cursorAfter is the hit's
        // record number plus one, e.g. Dunn2010 at 4 leaves 5.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("wholeWords");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("current");
        QTest::addColumn<QList<Answer>>("answers");
        QTest::addColumn<QString>("hitKey");
        QTest::addColumn<int>("hitField");
        QTest::addColumn<int>("cursorAfter");
        QTest::addColumn<int>("questions");
        const QList<Answer> none;
        const QList<Answer> yes{Answer::Yes};
        const QList<Answer> no{Answer::No};
        // Rows with cursor 1 expect a quick phase first. Smithson2012's key begins with smith and
        // is taken, although Adams2001 and Baker1987 come earlier with Smith as author.
        QTest::newRow("a key's beginning wins over earlier records")
            << "smith" << true << 1 << 1 << none << "Smithson2012" << int(Field::Kuerzel) << 6 << 0;
        QTest::newRow("the first record's key begins with it")
            << "adam" << true << 1 << 5 << none << "Adams2001" << int(Field::Kuerzel) << 2 << 0;
        QTest::newRow("quick phase: lowest field")
            << "short" << true << 1 << 1 << none << "Dunn2010" << int(Field::Kurztitel) << 5 << 0;
        // quantum sits inside RTF in the abstract, which the quick phase passes over. The scan
        // starting behind current record 1 finds it in Cole2005.
        QTest::newRow("quick phase skips the abstract, the scan starts after the current record")
            << "quantum" << true << 1 << 1 << none << "Cole2005" << int(Field::Abstrakt) << 4 << 0;
        // With cursor 2 the scan starts at Baker1987, whose author is exactly Smith;
        // Smithson2012's key, which won the first row, is not taken.
        QTest::newRow("whole words: not Smith followed by an initial")
            << "smith" << true << 2 << 1 << none << "Baker1987" << int(Field::Autor) << 3 << 0;
        // Current is 5, the last record, so the scan meets the end at once and asks. Yes restarts
        // at 1, where mith lies inside Smith, J., giving Adams2001 and cursor 2.
        QTest::newRow("without whole words, after wrapping")
            << "mith" << false << 1 << 5 << yes << "Adams2001" << int(Field::Autor) << 2 << 1;
        QTest::newRow("wildcards of a year; the price is never examined")
            << "19??" << true << 1 << 5 << yes << "Baker1987" << int(Field::Jahr) << 3 << 1;
        QTest::newRow("annotation always inside")
            << "gravity" << true << 2 << 1 << none << "Cole2005" << int(Field::Anmerkung) << 4 << 0;
        QTest::newRow("the table's last field, an optional one")
            << "shelf ?" << true << 2 << 1 << none << "Cole2005" << int(FirstOptionalField) << 4 << 0;
        // A lone star fits any value, so the hit is the first field examined in the record at
        // cursor 2: Baker1987's key.
        QTest::newRow("star alone matches the first field")
            << "*" << true << 2 << 1 << none << "Baker1987" << int(Field::Kuerzel) << 3 << 0;
        // The scan runs from Cole2005 to the end without a hit. Either answer leaves cursor 1, and
        // after Yes the scan stops before reaching Cole2005 again, so there is one question only.
        QTest::newRow("wrap refused") << "nowhere" << false << 3 << 1 << no << "" << -1 << 1 << 1;
        QTest::newRow("wrap ends where the scan began") << "nowhere" << false << 3 << 1 << yes << "" << -1 << 1 << 1;
        // Each of these texts exists only in Typ, Erworben, Erwerbsdatum or the posting date
        // stamp; every row expects no hit after one wrap.
        QTest::newRow("type never examined") << "book" << false << 2 << 1 << yes << "" << -1 << 1 << 1;
        QTest::newRow("purchase fields never examined") << "2020-05" << false << 2 << 1 << yes << "" << -1 << 1 << 1;
        QTest::newRow("purchase state never examined") << "gekauft" << true << 1 << 1 << yes << "" << -1 << 1 << 1;
        QTest::newRow("the date stamp never examined")
            << QDate::currentDate().toString(QStringLiteral("yyyy-MM")) << false << 2 << 1 << yes << "" << -1 << 1 << 1;
    }
    void search()
    {
        QFETCH(QString, text);
        QFETCH(bool, wholeWords);
        QFETCH(int, cursor);
        QFETCH(int, current);
        QFETCH(QList<Answer>, answers);
        QFETCH(QString, hitKey);
        QFETCH(int, hitField);
        QFETCH(int, cursorAfter);
        QFETCH(int, questions);
        Table& table = module->table;
        // The last check requires find to leave the current record here; hits come back only as
        // bookmarks.
        table.setRecNo(current);
        int asked = 0;
        // Counts each question; once the scripted answers run out, it answers Yes.
        const auto mayWrap = [&asked, &answers] {
            return ++asked, answers.isEmpty() || answers.takeFirst() == Answer::Yes;
        };
        RecordSearch search;
        search.cursor = cursor;
        const std::optional<SearchHit> hit = search.find(table, text, wholeWords, mayWrap);
        QCOMPARE(hit ? table.valueAt(hit->record, Field::Kuerzel) : QString(), hitKey);
        QCOMPARE(hit ? hit->field : -1, hitField);
        QCOMPARE(search.cursor, cursorAfter);
        QCOMPARE(asked, questions);
        QCOMPARE(table.recNo(), current);
    }

    // After a hit the next press goes on behind it, with the new text and without the quick phase.
    void nextPressContinuesBehindTheHit()
    {
        Table& table = module->table;
        table.first();
        int asked = 0;
        const auto mayWrap = [&asked] { return ++asked, true; };
        RecordSearch search;
        std::optional<SearchHit> hit = search.find(table, QStringLiteral("smith"), false, mayWrap);
        QCOMPARE(table.valueAt(hit->record, Field::Kuerzel), QStringLiteral("Smithson2012"));
        QCOMPARE(asked, 0);
        // Moving onto the hit puts the second press behind the last record. asked becoming 1 shows
        // Cole2005 came from the scan after the wrap.
        table.gotoBookmark(hit->record);
        hit = search.find(table, QStringLiteral("cole*"), true, mayWrap);
        QCOMPARE(table.valueAt(hit->record, Field::Kuerzel), QStringLiteral("Cole2005"));
        QCOMPARE(asked, 1);
    }

    // The row for FirstOptionalField + 3 expects optional fields on page 3.
    void pageOfField_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("page");
        QTest::newRow("ISBN") << int(Field::ISBN) << 0;
        QTest::newRow("Autor") << int(Field::Autor) << 0;
        QTest::newRow("Schlagworte") << int(Field::Schlagworte) << 1;
        QTest::newRow("Abstrakt") << int(Field::Abstrakt) << 1;
        QTest::newRow("Kurztitel") << int(Field::Kurztitel) << 2;
        QTest::newRow("Wiezitiert") << int(Field::Wiezitiert) << 2;
        QTest::newRow("Textausgabe") << int(Field::Textausgabe) << 2;
        QTest::newRow("optional") << int(FirstOptionalField) + 3 << 3;
    }
    void pageOfField()
    {
        QFETCH(int, field);
        QFETCH(int, page);
        QCOMPARE(EditorPageOfField(field), page);
    }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(RecordSearchTest)
#include "tst_recordsearch.moc"
