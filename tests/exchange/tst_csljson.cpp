// Tests of the CSL JSON import and export: names, dates, types, refusals, all-or-nothing and the round trip.
#include "exchange/CslJson.h"
#include "exchange/TableRecords.h"
#include "store/Catalog.h"
#include "store/DataModule.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

// Each test gets a new DataModule from init, while home lives as long as the test object, so every
// write replaces the same in.json.
class CslJsonTest : public QObject {
    Q_OBJECT

    QTemporaryDir home;
    std::unique_ptr<DataModule> module;

    Table& main() { return module->table; }

    void addRecord(const Values& values) { AddRecord(main(), values); }
    // RecordsOf leaves out Field::Datum, so comparisons do not depend on when records were posted.
    Records records() { return RecordsOf(main()); }
    // WriteOnly truncates the file. The QFile closes when it goes out of scope just after its name
    // is taken, so the bytes are on disk before the importer opens the returned path.
    QString write(const QByteArray& bytes)
    {
        QFile file(home.filePath(QStringLiteral("in.json")));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return file.fileName();
    }

    // JSON written with ' for " to stay readable here.
    static QByteArray json(const char* text) { return QByteArray(text).replace('\'', '"'); }

private slots:
    // The export tests pass module->bibFieldNames to CslJsonText, so those names are refreshed
    // once the schema and index exist.
    void init()
    {
        LanguageOffset = 1000;
        module = std::make_unique<DataModule>();
        DataModule::createSchema(main());
        DataModule::definePrimaryIndex(main());
        module->refreshBibFieldNames();
    }

