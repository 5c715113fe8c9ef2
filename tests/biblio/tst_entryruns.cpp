// Tests of the style applied to records: places and orders, the punctuation rule, authors, rendering, and the order
// list.
#include "biblio/EntryRuns.h"
#include "biblio/StyleOrder.h"
#include "store/Catalog.h"
#include "store/DataModule.h"
#include "store/Schema.h"

#include <QtTest>

namespace {

// One field index and its text for AddRecord.
struct Value {
    int field;
    QString text;
};

// Appends a record, sets each value, posts it and returns its bookmark; an empty list gives an
// empty record.
Bookmark AddRecord(Table& table, const QList<Value>& values)
{
    table.append();
    for (const Value& value : values)
        table.setText(value.field, value.text);
    table.post();
    return table.bookmark();
}

// Order is the zero-based place of the entry; Before and After wrap the value.
BibStyleEntry Chosen(int order, const QString& before, const QString& after, bool bold = false, bool italic = false)
{
    BibStyleEntry entry;
    entry.Order = order;
    entry.Before = before;
    entry.After = after;
    entry.Bold = bold;
    entry.Italic = italic;
    return entry;
}

// The runs as one line; consecutive runs of the same formatting are put together, "*" marks bold, "/" italic.
QString Line(const QList<StyledRun>& runs)
{
    QString line;
    for (qsizetype i = 0; i < runs.size();) {
        const StyledRun& first = runs[i];
        QString text;
        // The inner loop advances i, so the outer loop has no increment of its own.
        for (; i < runs.size() && runs[i].Bold == first.Bold && runs[i].Italic == first.Italic; ++i)
            text += runs[i].text;
        const QString mark =
            QString(first.Bold ? QStringLiteral("*") : QString()) + (first.Italic ? QStringLiteral("/") : QString());
        line += mark + text + mark;
    }
    return line;
}

} // namespace

// Needed so QList<Value> can be a test data column.
Q_DECLARE_METATYPE(QList<Value>)

class TestEntryRuns : public QObject {
    Q_OBJECT

    Table table_;

private slots:
    void init()
    {
        // English field titles and the "and" joiner are expected below.
        LanguageOffset = 1000;
        DataModule::createSchema(table_);
    }

    void afterTextLosesPunctuationWhenTheValueHasSome_data()
    {
        // The rows show that when the value holds any of ".", "?" or "!", those characters are
        // dropped from the after text; commas, blanks and brackets stay.
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("written");
        QTest::newRow("question and full stop") << "Why?"
                                                << ". "
                                                << " ";
        QTest::newRow("plain value") << "Title"
                                     << ". "
                                     << ". ";
        QTest::newRow("abbreviation") << "Proc. Int. Conf"
                                      << ", pp.!"
                                      << ", pp";
        QTest::newRow("after without punctuation") << "Why?"
                                                   << ", "
                                                   << ", ";
        QTest::newRow("exclamation") << "Stop!"
                                     << "?)"
                                     << ")";
    }

    void afterTextLosesPunctuationWhenTheValueHasSome()
    {
        QFETCH(QString, value);
        QFETCH(QString, after);
        QFETCH(QString, written);
        QCOMPARE(AfterText(value, after), written);
    }

    void placesTakeTheLowestEntryAndSkipGaps()
    {
        BibStyle style;
        style[Field::Titel] = Chosen(0, {}, {});
        style[Field::Jahr] = Chosen(0, {}, {});   // same place: the lower entry (Titel, 2) wins over Jahr (3)
        style[Field::Verlag] = Chosen(2, {}, {}); // place 1 is a gap
        style[Field::Datum] = Chosen(3, {}, {});
        // Asked for three places: Titel at 0, 0 for the empty place 1, Verlag at 2; Datum at place
        // 3 shows only with four places.
        QCOMPARE(PositionEntries(style, table_.fieldCount(), 3), QList<int>({Field::Titel, 0, Field::Verlag}));
        QCOMPARE(PositionEntries(style, table_.fieldCount(), 4).value(3), int(Field::Datum));
        // Entries beyond the table's last field are not used.
        style[50] = Chosen(1, {}, {});
        QCOMPARE(PositionEntries(style, table_.fieldCount(), 3).value(1), 0);
    }

