// Tests of the shared library against a real PostgreSQL server: a table shared and loaded back whole, values that
// look like SQL or like the COPY format arriving as text, changes written with versions, and conflicts refused.
#include "pg/PgTestServer.h"
#include "store/DataModule.h"
#include "store/SharedLibrary.h"

#include <QTest>

namespace {
// Every record's values in the table's order, field by field.
QList<QStringList> contents(const Table& table)
{
    // Rows come in allInOrder order, each holding every field's value, so two tables compare equal
    // only with the same records, values and order.
    QList<QStringList> rows;
    for (Bookmark record : table.allInOrder()) {
        QStringList values;
        for (int field = 0; field < table.fieldCount(); ++field)
            values << table.valueAt(record, field);
        rows << values;
    }
    return rows;
}

// The standard fields and two optional ones, with three records.
void fillLibrary(Table& table)
{
    // Starts from the standard schema and appends Doi and Ort2, so the table has two fields past
    // the standard ones.
    DataModule::createSchema(table);
    QList<FieldDef> fields = table.fields();
    fields << FieldDef{QStringLiteral("Doi"), FieldType::Text, 150}
           << FieldDef{QStringLiteral("Ort2"), FieldType::Text, 150};
    table.setFields(fields);
    const auto record = [&](const QString& key, const QString& author, const QString& date, const QString& doi) {
        // One value per field, empty unless set below; the key, author, title, date and first
        // optional field are filled.
        QList<QString> values(table.fieldCount());
        values[Field::Kuerzel] = key;
        values[Field::Autor] = author;
        values[Field::Titel] = QStringLiteral("A title of %1").arg(key);
        values[Field::Datum] = date;
        values[FirstOptionalField] = doi;
        table.loadRecord(std::move(values));
    };
    // A leap day as the date, and a DOI containing slashes and dots.
    record(QStringLiteral("knuth84"), QStringLiteral("Knuth, Donald E."), QStringLiteral("2024-02-29"),
           QStringLiteral("10.1093/comjnl/27.2.97"));
    // A TeX accent with braces and a backslash, with no date and no DOI.
    record(QStringLiteral("goedel31"), QStringLiteral("G{\\\"o}del, Kurt"), QString(), QString());
    record(QStringLiteral("lamport94"), QStringLiteral("Lamport, Leslie"), QStringLiteral("1994-01-01"), QString());
    // An author with a double-acute letter and Chinese characters.
    record(QStringLiteral("erdos47"), QStringLiteral("Erd\u0151s, Paul and \u534e\u7f57\u5e9a"), QString(), QString());
}

// The side data shared by most libraries here: two abbreviations, one of them with braces, and a
// preamble of two TeX macro lines.
const SharedSideData Side{{{QStringLiteral("acm"), QStringLiteral("Communications of the ACM")},
                           {QStringLiteral("tcs"), QStringLiteral("Theoretical {C}omputer Science")}},
                          QStringLiteral("\\newcommand{\\noopsort}[1]{}\n\\def\\x{y}")};

Bookmark recordWithKey(Table& table, const QString& key)
{
    for (Bookmark record : table.allInOrder())
        if (table.valueAt(record, Field::Kuerzel) == key)
            return record;
    // Returns 0 when no record has the key.
    return 0;
}

QStringList versions(const QString& address)
{
    PgConnection connection(address);
    // One "key=version" row per record, sorted by key; f0 holds the key, as the expected rows in
    // saveWritesChangesWithVersions show.
    const PgResult result = connection.exec("SELECT f0 || '=' || version FROM quorvel.records ORDER BY f0");
    QStringList rows;
    for (int row = 0; row < result.rows(); ++row)
        rows << result.text(row, 0);
    return rows;
}
} // namespace

class SharedLibraryTest : public QObject {
    Q_OBJECT

    std::optional<PgTestServer> server;

    // The database is named after the running test function, so the data rows of one function drop
    // and reuse the same database.
    QString freshLibrary(const Table& table, const SharedSideData& side = Side)
    {
        const QString address = server->freshDatabase(QString::fromLatin1(QTest::currentTestFunction()));
        SharedLibrary(address).share(table, side);
        return address;
    }

private slots:
    void initTestCase()
    {
        server = PgTestServer::find();
        if (!server)
            QSKIP("no PostgreSQL test server (tests/pg/pg_server.sh found no server programs)");
    }

