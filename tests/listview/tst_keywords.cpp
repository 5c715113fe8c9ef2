// Tests of the keyword rules: the keyword list, removal and grouping, deletion visiting only holders, marking.
#include "listview/Keywords.h"
#include "platform/ScriptedDialogs.h"
#include "platform/Settings.h"
#include "store/DataModule.h"

#include <QTemporaryDir>
#include <QTest>

class KeywordsTest : public QObject {
    Q_OBJECT

    QTemporaryDir home;

    // Appends one record with the given key and keyword value and posts it right away, so each
    // call leaves the table out of edit state and counts as one post.
    static void addRecord(Table& table, const QString& key, const QString& keywords)
    {
        table.append();
        table.setText(Field::Kuerzel, key);
        table.setText(Field::Schlagworte, keywords);
        table.post();
    }

    // Walks every record in order, not only the visible ones, and returns the keyword value of the
    // first record whose key matches.
    static QString keywordsOf(const Table& table, const QString& key)
    {
        for (Bookmark record : table.allInOrder())
            if (table.valueAt(record, Field::Kuerzel) == key)
                return table.valueAt(record, Field::Schlagworte);
        // This marker cannot equal any expected value, so a record that has gone missing fails the
        // comparison instead of passing as an emptied value.
        return QStringLiteral("<missing>");
    }

private slots:
    // Runs once before every test: QUORVEL_HOME is pointed at the temporary folder and the
    // settings file is reopened from there.
    void initTestCase()
    {
        qputenv("QUORVEL_HOME", home.path().toUtf8());
        ReopenSettingsFile();
    }

