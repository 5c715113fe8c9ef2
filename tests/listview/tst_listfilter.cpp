// Tests of the list filter: the weighted word distance, the record test and the filter state on a table.
#include "listview/ListFilter.h"
#include "store/DataModule.h"

#include <QTest>

// Tests need no fixture; the last one changes the process-wide filter state and puts its text and
// tolerance back before it ends.
class ListFilterTest : public QObject {
    Q_OBJECT

private slots:
    // The rows show the weights of FilterDistance: a changed letter costs 2, a letter of the
    // filter missing from the word costs 1, and a letter the filter lacks costs 5. Case and
    // surrounding white space are dropped first.
    void distance_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("expected");
        QTest::newRow("same") << "Smith"
                              << "Smith" << 0;
        QTest::newRow("one wrong letter") << "Smyth"
                                          << "Smith" << 2;
        QTest::newRow("one letter missing from the word") << "Smit"
                                                          << "Smith" << 1;
        // "Smithson" has three letters beyond "Smith": 3 × 5 = 15.
        QTest::newRow("letters the filter lacks cost 5 each") << "Smithson"
                                                              << "Smith" << 15;
        // No discount for a swap: t/i and i/t are two changed letters, 2 + 2 = 4.
        QTest::newRow("two swapped letters") << "Smtih"
                                             << "Smith" << 4;
        QTest::newRow("case and surrounding blanks ignored") << " smith\t"
                                                             << "SMITH " << 0;
        // Empty word against "abc": three missing letters at 1 each give 3; the empty filter row
        // has three extra letters at 5 each, giving 15.
        QTest::newRow("empty word") << ""
                                    << "abc" << 3;
        QTest::newRow("empty filter") << "abc"
                                      << "" << 15;
        QTest::newRow("both empty") << ""
                                    << "" << 0;
    }

    void distance()
    {
        QFETCH(QString, word);
        QFETCH(QString, filter);
        QFETCH(int, expected);
        QCOMPARE(FilterDistance(word, filter), expected);
    }

    // A value passes when the filter occurs anywhere in it, ignoring case and whatever the
    // tolerance. It also passes when one of its words, with commas taken out and cut to the
    // filter's length, lies within the tolerance.
    void accepts_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("tolerance");
        QTest::addColumn<bool>("expected");
        QTest::newRow("Smyth at 3") << "Smyth"
                                    << "Smith" << 3 << true;
        QTest::newRow("Smyth at 0") << "Smyth"
                                    << "Smith" << 0 << false;
        QTest::newRow("Smyth at exactly its distance") << "Smyth"
                                                       << "Smith" << 2 << true;
        QTest::newRow("Smyth just below its distance") << "Smyth"
                                                       << "Smith" << 1 << false;
        QTest::newRow("Smit at 3") << "Smit"
                                   << "Smith" << 3 << true;
        QTest::newRow("Smit at 0") << "Smit"
                                   << "Smith" << 0 << false;
        QTest::newRow("A. Smithson at 0") << "A. Smithson"
                                          << "Smith" << 0 << true;
        QTest::newRow("A. Smithson at 3") << "A. Smithson"
                                          << "Smith" << 3 << true;
        QTest::newRow("inside a longer word") << "Smithson"
                                              << "mith" << 0 << true;
        QTest::newRow("substring ignores case") << "JOHN SMITH"
                                                << "smith" << 0 << true;
        // "Sm,ith" loses its comma and becomes "Smith", distance 0, although "Smith" is not a
        // substring of the value.
        QTest::newRow("word equal once commas removed") << "Jones, Sm,ith"
                                                        << "Smith" << 0 << true;
        // Cut to five letters, "Smyths" is "Smyth" at distance 2; uncut, its extra letter would
        // add 5 and give 7.
        QTest::newRow("longer word cut to the filter's length") << "Smyths"
                                                                << "Smith" << 3 << true;
        // "Sm" lacks three letters of "Smith" at 1 each, so its distance 3 passes at tolerance 3
        // and fails at 2.
        QTest::newRow("short word, missing letters within the tolerance") << "Sm"
                                                                          << "Smith" << 3 << true;
        QTest::newRow("short word, missing letters beyond the tolerance") << "Sm"
                                                                          << "Smith" << 2 << false;
        QTest::newRow("near word in the middle") << "Smyth and Jones"
                                                 << "Smith" << 3 << true;
        // Every letter of "Jones" differs from "Smith": 5 × 2 = 10, one more than the tolerance.
        QTest::newRow("unlike word") << "Jones"
                                     << "Smith" << 9 << false;
        QTest::newRow("empty value") << ""
                                     << "Smith" << 10 << false;
        // An empty filter passes any value that has a letter other than blanks or commas, and
        // rejects the rest, as the next three rows show.
        QTest::newRow("empty filter, filled value") << "anything"
                                                    << "" << 0 << true;
        QTest::newRow("empty filter, empty value") << ""
                                                   << "" << 3 << false;
        QTest::newRow("empty filter, blank value") << "   "
                                                   << "" << 3 << false;
        QTest::newRow("empty filter, only commas") << ", ,"
                                                   << "" << 3 << false;
        // Eleven words with Smyth first still pass; adding "k" pushes Smyth out of the last eleven
        // words compared. The substring test still covers the whole value.
        QTest::newRow("near word among the last eleven") << "Smyth a b c d e f g h i j"
                                                         << "Smith" << 3 << true;
        QTest::newRow("near word before the last eleven") << "Smyth a b c d e f g h i j k"
                                                          << "Smith" << 3 << false;
        QTest::newRow("substring before the last eleven") << "Smith a b c d e f g h i j k"
                                                          << "Smith" << 0 << true;
    }

    void accepts()
    {
        QFETCH(QString, value);
        QFETCH(QString, filter);
        QFETCH(int, tolerance);
        QFETCH(bool, expected);
        QCOMPARE(FilterAccepts(value, filter, tolerance), expected);
    }

    // The table's filter event reads the process-wide state: field, text and tolerance.
    void mainFilterRecordFollowsTheState()
    {
        Table table;
        DataModule::createSchema(table);
        DataModule::definePrimaryIndex(table);
        const QList<QPair<QString, QString>> records = {
            {"k1", "Smith"}, {"k2", "Smyth"}, {"k3", "Jones"}, {"k4", ""}, {"k5", "A. Smithson"}};
        for (const auto& [key, author] : records) {
            table.append();
            table.setText(Field::Kuerzel, key);
            table.setText(Field::Autor, author);
            table.post();
        }
        const auto visibleKeys = [&table] {
            QStringList keys;
            for (int position = 0; position < table.recordCount(); ++position)
                keys << table.valueAt(table.bookmarkAt(position), Field::Kuerzel);
            return keys;
        };
        // ListFilter() hands back the process-wide state that MainFilterRecord reads; the table
        // keeps no copy of it.
        ListFilterState& state = ListFilter();
        state.setField(QStringLiteral("Autor"));
        state.setText(QStringLiteral("smith"));
        state.setTolerance(3);
        table.setFilterFunction(MainFilterRecord);
        table.setFiltered(true);
        // At tolerance 3: Smith is at distance 0, Smyth at 2, and A. Smithson holds the substring.
        // Jones is at 10, and k4's empty author never passes.
        QCOMPARE(visibleKeys(), (QStringList{"k1", "k2", "k5"}));

        state.setTolerance(0);
        // Each change of the state is followed by refilter before the visible keys are read.
        table.refilter();
        QCOMPARE(visibleKeys(), (QStringList{"k1", "k5"}));

        state.setText(QString());
        table.refilter();
        // With an empty text only k4, whose author is empty, stays hidden.
        QCOMPARE(visibleKeys(), (QStringList{"k1", "k2", "k3", "k5"}));

        // The field is chosen by its name, here the key field, so the same text is now tested
        // against the keys.
        state.setField(QStringLiteral("Kuerzel"));
        state.setText(QStringLiteral("k3"));
        table.refilter();
        QCOMPARE(visibleKeys(), QStringList{"k3"});
        // Puts back an empty text and the default tolerance, so the shared state does not carry
        // into later tests.
        state.setText(QString());
        state.setTolerance(DefaultFilterTolerance);
    }
};

// Runs without a GUI; the filter code under test needs only a core application.
QTEST_GUILESS_MAIN(ListFilterTest)
#include "tst_listfilter.moc"
