// Tests of records by DOI and arXiv id: the forms accepted, the answers read from a local server, the failures
// told, and the records taken into the table with their DOI field.
#include "LocalHttpServer.h"

#include "exchange/TableRecords.h"
#include "lookup/IdentifiedRecords.h"
#include "lookup/IdentifierLookup.h"
#include "lookup/LookupReport.h"
#include "platform/RichText.h"
#include "store/Catalog.h"
#include "store/DataModule.h"
#include "store/OptionalFields.h"

#include <QSignalSpy>
#include <QTest>

namespace {
using Fields = QList<std::pair<QString, QString>>;

// Both endpoints point at the one local server under different path prefixes, so each test tells
// DOI requests from arXiv requests by their target, e.g. "/resolve/10.1234/..." against
// "/api/query?id_list=...".
LookupEndpoints Endpoints(const LocalHttpServer& server)
{
    LookupEndpoints endpoints;
    endpoints.doiResolver = server.base() + "/resolve";
    endpoints.arxiv = server.base() + "/api/query";
    return endpoints;
}

// Runs one lookup to its end: the spy is attached before start so that even an immediate finished
// signal is caught, and wait turns the event loop until the signal arrives or 20 s pass.
IdentifierLookupResult Fetch(CatalogueClient& client, const LookupEndpoints& endpoints,
                             const QList<Identifier>& identifiers)
{
    IdentifierLookup lookup(client, endpoints);
    QSignalSpy finished(&lookup, &IdentifierLookup::finished);
    lookup.start(identifiers);
    // On a timeout a default result comes back, and the callers' later checks on complete(),
    // records or failures then fail the test.
    if (!finished.wait(20000))
        return {};
    // The result is the first argument of the first emission; reading it as a QVariant relies on
    // the metatype declared and registered below.
    return finished.first().first().value<IdentifierLookupResult>();
}

// Shorthand builders for data rows; Latin-1 is enough for the ASCII identifiers used here.
Identifier Doi(const char* id)
{
    return {IdentifierKind::Doi, QString::fromLatin1(id)};
}
Identifier Arxiv(const char* id)
{
    return {IdentifierKind::Arxiv, QString::fromLatin1(id)};
}
} // namespace

// These declarations let the types sit in QTest data columns and QVariants; registering
// IdentifierLookupResult in initTestCase also lets QSignalSpy store the finished signal's
// argument.
Q_DECLARE_METATYPE(IdentifierLookupResult)
Q_DECLARE_METATYPE(HttpReply)
Q_DECLARE_METATYPE(Identifier)
Q_DECLARE_METATYPE(std::optional<Identifier>)

class IdentifierLookupTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // This must run before any spy is made in Fetch, so it is done once, before every test.
        qRegisterMetaType<IdentifierLookupResult>();
        // Set once here so that every test below runs with the same value.
        LanguageOffset = 1000;
    }

    // Accepted DOI spellings: a "doi:" prefix in either case, surrounding blanks, and resolver
    // addresses on doi.org or dx.doi.org. The path is percent-decoded, so "%28SICI%29" yields
    // "(SICI)". Rejected: an empty suffix, a two-digit registrant, blanks or control characters in
    // the suffix, and addresses on other hosts.
    void identifiersAreRecognisedInTheirUsualForms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<Identifier>>("expected");
        // Comparing optionals means a refused text must give no identifier at all, not an empty
        // one.
        const std::optional<Identifier> none;
        QTest::newRow("bare DOI") << "10.1000/xyz123" << std::optional(Doi("10.1000/xyz123"));
        QTest::newRow("doi: prefix, blanks") << "  doi:10.1000/xyz123 " << std::optional(Doi("10.1000/xyz123"));
        QTest::newRow("DOI: upper case") << "DOI:10.1000/xyz123" << std::optional(Doi("10.1000/xyz123"));
        QTest::newRow("resolver address") << "https://doi.org/10.1000/xyz123" << std::optional(Doi("10.1000/xyz123"));
        QTest::newRow("old resolver, encoded")
            << "http://dx.doi.org/10.1002/%28SICI%291097-4571" << std::optional(Doi("10.1002/(SICI)1097-4571"));
        QTest::newRow("registrant subdivision") << "10.1000.10/abc" << std::optional(Doi("10.1000.10/abc"));
        // A DOI under arXiv's own prefix stays a DOI; it is not turned into an arXiv id.
        QTest::newRow("arXiv's own DOI") << "10.48550/arXiv.2101.00001"
                                         << std::optional(Doi("10.48550/arXiv.2101.00001"));
        QTest::newRow("no suffix") << "10.1000/" << none;
        QTest::newRow("short registrant") << "10.12/abc" << none;
        QTest::newRow("blank inside") << "10.1000/a b" << none;
        QTest::newRow("escape inside") << "10.1000/a\x1b[2J" << none;
        QTest::newRow("other address") << "https://example.org/10.1000/xyz" << none;
        // As the rows show, a new arXiv id is four digits, a dot and five digits. A "vN" version
        // is allowed only for N from 1: "v12" passes, "v0" fails. The "four digits, 2014" row
        // accepts four digits after the dot, and a month of 13 is refused.
        QTest::newRow("new arXiv id") << "2101.00001" << std::optional(Arxiv("2101.00001"));
        QTest::newRow("with version") << "2101.00001v12" << std::optional(Arxiv("2101.00001v12"));
        QTest::newRow("four digits, 2014") << "arXiv:1412.1234" << std::optional(Arxiv("1412.1234"));
        QTest::newRow("abstract page") << "https://arxiv.org/abs/2101.00001v2" << std::optional(Arxiv("2101.00001v2"));
        // Old ids are an archive, an optional subject class, a slash and seven digits;
        // "hep-th/990100" with six digits is refused.
        QTest::newRow("old id") << "hep-th/9901001" << std::optional(Arxiv("hep-th/9901001"));
        QTest::newRow("old id with subject class") << "math.GT/0309136v1" << std::optional(Arxiv("math.GT/0309136v1"));
        QTest::newRow("month 13") << "2113.00001" << none;
        QTest::newRow("three digits") << "2101.001" << none;
        QTest::newRow("version 0") << "2101.00001v0" << none;
        QTest::newRow("old id, six digits") << "hep-th/990100" << none;
        QTest::newRow("empty") << "" << none;
    }

    void identifiersAreRecognisedInTheirUsualForms()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<Identifier>, expected);
        // QCOMPARE of the optionals needs Identifier to compare equal by kind and text.
        QCOMPARE(ParseIdentifier(text), expected);
    }

    // Each row gives the identifier, the fixture body served, the one request target expected, and
    // the record's entry type and fields. For arXiv the DOI is built under 10.48550 from the id
    // without its version: "hep-th/9901001v1" gives "10.48550/arXiv.hep-th/9901001", while URL and
    // NOTE keep "v1".
    void answersBecomeRecords_data()
    {
        QTest::addColumn<Identifier>("identifier");
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("entryType");
        QTest::addColumn<Fields>("fields");
        QTest::newRow("journal article") << Doi("10.1234/jes.2019.0042") << "doi-article.json"
                                         << "/resolve/10.1234/jes.2019.0042"
                                         << "article"
                                         << Fields{{"AUTHOR", "Lovelace, Ada and Babbage, Charles"},
                                                   {"TITLE", "Rates of Change in Example Systems"},
                                                   {"JOURNAL", "Journal of Example Studies"},
                                                   {"YEAR", "2019"},
                                                   {"MONTH", "jul"},
                                                   {"VOLUME", "58"},
                                                   {"NUMBER", "3"},
                                                   {"PAGES", "201--219"},
                                                   {"PUBLISHER", "Society of Example Studies"},
                                                   {"ISSN", "0012-3456"},
                                                   {"URL", "https://doi.org/10.1234/jes.2019.0042"},
                                                   {"DOI", "10.1234/jes.2019.0042"}};
        QTest::newRow("book chapter, characters encoded") << Doi("10.1234/978-3-16-148410-0_7") << "doi-chapter.json"
                                                          << "/resolve/10.1234/978-3-16-148410-0_7"
                                                          << "incollection"
                                                          << Fields{{"AUTHOR", "Babbage, Charles"},
                                                                    {"EDITOR", "Somerville, Mary"},
                                                                    {"TITLE", "Engines of Thought"},
                                                                    {"BOOKTITLE", "Calculating Machines Revisited"},
                                                                    {"YEAR", "2015"},
                                                                    {"MONTH", "mar"},
                                                                    {"PAGES", "101--130"},
                                                                    {"PUBLISHER", "Example Academic Press"},
                                                                    {"ADDRESS", "Cambridge"},
                                                                    {"ISBN", "9783161484100"},
                                                                    {"DOI", "10.1234/978-3-16-148410-0_7"}};
        // The braces around the organisation keep it a single author name rather than one to be
        // split into family and given names.
        QTest::newRow("DataCite dataset") << Doi("10.5061/dryad.example") << "doi-dataset.json"
                                          << "/resolve/10.5061/dryad.example"
                                          << "misc"
                                          << Fields{{"AUTHOR", "Merian, Maria Sibylla and {Example Field Station}"},
                                                    {"TITLE", "Data from: Butterflies of forty plots"},
                                                    {"YEAR", "2021"},
                                                    {"ABSTRACT", "Counts of butterflies on 40 plots, 2018 to 2020."},
                                                    {"PUBLISHER", "Dryad"},
                                                    {"DOI", "10.5061/dryad.example"}};
        // The request and URL carry no version because none was asked for; the NOTE's "v2" and
        // "[hep-th]" can only come from the answer in the fixture.
        QTest::newRow("new arXiv id") << Arxiv("2101.00001") << "arxiv-new.xml"
                                      << "/api/query?id_list=2101.00001"
                                      << "misc"
                                      << Fields{
                                             {"AUTHOR", "Noether, Emmy Amalie and Kovalevskaya, Sofia"},
                                             {"TITLE", "Quiet Strings and Loud Branes"},
                                             {"YEAR", "2020"},
                                             {"MONTH", "dec"},
                                             {"ABSTRACT", "We show that $N=4$ strings are quiet and branes are loud."},
                                             {"URL", "https://arxiv.org/abs/2101.00001"},
                                             {"DOI", "10.48550/arXiv.2101.00001"},
                                             {"NOTE", "arXiv:2101.00001v2 [hep-th]"}};
        QTest::newRow("old arXiv id with version") << Arxiv("hep-th/9901001v1") << "arxiv-old.xml"
                                                   << "/api/query?id_list=hep-th/9901001v1"
                                                   << "misc"
                                                   << Fields{{"AUTHOR", "Dirac, Paul"},
                                                             {"TITLE", "An Old Paper on Duality"},
                                                             {"YEAR", "1999"},
                                                             {"MONTH", "jan"},
                                                             {"ABSTRACT", "Duality, revisited."},
                                                             {"URL", "https://arxiv.org/abs/hep-th/9901001v1"},
                                                             {"DOI", "10.48550/arXiv.hep-th/9901001"},
                                                             {"NOTE", "arXiv:hep-th/9901001v1 [hep-th]"}};
    }

    void answersBecomeRecords()
    {
        QFETCH(Identifier, identifier);
        QFETCH(QString, fixture);
        QFETCH(QString, request);
        QFETCH(QString, entryType);
        QFETCH(Fields, fields);
        // The handler ignores the target and always serves the row's fixture, so the recorded
        // requests alone show what the lookup asked for.
        LocalHttpServer server([&](const QString&) { return HttpReply{200, server.fixture(fixture)}; });
        CatalogueClient client;
        const IdentifierLookupResult result = Fetch(client, Endpoints(server), {identifier});
        QVERIFY(result.complete());
        // Exactly one request per identifier: no retries and no extra queries.
        QCOMPARE(server.requests, QStringList{request});
        const bool doi = identifier.kind == IdentifierKind::Doi;
        // Only DOI lookups must ask for CSL JSON in their Accept header; for an arXiv id the first
        // recorded accept value must differ from it.
        QCOMPARE(server.accepts.value(0) == "application/vnd.citationstyles.csl+json", doi);
        QCOMPARE(result.records.size(), 1);
        const ForeignRecord& record = result.records.first();
        QVERIFY(record.key.isEmpty()); // made as an import makes keys
        QCOMPARE(record.entryType, entryType);
        // Comparing "name=value" strings puts the field's name into the failure message, so a
        // mismatch shows which field differs.
        for (const auto& [name, value] : fields)
            QCOMPARE(name + u'=' + record.value(name), name + u'=' + value);
    }

    // The abstract's JATS markup arrives as rich text: words whole, entities decoded, italics and bold kept.
    void jatsAbstractBecomesRichText()
    {
        LocalHttpServer server([&](const QString&) { return HttpReply{200, server.fixture("doi-article.json")}; });
        CatalogueClient client;
        const IdentifierLookupResult result = Fetch(client, Endpoints(server), {Doi("10.1234/jes.2019.0042")});
        QCOMPARE(result.records.size(), 1);
        const QString abstract = result.records.first().value(QStringLiteral("ABSTRACT"));
        // A value starting with "{\rtf" is RTF, the form the abstract field is stored in.
        QVERIFY2(abstract.startsWith(u"{\\rtf"), qPrintable(abstract));
        // simplified folds the line breaks between paragraphs into single blanks, so only the
        // words and the decoded "&" and "<" are checked.
        QCOMPARE(RtfToPlainText(abstract).simplified(), QStringLiteral("Abstract We measure the rate of change & find "
                                                                       "it constant for x < 3. A second paragraph."));
        // No JATS tag name may leak into the stored RTF.
        QVERIFY(!abstract.contains(u"jats"));
        // "\i " and "\b " are the RTF control words for italic and bold, each ended by its space
        // delimiter.
        QVERIFY2(abstract.contains(u"\\i ") && abstract.contains(u"\\b "), qPrintable(abstract));
        // Tested directly: subscript tags drop and leave "H2O", hex and decimal character
        // references are both decoded, the non-JATS <b> is kept as <B>, and the paragraph tags and
        // trailing newline go.
        QCOMPARE(JatsToMarkup(QStringLiteral("<jats:p>H<jats:sub>2</jats:sub>O &#x3b1;&#946; <b>b</b></jats:p>\n")),
                 QStringLiteral("H2O \u03b1\u03b2 <B>b</B>"));
        // ReadDoiAnswer is called here without a server. The two numeric references in the
        // abstract are dropped while the plain characters around them stay, giving "a[2Jb".
        const IdentifiedAnswer escaped = ReadDoiAnswer(
            "{\"title\": \"t\", \"abstract\": \"<jats:p>a&#27;[2J&#x202E;b</jats:p>\"}", QStringLiteral("10.1/x"));
        QCOMPARE(RtfToPlainText(escaped.record.value(QStringLiteral("ABSTRACT"))).trimmed(), QStringLiteral("a[2Jb"));
    }

    // Each row sets how the server answers the failing DOI; "said" is the exact line reported for
    // it. A 200 answer whose JSON holds no record counts as not found, not as unreadable.
    void failuresAreToldForEachIdentifier_data()
    {
        QTest::addColumn<HttpReply>("reply");
        QTest::addColumn<QString>("fixture"); // the reply's body when given
        QTest::addColumn<QString>("said");
        QTest::newRow("no such DOI") << HttpReply{404, "Resource not found."} << QString()
                                     << "10.9999/gone: not found.";
        QTest::newRow("malformed answer") << HttpReply{} << "doi-malformed.json"
                                          << "10.9999/gone: sent an answer that was refused as unreadable or unsafe.";
        QTest::newRow("answer that is no record")
            << HttpReply{200, "{\"status\": \"ok\"}"} << QString() << "10.9999/gone: not found.";
        QTest::newRow("server error") << HttpReply{503, "busy"} << QString()
                                      << "10.9999/gone: answered with HTTP error 503.";
        // The expected line reads "1 s" although the client timeout set in the test is 300 ms.
        QTest::newRow("slow server") << HttpReply{200, "{}", 0, true} << QString()
                                     << "10.9999/gone: timed out after 1 s.";
    }

    // Every identifier is asked even after one failed, so that all failures are told at once.
    void failuresAreToldForEachIdentifier()
    {
        QFETCH(HttpReply, reply);
        QFETCH(QString, fixture);
        QFETCH(QString, said);
        // Only targets containing "gone" get the row's reply, so the other DOI always succeeds and
        // the single failure line belongs to the first identifier. When a fixture is named, its
        // body replaces the row's body.
        LocalHttpServer server([&](const QString& target) {
            if (!target.contains(u"gone"))
                return HttpReply{200, server.fixture("doi-article.json")};
            if (!fixture.isEmpty())
                reply.body = server.fixture(fixture);
            return reply;
        });
        CatalogueClient client;
        // The short timeout keeps the slow-server row quick, well inside Fetch's 20 s wait.
        client.setTimeout(300);
        const IdentifierLookupResult result =
            Fetch(client, Endpoints(server), {Doi("10.9999/gone"), Doi("10.1234/jes.2019.0042")});
        // The result is incomplete as soon as any identifier failed, even though the other one
        // gave a record.
        QVERIFY(!result.complete());
        // Two requests prove the lookup went on to the second DOI after the first failed.
        QCOMPARE(server.requests.size(), 2);
        // Failure lines have the form "identifier: reason." and only the failing identifier gets
        // one.
        QCOMPARE(IdentifierFailureLines(result.failures), QStringList{said});
    }

    void anArxivErrorEntryIsNotFound()
    {
        // A 200 answer carrying the API's error entry must be told as not found and give no
        // record.
        LocalHttpServer server([&](const QString&) { return HttpReply{200, server.fixture("arxiv-none.xml")}; });
        CatalogueClient client;
        const IdentifierLookupResult result = Fetch(client, Endpoints(server), {Arxiv("2101.99999")});
        QCOMPARE(IdentifierFailureLines(result.failures), QStringList{"2101.99999: not found."});
        QVERIFY(result.records.isEmpty());
    }

    // Without a DOI field the import creates one named "doi"; a field "DOI" already present is
    // reused in its own case, and no second field is added.
    void recordsAreAddedWithTheirDoiField_data()
    {
        QTest::addColumn<QString>("existingField"); // empty: the table has no DOI field yet
        QTest::addColumn<QString>("doiField");
        QTest::newRow("field created") << QString() << "doi";
        QTest::newRow("field of another case kept") << "DOI"
                                                    << "DOI";
    }

    void recordsAreAddedWithTheirDoiField()
    {
        QFETCH(QString, existingField);
        QFETCH(QString, doiField);
        DataModule module;
        DataModule::createSchema(module.table);
        DataModule::definePrimaryIndex(module.table);
        module.refreshBibFieldNames();
        // The key "Lovelace2019" is already taken, so the two imported Lovelace 2019 records are
        // expected as "Lovelace2019a" and "Lovelace2019b", in the order given.
        AddRecord(module.table, {{Field::Kuerzel, "Lovelace2019"}});
        if (!existingField.isEmpty())
            RestructureOptionalFields(module, OptionalFieldPlan::current(module.table).adding(existingField));
        ForeignRecord record;
        record.entryType = QStringLiteral("article");
        record.fields = {{"AUTHOR", "Lovelace, Ada"}, {"YEAR", "2019"}, {"DOI", "10.1234/x"}};
        ForeignRecord second = record;
        // Index 2 is the DOI pair, so the second record differs from the first only in its DOI.
        second.fields[2].second = QStringLiteral("10.1234/y");
        const ImportResult added = AddIdentifiedRecords(module, {record, second}, nullptr);
        QVERIFY(added.imported());
        QCOMPARE(added.keys, (QStringList{"Lovelace2019a", "Lovelace2019b"}));
        // Whichever row runs, exactly one optional field exists after the import.
        QCOMPARE(OptionalFieldNames(module.table), QStringList{doiField});
        // After the cursor is placed on the "b" record, its DOI must be its own "10.1234/y", not
        // the first record's value.
        QVERIFY(module.table.locate(Field::Kuerzel, QStringLiteral("Lovelace2019b")));
        QCOMPARE(module.table.text(doiField), QStringLiteral("10.1234/y"));
    }

    // With every optional-field slot taken there is no room for a DOI field. The whole import is
    // then refused: no record is added, the field count stays the same, and the message names
    // "255" and "doi".
    void aFullTableOfOptionalFieldsAddsNothing()
    {
        DataModule module;
        DataModule::createSchema(module.table);
        DataModule::definePrimaryIndex(module.table);
        module.refreshBibFieldNames();
        OptionalFieldPlan plan;
        // adding returns a new plan, so it is reassigned each time, producing fields "f0" up to
        // the last slot.
        for (int k = 0; k < MaxOptionalFields; ++k)
            plan = plan.adding(QStringLiteral("f%1").arg(k));
        RestructureOptionalFields(module, plan);
        ForeignRecord record;
        record.fields = {{"TITLE", "T"}, {"DOI", "10.1234/x"}};
        const ImportResult added = AddIdentifiedRecords(module, {record}, nullptr);
        QVERIFY(!added.imported());
        QVERIFY2(added.message.contains(u"255") && added.message.contains(u"doi"), qPrintable(added.message));
        QCOMPARE(module.table.recordCount(), 0);
        QCOMPARE(OptionalFieldNames(module.table).size(), MaxOptionalFields);
    }
};

// QTEST_GUILESS_MAIN supplies a QCoreApplication, whose event loop serves the spy waits and the
// local server. The moc include is needed because the Q_OBJECT class lives in this .cpp.
QTEST_GUILESS_MAIN(IdentifierLookupTest)
#include "tst_identifierlookup.moc"