    // WithoutKeyword drops only whole comma-separated entries that equal the keyword, ignoring
    // case and taking every copy. Text inside a longer entry stays, even when it is a whole word
    // of that entry.
    void withoutKeyword_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("expected");
        QTest::newRow("last entry") << "Statistics, Review"
                                    << "Review"
                                    << "Statistics";
        QTest::newRow("first entry") << "Review, Statistics"
                                     << "Review"
                                     << "Statistics";
        QTest::newRow("only entry") << "Review"
                                    << "Review"
                                    << "";
        QTest::newRow("ignoring case") << "review, Statistics"
                                       << "REVIEW"
                                       << "Statistics";
        QTest::newRow("every entry of it") << "Review, A, review"
                                           << "Review"
                                           << "A";
        QTest::newRow("inside a longer entry kept") << "smart, art"
                                                    << "art"
                                                    << "smart";
        // WithoutListedKeyword gives "Machine, Statistics" for this same input, so this row marks
        // where the two removals part.
        QTest::newRow("word of a longer entry kept") << "Machine learning, Statistics"
                                                     << "learning"
                                                     << "Machine learning, Statistics";
        QTest::newRow("not held") << "Statistics"
                                  << "Review"
                                  << "Statistics";
    }

    void withoutKeyword()
    {
        QFETCH(QString, value);
        QFETCH(QString, keyword);
        QFETCH(QString, expected);
        QCOMPARE(WithoutKeyword(value, keyword), expected);
    }

    // Deleting a listed keyword takes it wherever the list found it: whole entries and words of longer ones.
    void withoutListedKeyword_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("expected");
        QTest::newRow("last entry") << "Statistics, Review"
                                    << "Review"
                                    << "Statistics";
        QTest::newRow("first entry") << "Review, Statistics"
                                     << "Review"
                                     << "Statistics";
        QTest::newRow("only entry") << "Review"
                                    << "Review"
                                    << "";
        QTest::newRow("ignoring case") << "review, Statistics"
                                       << "REVIEW"
                                       << "Statistics";
        // The matching word is cut out of "Machine learning", and what is left of that entry stays
        // in its place as an entry of its own.
        QTest::newRow("last word of a longer entry") << "Machine learning, Statistics"
                                                     << "learning"
                                                     << "Machine, Statistics";
        QTest::newRow("first word of a longer entry") << "Machine learning"
                                                      << "machine"
                                                      << "learning";
        // A semicolon separates entries too; "fonts" goes, and no separator is left in front of
        // "history".
        QTest::newRow("before a semicolon") << "fonts; history"
                                            << "fonts"
                                            << "history";
        // A keyword of several words matches a whole entry as it was grouped, not each of its
        // words one at a time.
        QTest::newRow("an entry of several words as grouped") << "Deep learning, AI"
                                                              << "Deep learning"
                                                              << "AI";
        QTest::newRow("inside a word kept") << "smart, art"
                                            << "art"
                                            << "smart";
        // With nothing removed the value comes back byte for byte, missing blank after the comma
        // included, so it is not rejoined.
        QTest::newRow("not held, left as written") << "Statistics,Review"
                                                   << "Other"
                                                   << "Statistics,Review";
    }

    void withoutListedKeyword()
    {
        QFETCH(QString, value);
        QFETCH(QString, keyword);
        QFETCH(QString, expected);
        QCOMPARE(WithoutListedKeyword(value, keyword), expected);
    }

    // WithKeywordFirst removes any case-insensitive copy and puts the keyword at the front in the
    // spelling passed in. An empty value gives the keyword alone with no trailing separator, and
    // "smart" does not count as holding "art".
    void withKeywordFirst_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("expected");
        QTest::newRow("in front") << "Statistics"
                                  << "Review"
                                  << "Review, Statistics";
        QTest::newRow("already alone") << "Review"
                                       << "Review"
                                       << "Review";
        QTest::newRow("empty value") << ""
                                     << "Review"
                                     << "Review";
        QTest::newRow("moved to the front, as typed") << "Statistics, review"
                                                      << "Review"
                                                      << "Review, Statistics";
        QTest::newRow("longer entry untouched") << "smart"
                                                << "art"
                                                << "art, smart";
    }

    void withKeywordFirst()
    {
        QFETCH(QString, value);
        QFETCH(QString, keyword);
        QFETCH(QString, expected);
        QCOMPARE(WithKeywordFirst(value, keyword), expected);
    }

    // Distinct single words ignoring case, put in the place of value list 8.
    void keywordListOfSingleWords()
    {
        DataModule module;
        DataModule::createSchema(module.table);
        DataModule::definePrimaryIndex(module.table);
        addRecord(module.table, "a", "Statistics, Review");
        addRecord(module.table, "b", "review");
        addRecord(module.table, "c", "Machine learning");
        // BuildKeywordList both returns the list and stores it in value list 8 of the module,
        // which the next line checks.
        QStringList words = BuildKeywordList(module);
        QCOMPARE(module.valueLists[8], words);
        // Four words: Statistics, one of Review or review, Machine and learning; the multi-word
        // entry is split into its words.
        QCOMPARE(words.size(), 4);
        QVERIFY(words.contains("Statistics"));
        // Case is ignored here because which spelling wins is checked by the next test.
        QVERIFY(words.contains("Review", Qt::CaseInsensitive));
        QVERIFY(words.contains("Machine") && words.contains("learning"));
    }

    // Each entry is read from its end; the first spelling of a word wins, semicolons are dropped.
    void keywordListGoesBackwardsIgnoringCase()
    {
        DataModule module;
        DataModule::createSchema(module.table);
        DataModule::definePrimaryIndex(module.table);
        addRecord(module.table, "a", "LaTeX, Fonts");
        addRecord(module.table, "b", "fonts; history, LaTeX");
        // Traced from each value's end: record a gives Fonts, then LaTeX; record b gives LaTeX
        // again, then history, then fonts, which already exists as Fonts.
        QCOMPARE(BuildKeywordList(module), (QStringList{"Fonts", "LaTeX", "history"}));
    }

    // The list is taken from every record, also those a filter hides.
    void keywordListFromHiddenRecordsToo()
    {
        DataModule module;
        DataModule::createSchema(module.table);
        DataModule::definePrimaryIndex(module.table);
        addRecord(module.table, "a", "Statistics");
        addRecord(module.table, "b", "Review");
        // The filter shows only record b, so Statistics can come only from the hidden record a.
        module.table.setFilterFunction([](const Table& t, Bookmark b) { return t.valueAt(b, Field::Kuerzel) == "b"; });
        module.table.setFiltered(true);
        module.table.first();
        QCOMPARE(BuildKeywordList(module), (QStringList{"Statistics", "Review"}));
        // Building the list leaves the current record where it was, still on b.
        QCOMPARE(module.table.text(Field::Kuerzel), QString("b"));
    }

    // Deletion switches the filter off and posts exactly the records that hold the keyword.
    void deleteVisitsOnlyHolders()
    {
        Table table;
        DataModule::createSchema(table);
        DataModule::definePrimaryIndex(table);
        addRecord(table, "1", "Statistics, Review");
        addRecord(table, "2", "Review, Statistics");
        addRecord(table, "3", "Review");
        addRecord(table, "4", "smart, Reviewed");
        addRecord(table, "5", "Other");
        addRecord(table, "6", "Peer review");
        // Only record 5, which holds no match, is visible, so every holder starts out hidden by
        // the filter.
        table.setFilterFunction([](const Table& t, Bookmark b) { return t.valueAt(b, Field::Kuerzel) == "5"; });
        table.setFiltered(true);
        int posts = 0;
        // Installed after the records were added, so only posts made by DeleteKeyword are counted.
        table.beforePost = [&posts](Table&) { ++posts; };

        // Records 1, 2, 3 and 6 hold "review"; record 4 has only "Reviewed" and record 5 has only
        // "Other".
        QCOMPARE(DeleteKeyword(table, "review"), 4);
        // One post per holder and none for the other records: non-holders are not rewritten.
        QCOMPARE(posts, 4);
        QVERIFY(!table.isFiltered());
        QCOMPARE(keywordsOf(table, "1"), QString("Statistics"));
        QCOMPARE(keywordsOf(table, "2"), QString("Statistics"));
        // The only entry was removed, leaving an empty value rather than the missing-record
        // marker.
        QCOMPARE(keywordsOf(table, "3"), QString());
        QCOMPARE(keywordsOf(table, "4"), QString("smart, Reviewed"));
        // As with WithoutListedKeyword, the matching word of "Peer review" is cut out and "Peer"
        // stays.
        QCOMPARE(keywordsOf(table, "6"), QString("Peer"));
    }

    // GroupUnderKeyword changes only the records passed as bookmarks: record 1 gets Review in
    // front, record 2 already holds only Review, and record 3 is left alone.
    void groupPutsTheKeywordInFront()
    {
        Table table;
        DataModule::createSchema(table);
        DataModule::definePrimaryIndex(table);
        addRecord(table, "1", "Statistics");
        addRecord(table, "2", "Review");
        addRecord(table, "3", "Other");
        const std::vector<Bookmark> all = table.allInOrder();
        GroupUnderKeyword(table, {all[0], all[1]}, "Review");
        QCOMPARE(keywordsOf(table, "1"), QString("Review, Statistics"));
        QCOMPARE(keywordsOf(table, "2"), QString("Review"));
        QCOMPARE(keywordsOf(table, "3"), QString("Other"));
        // The table ends out of edit state, so each change was posted before the call returned.
        QVERIFY(!table.isEditing());
    }

    // From the keyword list Alpha, Beta, Gamma, a keyword is marked when it equals an entry, or a
    // word of an entry, of some selected value, ignoring case. It is marked in the list's own
    // spelling. A word inside a longer word does not count, and pieces from two values are not
    // joined.
    void marking_data()
    {
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QStringList>("expected");
        const QStringList none;
        QTest::newRow("two rows") << QStringList{"Alpha", "Beta"} << QStringList{"Alpha", "Beta"};
        QTest::newRow("ignoring case") << QStringList{"alpha, gamma"} << QStringList{"Alpha", "Gamma"};
        QTest::newRow("nothing selected") << none << none;
        QTest::newRow("a word of a longer entry") << QStringList{"Beta decay, Physics"} << QStringList{"Beta"};
        QTest::newRow("not inside a longer word") << QStringList{"Alphabet", "Gammas"} << none;
        QTest::newRow("not across two values") << QStringList{"Ma", "Gam"} << none;
    }

    void marking()
    {
        QFETCH(QStringList, selected);
        QFETCH(QStringList, expected);
        const QSet<QString> marked = KeywordsToMark({"Alpha", "Beta", "Gamma"}, selected);
        // Compared as sets, so the order in which KeywordsToMark collects the keywords does not
        // matter.
        QCOMPARE(marked, QSet<QString>(expected.begin(), expected.end()));
    }
};

// Runs the tests with a core application and no GUI.
QTEST_GUILESS_MAIN(KeywordsTest)
#include "tst_keywords.moc"