    // Also where the address asks for an encoding of its own: every text travels as UTF-8, and another client reads
    // what this one wrote.
    void sharedLibraryLoadsBackWhole_data()
    {
        QTest::addColumn<QString>("options");
        QTest::newRow("plain address") << QString();
        QTest::newRow("another client encoding") << QStringLiteral("?client_encoding=LATIN1");
    }
    void sharedLibraryLoadsBackWhole()
    {
        QFETCH(QString, options);
        Table table;
        fillLibrary(table);
        // Shared through the address with its options, then loaded back both through that address
        // and through the plain one.
        const QString plain = server->freshDatabase(QString::fromLatin1(QTest::currentTestFunction()));
        SharedLibrary(plain + options).share(table, Side);
        for (const QString& address : {plain + options, plain}) {
            Table loaded;
            const SharedSideData side = SharedLibrary(address).load(loaded);
            // The field definitions, every record's values and the side data must all match what
            // was shared.
            QCOMPARE(loaded.fields(), table.fields());
            QCOMPARE(contents(loaded), contents(table));
            QCOMPARE(side, Side);
        }
    }

    // A value reaches the server as text however it looks: SQL, quotes, the COPY format's own markers.
    void valuesArriveAsText_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("sql") << QStringLiteral("x'); DROP TABLE quorvel.records; --");
        QTest::newRow("quotes") << QStringLiteral("O'Brien said \"hi\" and `ls`");
        QTest::newRow("backslashes") << QStringLiteral("\\\\ \\N \\. C:\\temp\\new");
        QTest::newRow("copy null marker") << QStringLiteral("\\N");
        QTest::newRow("control characters") << QStringLiteral("line\nnext\tcolumn\rreturn");
        QTest::newRow("dollar quoting") << QStringLiteral("$$; DELETE FROM quorvel.fields; $$");
        QTest::newRow("beyond the basic plane") << QStringLiteral("Erd\u0151s \U0001D4D2 \u4E2D\u6587");
        QTest::newRow("placeholder") << QStringLiteral("$1 $2 %s %1");
    }
    void valuesArriveAsText()
    {
        QFETCH(QString, value);
        Table table;
        fillLibrary(table);
        // The value goes into the title, a standard field, and into Ort2, the second optional
        // field.
        table.gotoBookmark(recordWithKey(table, QStringLiteral("goedel31")));
        table.setText(Field::Titel, value);
        table.setText(FirstOptionalField + 1, value);
        QVERIFY(table.post());
        // The same value is used as an abbreviation's text and as the preamble.
        const SharedSideData side{{{QStringLiteral("v"), value}}, value};
        const QString address = freshLibrary(table, side);

        Table loaded;
        SharedLibrary library(address);
        QCOMPARE(library.load(loaded), side);
        QCOMPARE(contents(loaded), contents(table));
        // Written back as a change too, through the statement's parameters.
        loaded.gotoBookmark(recordWithKey(loaded, QStringLiteral("knuth84")));
        loaded.setText(Field::Abstrakt, value);
        QVERIFY(loaded.post());
        library.save(loaded, side);
        Table reloaded;
        SharedLibrary(address).load(reloaded);
        QCOMPARE(contents(reloaded), contents(loaded));
    }

    void saveWritesChangesWithVersions()
    {
        Table table;
        fillLibrary(table);
        const QString address = freshLibrary(table);
        Table loaded;
        SharedLibrary library(address);
        SharedSideData side = library.load(loaded);
        // Three kinds of change go into one save: knuth84 is edited, lamport94 removed and
        // turing36 added.
        loaded.gotoBookmark(recordWithKey(loaded, QStringLiteral("knuth84")));
        loaded.setText(Field::Jahr, QStringLiteral("1984"));
        QVERIFY(loaded.post());
        loaded.gotoBookmark(recordWithKey(loaded, QStringLiteral("lamport94")));
        QVERIFY(loaded.remove());
        loaded.append();
        loaded.setText(Field::Kuerzel, QStringLiteral("turing36"));
        loaded.setText(FirstOptionalField, QStringLiteral("10.1112/plms/s2-42.1.230"));
        QVERIFY(loaded.post());
        // Drops the first abbreviation, acm, and empties the preamble, so the side data changes
        // too.
        side.abbreviations.removeFirst();
        side.preamble.clear();
        library.save(loaded, side);

        Table reloaded;
        QCOMPARE(SharedLibrary(address).load(reloaded), side);
        QCOMPARE(contents(reloaded), contents(loaded));
        // Versions start at 1. The edited knuth84 is now at 2, the removed lamport94 is gone, and
        // the new turing36 and the untouched records are at 1.
        QCOMPARE(versions(address), QStringList({QStringLiteral("erdos47=1"), QStringLiteral("goedel31=1"),
                                                 QStringLiteral("knuth84=2"), QStringLiteral("turing36=1")}));
    }

    // Two clients load the library; the first one's change wins, the second's save is refused whole.
    void changeOfAnotherClientIsAConflict_data()
    {
        QTest::addColumn<bool>("secondDeletes");
        QTest::newRow("second changes the record") << false;
        QTest::newRow("second deletes the record") << true;
    }
    void changeOfAnotherClientIsAConflict()
    {
        QFETCH(bool, secondDeletes);
        Table table;
        fillLibrary(table);
        const QString address = freshLibrary(table);
        Table first;
        Table second;
        SharedLibrary firstClient(address);
        SharedLibrary secondClient(address);
        // Both clients load the same version of every record before either of them saves.
        firstClient.load(first);
        secondClient.load(second);

        first.gotoBookmark(recordWithKey(first, QStringLiteral("knuth84")));
        first.setText(Field::Titel, QStringLiteral("first"));
        QVERIFY(first.post());
        // The first client's save raises knuth84's version past the one the second client loaded.
        firstClient.save(first, Side);

        second.gotoBookmark(recordWithKey(second, QStringLiteral("knuth84")));
        if (secondDeletes) {
            QVERIFY(second.remove());
        } else {
            second.setText(Field::Titel, QStringLiteral("second"));
            QVERIFY(second.post());
        }
        // An added record besides the stale one, so the refusal must also keep this insert out.
        second.append();
        second.setText(Field::Kuerzel, QStringLiteral("added"));
        QVERIFY(second.post());
        // Saved with empty side data; the reload below still returning Side shows that nothing of
        // this save was written.
        QVERIFY_THROWS_EXCEPTION(SharedLibraryError, secondClient.save(second, SharedSideData{}));

        Table reloaded;
        QCOMPARE(SharedLibrary(address).load(reloaded), Side);
        QCOMPARE(contents(reloaded), contents(first));
    }

    void shareRefusesADatabaseWithALibrary()
    {
        Table table;
        fillLibrary(table);
        const QString address = freshLibrary(table);
        Table other;
        DataModule::createSchema(other);
        // A record with a single value, unlike the shared ones.
        other.loadRecord(QList<QString>{QStringLiteral("other")});
        // A database that already holds a library refuses a second share, and the first library
        // must stay as it was.
        QVERIFY_THROWS_EXCEPTION(SharedLibraryError, SharedLibrary(address).share(other, SharedSideData{}));
        Table loaded;
        SharedLibrary(address).load(loaded);
        QCOMPARE(contents(loaded), contents(table));
    }

    // Of a database without our schema, and of a schema this program does not know.
    void loadRefusesWhatIsNoLibrary()
    {
        // An empty database with no library in it.
        const QString address = server->freshDatabase(QStringLiteral("nolibrary"));
        Table table;
        fillLibrary(table);
        const QList<QStringList> before = contents(table);
        // The failed load is given the filled table, and the final comparison shows that it left
        // the table's records as they were.
        QVERIFY_THROWS_EXCEPTION(SharedLibraryError, SharedLibrary(address).load(table));
        SharedLibrary(address).share(table, Side);
        // Sets the stored schema version one past SharedLibrarySchemaVersion, giving a schema this
        // program does not know.
        PgConnection(address).exec("UPDATE quorvel.schema_version SET version = $1",
                                   {QString::number(SharedLibrarySchemaVersion + 1)});
        Table later;
        QVERIFY_THROWS_EXCEPTION(SharedLibraryError, SharedLibrary(address).load(later));
        QCOMPARE(contents(table), before);
    }
};

QTEST_GUILESS_MAIN(SharedLibraryTest)
#include "tst_sharedlibrary.moc"