    void readsItems_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<Values>("expected");
        // The name "family, given" becomes Lamport, Leslie; the non-dropping particle leads the
        // family name, and the suffix comes between family and given. A literal name is braced,
        // and names join with and. Month 7 becomes jul with the day dropped, numeric volume 21
        // becomes text, and the page range gets a double dash. DOI ends up in no field.
        QTest::newRow("journal article") << (json(
            "[{'id': 'a1', 'type': 'article-journal',"
            "            'author': [{'family': 'Lamport', 'given': 'Leslie'}, {'family': 'Beethoven', 'given': 'Ludwig',"
            "                        'non-dropping-particle': 'van'}, {'family': 'King', 'given': 'Martin Luther', 'suffix': 'Jr.'},"
            "                       {'literal': 'The ACM Committee'}],"
            "            'title': 'Time, Clocks', 'container-title': 'Commun. ACM', 'issued': {'date-parts': [[1978, 7, 1]]},"
            "            'volume': 21, 'issue': '7', 'page': '558-565', 'DOI': '10.1145/359545.359563', 'ISSN': '0001-0782'}]"))
                                         << Values{{Field::Kuerzel, "a1"},
                                                   {Field::Typ, "article"},
                                                   {Field::Autor, "Lamport, Leslie and van Beethoven, Ludwig and King, "
                                                                  "Jr., Martin Luther and {The ACM Committee}"},
                                                   {Field::Titel, "Time, Clocks"},
                                                   {Field::Zeitschrift, "Commun. ACM"},
                                                   {Field::Jahr, "1978"},
                                                   {Field::Monat, "jul"},
                                                   {Field::Volumen, "21"},
                                                   {Field::Nummer, "7"},
                                                   {Field::Seiten, "558--565"},
                                                   {Field::ISSN, "0001-0782"}};
        // A lone object is read like a one-item array, and citation-key wins over id. The date
        // part given as the string 2001 yields Jahr 2001 just as a number would.
        QTest::newRow("chapter, one object, citation-key") << (json(
            "{'id': 'x', 'citation-key': 'c1',"
            "            'type': 'chapter', 'editor': [{'family': 'Doe', 'given': 'J.'}], 'title': 'Ch', 'container-title': 'Book',"
            "            'publisher': 'Springer', 'publisher-place': 'Berlin', 'issued': {'date-parts': [['2001']]}}"))
                                                           << Values{{Field::Kuerzel, "c1"},
                                                                     {Field::Typ, "incollection"},
                                                                     {Field::Herausgeber, "Doe, J."},
                                                                     {Field::Titel, "Ch"},
                                                                     {Field::Buchtitel, "Book"},
                                                                     {Field::Verlag, "Springer"},
                                                                     {Field::Ort, "Berlin"},
                                                                     {Field::Jahr, "2001"}};
        // A thesis with genre Master thesis becomes mastersthesis, with the genre kept in Art and
        // the publisher in Hochschule. A literal issued date goes to Jahr unchanged.
        QTest::newRow("master's thesis, literal date") << (json(
            "[{'id': 't', 'type': 'thesis',"
            "            'genre': 'Master thesis', 'publisher': 'MIT', 'issued': {'literal': 'forthcoming'}}]"))
                                                       << Values{{Field::Kuerzel, "t"},
                                                                 {Field::Typ, "mastersthesis"},
                                                                 {Field::Art, "Master thesis"},
                                                                 {Field::Hochschule, "MIT"},
                                                                 {Field::Jahr, "forthcoming"}};
        // With no id, the key is built from the first author's family name and the year: Smith and
        // 2020 give Smith2020.
        QTest::newRow("dataset, no id") << (json(
            "[{'type': 'dataset', 'title': 'Data',"
            "            'author': [{'family': 'Smith', 'given': 'A.'}], 'issued': {'date-parts': [[2020]]}}]"))
                                        << Values{{Field::Kuerzel, "Smith2020"},
                                                  {Field::Typ, "misc"},
                                                  {Field::Autor, "Smith, A."},
                                                  {Field::Titel, "Data"},
                                                  {Field::Jahr, "2020"}};
    }
    void readsItems()
    {
        QFETCH(QByteArray, json);
        QFETCH(Values, expected);
        const ImportResult result = ImportCslJson(*module, write(json));
        QVERIFY2(result.imported(), qPrintable(result.message));
        // The table starts empty, so a one-record list shows exactly one record was added.
        QCOMPARE(records(), Records{expected});
    }

    // Import and export are not inverse. article-magazine reads as article and writes back as
    // article-journal, while article and webpage both read as misc, which writes as article.
    void typesBothWays_data()
    {
        QTest::addColumn<QString>("cslType");
        QTest::addColumn<QString>("entryType");
        QTest::addColumn<QString>("writtenAs");
        QTest::newRow("article-journal") << "article-journal"
                                         << "article"
                                         << "article-journal";
        QTest::newRow("article-magazine") << "article-magazine"
                                          << "article"
                                          << "article-journal";
        QTest::newRow("book") << "book"
                              << "book"
                              << "book";
        QTest::newRow("chapter") << "chapter"
                                 << "incollection"
                                 << "chapter";
        QTest::newRow("paper-conference") << "paper-conference"
                                          << "inproceedings"
                                          << "paper-conference";
        QTest::newRow("thesis") << "thesis"
                                << "phdthesis"
                                << "thesis";
        QTest::newRow("report") << "report"
                                << "techreport"
                                << "report";
        QTest::newRow("manuscript") << "manuscript"
                                    << "unpublished"
                                    << "manuscript";
        QTest::newRow("pamphlet") << "pamphlet"
                                  << "booklet"
                                  << "pamphlet";
        QTest::newRow("article") << "article"
                                 << "misc"
                                 << "article";
        QTest::newRow("webpage") << "webpage"
                                 << "misc"
                                 << "article";
    }
    void typesBothWays()
    {
        QFETCH(QString, cslType);
        QFETCH(QString, entryType);
        QFETCH(QString, writtenAs);
        QCOMPARE(EntryTypeOfCslType(cslType), entryType);
        QCOMPARE(CslType(entryType), writtenAs);
    }

    // Unknown variables are counted per lower-cased name over all items: DOI in both items gives
    // doi (2). type is handled, so it is not named.
    void unknownVariablesAreNamedInTheSummary()
    {
        const ImportResult result = ImportCslJson(
            *module, write(json("[{'id': 'a', 'type': 'book', 'DOI': '10.1/x', 'event': 'E', 'accessed': {'raw': 'x'}},"
                                "                              {'id': 'b', 'type': 'book', 'DOI': '10.1/y'}]")));
        QVERIFY(result.imported());
        QCOMPARE(result.records, 2);
        for (const char* named : {"doi (2)", "event (1)", "accessed (1)"})
            QVERIFY2(result.summary.contains(QLatin1String(named)), qPrintable(result.summary));
        QVERIFY(!result.summary.contains(QStringLiteral("type")));
    }

    // Only the malformed row reports a line: 3, the line holding the broken item. A cancelled
    // import carries no message, while the other rows do.
    void nothingIsTakenInUnlessEverythingIs_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("line");
        QTest::newRow("malformed") << QByteArray("[\n{\"id\": \"a\"},\n{\"id\": }\n]") << false
                                   << int(ImportResult::Status::Unreadable) << 3;
        QTest::newRow("item not an object")
            << (json("[{'id': 'a'}, 7]")) << false << int(ImportResult::Status::Unreadable) << 0;
        QTest::newRow("cancelled") << (json("[{'id': 'a'}]")) << true << int(ImportResult::Status::Cancelled) << 0;
        QTest::newRow("empty array") << QByteArray("[]") << false << int(ImportResult::Status::NoRecords) << 0;
    }
    void nothingIsTakenInUnlessEverythingIs()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, cancel);
        QFETCH(int, status);
        QFETCH(int, line);
        // A record present beforehand lets the final comparison catch an import that removes,
        // changes or adds anything.
        addRecord({{Field::Kuerzel, "old"}, {Field::Typ, "book"}});
        const Records before = records();
        Progress progress;
        // The importer consults this callback to learn whether to stop; each row fixes its answer.
        progress.cancelled = [cancel] { return cancel; };
        const ImportResult result = ImportCslJson(*module, write(json), progress);
        QCOMPARE(int(result.status), status);
        QCOMPARE(result.line, line);
        QCOMPARE(result.hasMessage(), !cancel);
        QCOMPARE(records(), before);
    }

    // What citation processors need: names split, dates as parts, the printed year past sorting commands.
    void exportWritesItemsAProcessorReads()
    {
        // TeX accents become Unicode, a braced author becomes a literal, and {\TeX} becomes TeX.
        // Of \noopsort{1973c}1981 only 1981 reaches the date parts, and sep becomes 9. phdthesis
        // goes out as thesis with genre PhD thesis and Hochschule as publisher.
        addRecord({{Field::Kuerzel, "k"},
                   {Field::Typ, "phdthesis"},
                   {Field::Autor, "{\\\"O}zt{\\\"u}rk, Ay{\\c{s}}e and {Barnes and Noble}"},
                   {Field::Titel, "The {\\TeX}book"},
                   {Field::Jahr, "\\noopsort{1973c}1981"},
                   {Field::Monat, "sep"},
                   {Field::Hochschule, "MIT"}});
        // A year that is not a number is written as a literal issued date.
        addRecord({{Field::Kuerzel, "n"}, {Field::Typ, "misc"}, {Field::Jahr, "n.d."}});
        // k sorts before n and was added first, so the thesis is item 0 either way.
        const QJsonArray items = QJsonDocument::fromJson(CslJsonText(main(), module->bibFieldNames)).array();
        QCOMPARE(items.size(), 2);
        const QJsonObject thesis = items[0].toObject();
        QCOMPARE(thesis.value("type").toString(), QStringLiteral("thesis"));
        QCOMPARE(thesis.value("genre").toString(), QStringLiteral("PhD thesis"));
        QCOMPARE(thesis.value("publisher").toString(), QStringLiteral("MIT"));
        QCOMPARE(thesis.value("title").toString(), QStringLiteral("The TeXbook"));
        QCOMPARE(thesis.value("author").toArray(), (QJsonArray{QJsonObject{{"family", "Öztürk"}, {"given", "Ayşe"}},
                                                               QJsonObject{{"literal", "Barnes and Noble"}}}));
        QCOMPARE(thesis.value("issued").toObject(), (QJsonObject{{"date-parts", QJsonArray{QJsonArray{1981, 9}}}}));
        QCOMPARE(items[1].toObject().value("issued").toObject(), (QJsonObject{{"literal", "n.d."}}));
    }

    void exportThenImportGivesTheRecordsBack()
    {
        // The book exercises series, edition, ISBN, a URL holding ? and &, abstract, note,
        // keywords and language. The report adds two authors, an institution and a month; each
        // field must come back unchanged.
        const Records table{
            {{Field::Kuerzel, "b"},
             {Field::Typ, "book"},
             {Field::Autor, "Knuth, Donald E."},
             {Field::Titel, "Seminumerical Algorithms"},
             {Field::Jahr, "1981"},
             {Field::Verlag, "Addison-Wesley"},
             {Field::Ort, "Reading"},
             {Field::Auflage, "Second"},
             {Field::Serie, "The Art of Computer Programming"},
             {Field::Volumen, "2"},
             {Field::ISBN, "0-201-03822-6"},
             {Field::URL, "https://example.org/?a=1&b"},
             {Field::Abstrakt, "About numbers."},
             {Field::Notiz, "A note"},
             {Field::Schlagworte, "numbers, random"},
             {Field::Sprache, "english"}},
            {{Field::Kuerzel, "r"},
             {Field::Typ, "techreport"},
             {Field::Autor, "Doe, Jane and Roe, Richard"},
             {Field::Titel, "Report"},
             {Field::Institution, "Stanford"},
             {Field::Nummer, "42"},
             {Field::Jahr, "1990"},
             {Field::Monat, "dec"}},
        };
        for (const Values& record : table)
            addRecord(record);
        const QByteArray json = CslJsonText(main(), module->bibFieldNames);
        // Calling init again replaces the module with an empty one and destroys the old table, so
        // the import fills a fresh table from the exported bytes.
        init();
        const ImportResult result = ImportCslJson(*module, write(json));
        QVERIFY2(result.imported(), qPrintable(result.message));
        QCOMPARE(records(), table);
        // The summary is exactly catalog text 4, the count 2 and catalog text 7, naming no unknown
        // variable. So everything the export wrote is known to the import.
        QCOMPARE(result.summary, CatalogText(4) + QStringLiteral(" 2 ") + CatalogText(7));
    }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(CslJsonTest)
#include "tst_csljson.moc"