    void recordEntries_data()
    {
        QTest::addColumn<QList<Value>>("values");
        QTest::addColumn<bool>("firstNames");
        QTest::addColumn<QString>("line");
        const QList<Value> full{
            {Field::Autor, "Hans Müller and Erika Mustermann"}, {Field::Titel, "Sets"}, {Field::Jahr, "2001"}};
        // Each person is wrapped in the author's Before and After texts, the joiner staying inside
        // the first; the title is italic, so Line marks it with "/".
        QTest::newRow("with first names") << full << true << "[Müller, Hans, and][Mustermann, Erika] (2001)/ Sets./";
        QTest::newRow("without first names") << full << false << "[Müller and][Mustermann] (2001)/ Sets./";
        // An empty author still writes its Before and After texts, while the empty year and title
        // write nothing.
        QTest::newRow("empty author keeps its texts") << QList<Value>{} << false << "[]";
        // AfterText drops the title's "." after "Why?".
        QTest::newRow("title ending in a question mark")
            << QList<Value>{{Field::Titel, "Why?"}} << false << "[]/ Why?/";
        QTest::newRow("TeX markup rendered") << QList<Value>{{Field::Autor, "Kurt G{\\\"o}del"},
                                                             {Field::Titel, "G{\\\"o}del--Escher"},
                                                             {Field::Jahr, "{1979}"},
                                                             {Field::Zeitschrift, "Nature"}}
                                             << false << "[Gödel] (1979)/ Gödel–Escher./* In: Nature*";
    }

    void recordEntries()
    {
        QFETCH(QList<Value>, values);
        QFETCH(bool, firstNames);
        QFETCH(QString, line);
        BibStyle style;
        style[Field::Autor] = Chosen(0, QStringLiteral("["), QStringLiteral("]"));
        style[Field::Jahr] = Chosen(1, QStringLiteral(" ("), QStringLiteral(")"));
        style[Field::Titel] = Chosen(2, QStringLiteral(" "), QStringLiteral("."), false, true);
        style[Field::Zeitschrift] = Chosen(3, QStringLiteral(" In: "), {}, true);
        const Bookmark record = AddRecord(table_, values);
        QCOMPARE(Line(EntryRuns(table_, record, style, 4, firstNames)), line);
        // Only the places of the order list are walked.
        QVERIFY(!Line(EntryRuns(table_, record, style, 3, firstNames)).contains(QStringLiteral("In:")));
    }

    void orderListFollowsOrdersAndRenumberingClosesGaps()
    {
        const QStringList titles = StyleFieldTitles(table_);
        // Field 0 is not offered, so titles[i - 1] belongs to field i.
        QCOMPARE(titles.size(), StandardFieldCount - 1);
        QCOMPARE(titles.first(), TranslateFieldTitle(QStringLiteral("Autor"), -1, 1000));
        BibStyle style;
        style[Field::Titel].Order = 0;
        style[Field::Jahr].Order = 2;
        style[Field::Verlag].Order = 3;
        // Autor has the lower field index, so it takes place 2 and Jahr is left out.
        style[Field::Autor].Order = 2; // shares place 2 with Jahr: only the lower entry is listed
        const QStringList shown = OrderListOf(style, titles);
        QCOMPARE(shown, QStringList({titles[Field::Titel - 1], titles[Field::Autor - 1], titles[Field::Verlag - 1]}));
        // Entries get their position in the shown list; entries not in it, here Jahr, get -1.
        RenumberOrders(style, titles, shown);
        QCOMPARE(style[Field::Titel].Order, 0);
        QCOMPARE(style[Field::Autor].Order, 1);
        QCOMPARE(style[Field::Verlag].Order, 2);
        QCOMPARE(style[Field::Jahr].Order, -1);
    }

    void optionalFieldsAreOfferedUnderTheirNamesUpToEntry56()
    {
        QList<FieldDef> fields = table_.fields();
        // The list stops at entry 56, so with StandardFieldCount - 1 standard titles only the
        // first twelve extras, up to Extra11, are offered and Extra12 and Extra13 are not.
        for (int i = 0; i < 14; ++i)
            fields << FieldDef{QStringLiteral("Extra%1").arg(i), FieldType::Text, 100};
        table_.setFields(fields);
        const QStringList titles = StyleFieldTitles(table_);
        QCOMPARE(titles.size(), 56);
        QCOMPARE(titles.last(), QStringLiteral("Extra11"));
        BibStyle style;
        ResetFieldEntries(style, table_);
        QCOMPARE(style[56].Name, QStringLiteral("Extra11"));
        style[56].Order = 0;
        // Only field 56 has a value and is the only placed entry, so one place renders just its
        // text.
        const Bookmark record = AddRecord(table_, {{56, "last field"}});
        QCOMPARE(Line(EntryRuns(table_, record, style, 1, false)), QStringLiteral("last field"));
    }
};

QTEST_MAIN(TestEntryRuns)
#include "tst_entryruns.moc"
