// Tests of the lookups over HTTP against a local server: catalogue order, the shop's countries and pauses, covers,
// time-outs, error answers and the event loop running while an answer is awaited.
#include "LocalHttpServer.h"

#include "lookup/CatalogueClient.h"
#include "lookup/CatalogueLookup.h"
#include "lookup/CatalogueProviders.h"
#include "lookup/LookupReport.h"
#include "platform/IniFile.h"
#include "store/Catalog.h"
#include "store/DataModule.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUrlQuery>

namespace {
// A 10 x 14 picture as JPEG bytes; the tests recognise a saved cover by that size.
QByteArray Jpeg()
{
    QImage image(10, 14, QImage::Format_RGB32);
    image.fill(Qt::darkRed);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return buffer.data();
}

// The record under test: one book with a key and a typed number.
void OneRecord(Table& table)
{
    // The schema comes first; after post the table is back in Browse state, and "Typed title" is
    // what failed or cancelled lookups must leave in place.
    DataModule::createSchema(table);
    table.append();
    table.setText(Field::Kuerzel, QStringLiteral("k1"));
    table.setText(Field::Titel, QStringLiteral("Typed title"));
    table.post();
}

// Every catalogue points at the one local server and is told apart by path, which is how the
// answer functions route, e.g. "/api/books?" for Open Library.
LookupEndpoints Endpoints(const LocalHttpServer& server, const QStringList& providers)
{
    LookupEndpoints endpoints;
    endpoints.providers = providers;
    endpoints.openLibrary = server.base() + "/api/books";
    endpoints.nationalLibrary = server.base() + "/sru/dnb";
    endpoints.shop = server.base() + "/aws_EAN_generate.php";
    endpoints.isbnDatabase = server.base() + "/api/books.xml";
    endpoints.accessKey = QStringLiteral("K3YK3YK3");
    return endpoints;
}

// Runs the lookup to its end with the test's own event loop; deepestLoop gets the most event loops seen running
// at once meanwhile.
LookupResult LookUp(CatalogueClient& client, const LookupEndpoints& endpoints, Table& table, NumberKind kind,
                    const QString& number, int languageOffset, const QString& dataFolder, int* deepestLoop = nullptr)
{
    // The lookup lives only for this call; the finished handler stores the result and ends the
    // local loop.
    CatalogueLookup lookup(client, endpoints, table);
    LookupResult result;
    QEventLoop loop;
    QObject::connect(&lookup, &CatalogueLookup::finished, &loop, [&](const LookupResult& ended) {
        result = ended;
        loop.quit();
    });
    QTimer watch;
    // Every 5 ms the current thread's loop level is sampled and the highest kept; with only
    // loop.exec running it is 1, so a nested loop inside the client would raise it.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (deepestLoop)
            *deepestLoop = std::max(*deepestLoop, QThread::currentThread()->loopLevel());
    });
    watch.start(5);
    // Started only after both connections are made, so neither finished nor the first sample is
    // missed.
    lookup.start(kind, number, languageOffset, dataFolder);
    loop.exec();
    return result;
}

// The answer to one request of the client, awaited with the test's own event loop.
Fetched Fetch(CatalogueClient& client, const QUrl& url, qsizetype maxBytes, const std::function<void()>& meanwhile = {})
{
    // Empty until the callback runs, which tells an answer handed on from an answer not yet come.
    std::optional<Fetched> fetched;
    QEventLoop loop;
    client.fetch(url, maxBytes, &loop, [&](const Fetched& answer) {
        fetched = answer;
        loop.quit();
    });
    if (fetched) // handed on at once: the caller could not have been ready for it
        return {{}, LookupFailure::NotKnown};
    if (meanwhile)
        meanwhile();
    loop.exec();
    return *fetched;
}

// Reads one query item from a request target, e.g. "/x?ean=1&country=fr" with "country" gives
// "fr".
QString Query(const QString& request, const QString& item)
{
    return QUrlQuery(QUrl(request).query()).queryItemValue(item);
}
} // namespace

// Lets HttpReply be a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(HttpReply)

class CatalogueLookupTest : public QObject {
    Q_OBJECT

    QTemporaryDir data_;

private slots:
    // No proxy from the environment may stand between the client and the server on 127.0.0.1.
    void initTestCase() { qunsetenv("http_proxy"); }

    void countriesFollowTheLanguage_data()
    {
        QTest::addColumn<int>("languageOffset");
        QTest::addColumn<QString>("countries");
        // Each language starts with its own country, then follows the cycle de com fr es, five
        // entries in all, so the first returns last: English 1000 gives "com fr es de com".
        QTest::newRow("German") << 0 << "de com fr es de";
        QTest::newRow("English") << 1000 << "com fr es de com";
        QTest::newRow("French") << 2000 << "fr es de com fr";
        QTest::newRow("Spanish") << 3000 << "es de com fr es";
    }

    void countriesFollowTheLanguage()
    {
        QFETCH(int, languageOffset);
        QFETCH(QString, countries);
        QCOMPARE(CountryOrder(languageOffset).join(u' '), countries);
    }

    void settingsChooseTheCatalogues()
    {
        // Settings in an empty folder show the defaults: the default access key, https addresses,
        // and only Open Library and the national library.
        QTemporaryDir folder;
        IniFile settings(folder.filePath(QStringLiteral("quorvel.ini")));
        LookupEndpoints endpoints = LookupEndpoints::Read(settings);
        QCOMPARE(endpoints.accessKey, QStringLiteral("QZ7LMN3P"));
        QVERIFY(endpoints.openLibrary.startsWith(u"https://") && endpoints.nationalLibrary.startsWith(u"https://"));
        QCOMPARE(endpoints.providersFor(NumberKind::Isbn, QStringLiteral("0306406152")),
                 QStringList({Provider::OpenLibrary, Provider::NationalLibrary})); // the others are not configured
        QCOMPARE(endpoints.providersFor(NumberKind::Ean, QStringLiteral("4006381333931")),
                 QStringList{Provider::NationalLibrary}); // no book: Open Library has nothing to say

        // " shop, Unknown,IsbnDatabase,shop" must read as Shop then IsbnDatabase: spaces trimmed,
        // case ignored, the unknown name and the repeat dropped.
        settings.writeString(QStringLiteral("Lookup"), QStringLiteral("Providers"),
                             QStringLiteral(" shop, Unknown,IsbnDatabase,shop"));
        settings.writeString(QStringLiteral("Lookup"), QStringLiteral("Shop"),
                             QStringLiteral("https://shop.test/aws_EAN_generate.php"));
        settings.writeString(QStringLiteral("Lookup"), QStringLiteral("IsbnDatabase"),
                             QStringLiteral("https://books.test/api/books.xml"));
        settings.writeString(QStringLiteral("Lookup"), QStringLiteral("AccessKey"), QStringLiteral("ABCD1234"));
        endpoints = LookupEndpoints::Read(settings);
        QCOMPARE(endpoints.providers, QStringList({Provider::Shop, Provider::IsbnDatabase}));
        // For an EAN only the shop is left, the books database being asked by ISBN alone.
        QCOMPARE(endpoints.providersFor(NumberKind::Ean, QStringLiteral("9780306406157")), QStringList{Provider::Shop});
        const QUrl isbnRequest = endpoints.request(Provider::IsbnDatabase, QStringLiteral("0306406152"));
        // The books database request carries the access key, results=texts and the number as
        // value1 of the isbn index, and nothing named ean.
        QCOMPARE(isbnRequest.toString(),
                 QStringLiteral("https://books.test/api/books.xml?access_key=ABCD1234&results=texts"
                                "&index1=isbn&value1=0306406152"));
        QVERIFY(!isbnRequest.toString().contains(u"ean"));
        endpoints.providers = {Provider::OpenLibrary, Provider::NationalLibrary};
        // A catalogue without an address is left out of providersFor even when listed.
        endpoints.openLibrary.clear(); // left out as the unset shop is
        QCOMPARE(endpoints.providersFor(NumberKind::Isbn, QStringLiteral("0306406152")),
                 QStringList{Provider::NationalLibrary});
        QCOMPARE(endpoints.issnSearchAddress(QStringLiteral("03178471")),
                 QStringLiteral("https://portal.dnb.de/opac.htm?method=simpleSearch&query=03178471"));
    }

    void shopIsAskedInFiveCountriesASecondApart()
    {
        // The answer function reads fixtures through server itself; it is only called once server
        // is built.
        LocalHttpServer server([&](const QString&) { return HttpReply{200, server.fixture("item-error.xml")}; });
        CatalogueClient client;
        QList<int> pauses;
        // Pauses are recorded instead of waited out, so five countries take no four seconds.
        client.setPause([&](int milliseconds) { pauses << milliseconds; });
        Table table;
        OneRecord(table);
        const LookupResult result = LookUp(client, Endpoints(server, {Provider::Shop}), table, NumberKind::Ean,
                                           QStringLiteral("9780306406157"), 1000, data_.path());
        QVERIFY(!result.found());
        QStringList countries;
        for (const QString& request : server.requests) {
            QVERIFY(request.startsWith(u"/aws_EAN_generate.php?ean=9780306406157&country="));
            countries << Query(request, QStringLiteral("country"));
        }
        // Every country answers with an error, so all five of the English order are asked, with a
        // 1000 ms pause before each after the first: four pauses.
        QCOMPARE(countries.join(u' '), QStringLiteral("com fr es de com"));
        QCOMPARE(pauses, QList<int>({1000, 1000, 1000, 1000}));
        // Nothing found leaves the typed title untouched.
        QCOMPARE(table.text(Field::Titel), QStringLiteral("Typed title"));
    }

    void shopItemFillsTheRecordAndItsCover()
    {
        int attempts = 0;
        LocalHttpServer server([&](const QString& target) {
            if (target.startsWith(u"/covers/"))
                return HttpReply{200, Jpeg()};
            // attempts counts catalogue requests: German order de, com, fr gives no item twice,
            // then the item at fr, and the cover follows as the fourth request.
            return HttpReply{200, server.fixture(++attempts < 3 ? "item-no-item.xml" : "item-three-authors.xml")};
        });
        CatalogueClient client;
        client.setPause([](int) {});
        Table table;
        OneRecord(table);
        const LookupResult result = LookUp(client, Endpoints(server, {Provider::Shop}), table, NumberKind::Ean,
                                           QStringLiteral("9780306406157"), 0, data_.path());
        QVERIFY(result.found());
        QCOMPARE(result.provider, Provider::Shop);
        QCOMPARE(server.requests.size(), 4); // three countries, then the cover
        QCOMPARE(Query(server.requests[2], QStringLiteral("country")), QStringLiteral("fr"));
        QCOMPARE(table.state(), Table::State::Browse);
        // Three authors are joined with " and ".
        QCOMPARE(table.text(Field::Autor), QStringLiteral("Ada Lovelace and Charles Babbage and Mary Somerville"));
        QVERIFY(result.changed.contains(Field::Titel));
        QCOMPARE(result.cover, CoverSaving::Saved);
        // The cover is saved under the record's EAN and read back at the 10 x 14 size of Jpeg().
        QCOMPARE(LoadCover(data_.path(), table.text(Field::EAN)).size(), QSize(10, 14));
        QCOMPARE(server.userAgents.value(0), QByteArray("Quorvel/7.5"));
    }

    void theCoverIsNamedAfterTheNumberLookedUp_data()
    {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("coverNumber");
        // Both answers name the book 9780306406157, whose cover is already there.
        QTest::newRow("shop by EAN") << Provider::Shop << int(NumberKind::Ean) << "4006381333931"
                                     << "4006381333931";
        // Both rows name the book 9780306406157; the cover must go under coverNumber, which for
        // Open Library is 9783161484100 rather than the ten-digit 316148410X typed in.
        QTest::newRow("Open Library by ISBN") << Provider::OpenLibrary << int(NumberKind::Isbn) << "316148410X"
                                              << "9783161484100";
    }

    void theCoverIsNamedAfterTheNumberLookedUp()
    {
        QFETCH(QString, provider);
        QFETCH(int, kind);
        QFETCH(QString, number);
        QFETCH(QString, coverNumber);
        QTemporaryDir data;
        QImage otherBook(20, 30, QImage::Format_RGB32);
        otherBook.fill(Qt::green);
        QBuffer otherCover;
        QVERIFY(otherCover.open(QIODevice::WriteOnly) && otherBook.save(&otherCover, "JPEG"));
        // A 20 x 30 cover already saved for 9780306406157 must still be there, unchanged, at the
        // end.
        QCOMPARE(SaveCover(otherCover.data(), data.path(), QStringLiteral("9780306406157")), CoverSaving::Saved);
        LocalHttpServer server([&](const QString& target) {
            // Cover requests of either catalogue get the 10 x 14 picture.
            if (target.startsWith(u"/covers/") || target.startsWith(u"/b/id/"))
                return HttpReply{200, Jpeg()};
            return HttpReply{
                200, server.fixture(provider == Provider::Shop ? "item-three-authors.xml" : "openlibrary.json")};
        });
        CatalogueClient client;
        Table table;
        OneRecord(table);
        const LookupResult result =
            LookUp(client, Endpoints(server, {provider}), table, NumberKind(kind), number, 0, data.path());
        QCOMPARE(result.cover, CoverSaving::Saved);
        QCOMPARE(result.coverNumber, coverNumber);
        QCOMPARE(LoadCover(data.path(), coverNumber).size(), QSize(10, 14));
        QCOMPARE(LoadCover(data.path(), QStringLiteral("9780306406157")).size(), QSize(20, 30));
    }

    void openCataloguesAreAskedInTurn()
    {
        // Open Library knows nothing and the national library answers with a book, so the books
        // database, listed third, is never asked.
        LocalHttpServer server([&](const QString& target) {
            if (target.startsWith(u"/api/books?"))
                return HttpReply{200, server.fixture("openlibrary-none.json")};
            return HttpReply{200, server.fixture("dnb-book.xml")};
        });
        CatalogueClient client;
        Table table;
        OneRecord(table);
        const LookupResult result = LookUp(
            client, Endpoints(server, {Provider::OpenLibrary, Provider::NationalLibrary, Provider::IsbnDatabase}),
            table, NumberKind::Isbn, QStringLiteral("3161484100"), 0, data_.path());
        QCOMPARE(result.provider, Provider::NationalLibrary);
        QCOMPARE(server.requests.size(), 2);
        // Open Library is asked by bibkeys "ISBN:number", the national library by query
        // "num=number" in MARC21-xml.
        QCOMPARE(Query(server.requests[0], QStringLiteral("bibkeys")), QStringLiteral("ISBN:3161484100"));
        QCOMPARE(Query(server.requests[1], QStringLiteral("query")), QStringLiteral("num=3161484100"));
        QCOMPARE(Query(server.requests[1], QStringLiteral("recordSchema")), QStringLiteral("MARC21-xml"));
        QCOMPARE(table.text(Field::Verlag), QStringLiteral("Mohr Siebeck"));
        QCOMPARE(table.text(Field::Sprache), QStringLiteral("german"));
        // The national library's answer brings no cover.
        QVERIFY(!result.cover);
    }

    void failedRequestsSayWhy_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<bool>("closed"); // nothing listens at the catalogue's address
        QTest::addColumn<QString>("said");
        // Each row gives the reply, whether it is withheld, whether nothing listens, and the
        // English failure line expected.
        QTest::newRow("server error") << 500 << QByteArray("{\"ISBN:0306406152\": {\"title\": \"x\"}}") << false
                                      << false << "OpenLibrary: answered with HTTP error 500.";
        QTest::newRow("not found") << 404 << QByteArray() << false << false
                                   << "OpenLibrary: answered with HTTP error 404.";
        QTest::newRow("no answer within the time-out")
            << 200 << QByteArray() << true << false << "OpenLibrary: timed out after 1 s.";
        QTest::newRow("nothing listens") << 200 << QByteArray() << false << true << "OpenLibrary: could not connect.";
        // A 6 MB body, above the 5 MB the row names.
        QTest::newRow("answer over 5 MB")
            << 200 << QByteArray("{\"ISBN:0306406152\": {\"title\": \"") + QByteArray(6 * 1024 * 1024, 'a') + "\"}}"
            << false << false << "OpenLibrary: sent an answer that was refused as too large.";
        QTest::newRow("not JSON") << 200 << QByteArray("<html>busy</html>") << false << false
                                  << "OpenLibrary: sent an answer that was refused as unreadable or unsafe.";
        QTest::newRow("no such book") << 200 << QByteArray("{}") << false << false
                                      << "OpenLibrary: knows no such number.";
    }

    void failedRequestsSayWhy()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, silent);
        QFETCH(bool, closed);
        QFETCH(QString, said);
        // Failure lines are compared with the rows' English texts, so English is set.
        LanguageOffset = 1000;
        LocalHttpServer server([&](const QString&) { return HttpReply{status, body, 0, silent}; });
        LookupEndpoints endpoints = Endpoints(server, {Provider::OpenLibrary});
        // A second server takes a free port, and the catalogue is pointed at it; it closes when it
        // goes out of scope at the end of this block, so nothing listens there during the lookup.
        if (closed) {
            QTcpServer gone;
            QVERIFY(gone.listen(QHostAddress::LocalHost));
            endpoints.openLibrary = QStringLiteral("http://127.0.0.1:%1/api/books").arg(gone.serverPort());
        }
        CatalogueClient client;
        // A 300 ms time-out lets the silent row end quickly, and every row ends well under the 5 s
        // checked below.
        client.setTimeout(300);
        Table table;
        OneRecord(table);
        QElapsedTimer clock;
        clock.start();
        const LookupResult result =
            LookUp(client, endpoints, table, NumberKind::Isbn, QStringLiteral("0306406152"), 0, data_.path());
        QVERIFY(!result.found());
        QCOMPARE(FailureLines(result), QStringList{said});
        // The client is no longer busy once the lookup has finished.
        QVERIFY(!client.busy());
        QCOMPARE(table.text(Field::Titel), QStringLiteral("Typed title"));
        QVERIFY(clock.elapsed() < 5000);
    }

    void aCancelLeavesTheRecordAsItWas_data()
    {
        QTest::addColumn<int>("cancelledRequest");
        // The cancel comes during the first request, the catalogue answer, or during the second,
        // the cover.
        QTest::newRow("while the catalogue answers") << 1;
        QTest::newRow("while the cover comes") << 2;
    }

    void aCancelLeavesTheRecordAsItWas()
    {
        QFETCH(int, cancelledRequest);
        QTemporaryDir data;
        CatalogueClient client;
        QStringList announced;
        connect(&client, &CatalogueClient::asking, this,
                [&](const QString& provider, int attempt) { announced << provider + u' ' + QString::number(attempt); });
        LocalHttpServer server([&](const QString& target) {
            // requests already counts this request, so size() equals 1 at the first request and 2
            // at the second.
            const bool cancelled = server.requests.size() == cancelledRequest;
            if (cancelled)
                QTimer::singleShot(50, &client, &CatalogueClient::cancel);
            // The cancelled request's answer is held back 5 s, so the cancel, 50 ms later, comes
            // while the client waits.
            return HttpReply{200, target.startsWith(u"/b/id/") ? Jpeg() : server.fixture("openlibrary.json"),
                             cancelled ? 5000 : 0};
        });
        Table table;
        OneRecord(table);
        QElapsedTimer clock;
        clock.start();
        const LookupResult result =
            LookUp(client, Endpoints(server, {Provider::OpenLibrary, Provider::NationalLibrary}), table,
                   NumberKind::Isbn, QStringLiteral("0306406152"), 0, data.path());
        // The cancel ends the lookup long before the held-back answer would come.
        QVERIFY(clock.elapsed() < 3000);
        QVERIFY(result.cancelled && !result.found());
        QCOMPARE(server.requests.size(), cancelledRequest); // nothing more is asked
        // Only Open Library's first attempt was announced; the national library is never asked
        // after a cancel.
        QCOMPARE(announced, QStringList{QStringLiteral("OpenLibrary 1")});
        QCOMPARE(table.text(Field::Titel), QStringLiteral("Typed title"));
        // No cover file is left for the book, even when the cancel came while the cover was
        // coming.
        QVERIFY(LoadCover(data.path(), QStringLiteral("9780306406157")).isNull());
    }

    void aCancelDuringTheShopsPauseEndsAtOnce()
    {
        LocalHttpServer server([&](const QString&) { return HttpReply{200, server.fixture("item-no-item.xml")}; });
        CatalogueClient client;
        QStringList announced;
        connect(&client, &CatalogueClient::asking, this,
                [&](const QString& provider, int attempt) { announced << provider + u' ' + QString::number(attempt); });
        // Real pauses are used here: the cancel comes 100 ms after progress, inside the 1000 ms
        // pause before the second country.
        connect(&client, &CatalogueClient::progress, this,
                [&] { QTimer::singleShot(100, &client, &CatalogueClient::cancel); });
        Table table;
        OneRecord(table);
        QElapsedTimer clock;
        clock.start();
        const LookupResult result = LookUp(client, Endpoints(server, {Provider::Shop, Provider::NationalLibrary}),
                                           table, NumberKind::Ean, QStringLiteral("9780306406157"), 0, data_.path());
        QVERIFY2(clock.elapsed() < 800,
                 qPrintable(QString::number(clock.elapsed()))); // the second's pause was cut short
        QVERIFY(result.cancelled);
        // Only the first country was asked, and the national library not at all.
        QCOMPARE(server.requests.size(), 1);
        QCOMPARE(announced, QStringList{QStringLiteral("Shop 1")});
    }

    void coverThatIsNoPictureLeavesNoFile()
    {
        QTemporaryDir data;
        LocalHttpServer server([&](const QString& target) {
            if (target.startsWith(u"/b/id/"))
                return HttpReply{200, QByteArray("<html>no such cover</html>")};
            return HttpReply{200, server.fixture("openlibrary.json")};
        });
        CatalogueClient client;
        Table table;
        OneRecord(table);
        const LookupResult result = LookUp(client, Endpoints(server, {Provider::OpenLibrary}), table, NumberKind::Isbn,
                                           QStringLiteral("0306406152"), 0, data.path());
        QVERIFY(result.found());
        QCOMPARE(result.cover, CoverSaving::NotAPicture);
        LanguageOffset = 1000;
        QCOMPARE(FailureLines(result),
                 QStringList{"OpenLibrary (cover picture): sent an answer that was refused as unreadable or unsafe."});
        // The covers folder must be absent or hold no files, hidden ones included, so no partly
        // written cover is left.
        QVERIFY(!QDir(data.filePath(QStringLiteral("covers"))).exists()
                || QDir(data.filePath(QStringLiteral("covers"))).isEmpty(QDir::Files | QDir::Hidden));
    }

    void onlyTheCallersLoopRunsWhileAnswersAreAwaited()
    {
        LocalHttpServer server([&](const QString&) {
            // Every answer is held back 300 ms and knows no book, so both catalogues are awaited
            // and both fail.
            return HttpReply{200, server.fixture("openlibrary-none.json"), 300};
        });
        CatalogueClient client;
        Table table;
        OneRecord(table);
        int deepestLoop = 0;
        const LookupResult result =
            LookUp(client, Endpoints(server, {Provider::OpenLibrary, Provider::NationalLibrary}), table,
                   NumberKind::Isbn, QStringLiteral("0306406152"), 0, data_.path(), &deepestLoop);
        QCOMPARE(server.requests.size(), 2);
        QCOMPARE(result.failures.size(), 2);
        // Level 1 means only the test's own loop ran while the client waited.
        QCOMPARE(deepestLoop, 1);
    }

    void theRequestTellsWhyItBroughtNothing_data()
    {
        QTest::addColumn<HttpReply>("reply");
        QTest::addColumn<bool>("closed"); // nothing listens at the address
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<int>("failure");
        QTest::addColumn<int>("detail");
        QTest::addColumn<QByteArray>("bytes");
        // Rows for the client's fetch alone: the failure kind, its detail, such as 503 for the
        // HTTP error, and the bytes handed back, empty unless answered.
        QTest::newRow("answer") << HttpReply{200, "data"} << false << false << int(LookupFailure::None) << 0
                                << QByteArray("data");
        QTest::newRow("HTTP error") << HttpReply{503, "busy"} << false << false << int(LookupFailure::HttpError) << 503
                                    << QByteArray();
        QTest::newRow("time-out") << HttpReply{200, {}, 0, true} << false << false << int(LookupFailure::TimedOut) << 1
                                  << QByteArray();
        QTest::newRow("nothing listens") << HttpReply{} << true << false << int(LookupFailure::Unreachable) << 0
                                         << QByteArray();
        // 2000 bytes against the 1000-byte limit passed to Fetch below.
        QTest::newRow("too large") << HttpReply{200, QByteArray(2000, 'a')} << false << false
                                   << int(LookupFailure::TooLarge) << 0 << QByteArray();
        // The answer is held back 5 s and a cancel is queued 50 ms after the request starts.
        QTest::newRow("cancelled") << HttpReply{200, "data", 5000} << false << true << int(LookupFailure::Cancelled)
                                   << 0 << QByteArray();
    }

    void theRequestTellsWhyItBroughtNothing()
    {
        QFETCH(HttpReply, reply);
        QFETCH(bool, closed);
        QFETCH(bool, cancelled);
        QFETCH(int, failure);
        QFETCH(int, detail);
        QFETCH(QByteArray, bytes);
        LocalHttpServer server([&](const QString&) { return reply; });
        QUrl url(server.base() + "/answer");
        QTcpServer gone;
        // The port is taken and released at once, so a connection there finds nothing listening.
        if (closed) {
            QVERIFY(gone.listen(QHostAddress::LocalHost));
            url.setPort(gone.serverPort());
            gone.close();
        }
        CatalogueClient client;
        client.setTimeout(300);
        QElapsedTimer clock;
        clock.start();
        // meanwhile runs after fetch has started the request, so the cancel meets a running
        // request.
        const Fetched fetched = Fetch(client, url, 1000, [&] {
            if (cancelled)
                QTimer::singleShot(50, &client, &CatalogueClient::cancel);
        });
        QCOMPARE(int(fetched.failure), failure);
        QCOMPARE(fetched.detail, detail);
        QCOMPARE(fetched.bytes, bytes);
        QVERIFY(!client.busy());
        QVERIFY(clock.elapsed() < 3000);
    }

    void everyCatalogueNamesItsFailure_data()
    {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<HttpReply>("reply");
        QTest::addColumn<QString>("said");
        // Four catalogues times these four failures give sixteen rows, each named after its
        // catalogue and text.
        const QList<std::pair<QString, HttpReply>> failures = {
            {"timed out after 1 s.", HttpReply{200, {}, 0, true}},
            {"answered with HTTP error 502.", HttpReply{502, "<html/>"}},
            {"sent an answer that was refused as too large.", HttpReply{200, QByteArray(6 * 1024 * 1024, ' ')}},
            {"sent an answer that was refused as unreadable or unsafe.", HttpReply{200, "<html>busy"}},
        };
        for (const QString& provider :
             {Provider::OpenLibrary, Provider::NationalLibrary, Provider::Shop, Provider::IsbnDatabase})
            for (const auto& [said, reply] : failures)
                QTest::newRow(qPrintable(provider + u' ' + said))
                    << provider << reply << provider + QStringLiteral(": ") + said;
    }

    void everyCatalogueNamesItsFailure()
    {
        QFETCH(QString, provider);
        QFETCH(HttpReply, reply);
        QFETCH(QString, said);
        LanguageOffset = 1000;
        LocalHttpServer server([&](const QString&) { return reply; });
        CatalogueClient client;
        client.setTimeout(300);
        // The shop's pauses are skipped so its five failing countries end quickly.
        client.setPause([](int) {});
        Table table;
        OneRecord(table);
        // The shop is asked by EAN, the others by ISBN.
        const NumberKind kind = provider == Provider::Shop ? NumberKind::Ean : NumberKind::Isbn;
        const QString number = kind == NumberKind::Ean ? QStringLiteral("9780306406157") : QStringLiteral("0306406152");
        const LookupResult result = LookUp(client, Endpoints(server, {provider}), table, kind, number, 0, data_.path());
        QCOMPARE(FailureLines(result), QStringList{said});
        // A failing shop is asked in all five countries; the other catalogues once.
        QCOMPARE(server.requests.size(), provider == Provider::Shop ? 5 : 1);
        QCOMPARE(table.text(Field::Titel), QStringLiteral("Typed title"));
    }

    void eachCatalogueIsReadByItsOwnReader_data()
    {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("titel");
        QTest::newRow("Open Library") << Provider::OpenLibrary << "openlibrary.json"
                                      << "Notes on the Engine";
        QTest::newRow("national library") << Provider::NationalLibrary << "dnb-book.xml"
                                          << "Grundlagen der Katalogisierung";
        QTest::newRow("shop") << Provider::Shop << "item-three-authors.xml"
                              << "Notes on the Engine & its Uses";
        // The books database row gives no title, so its title is not compared.
        QTest::newRow("books database") << Provider::IsbnDatabase << "books.xml"
                                        << "";
    }

    void eachCatalogueIsReadByItsOwnReader()
    {
        QFETCH(QString, provider);
        QFETCH(QString, fixture);
        QFETCH(QString, titel);
        LocalHttpServer server([&](const QString& target) {
            // Covers are refused with 404, so only the catalogue's own answer is tested.
            return target.contains(u"/covers/") || target.contains(u"/b/id/") ? HttpReply{404}
                                                                              : HttpReply{200, server.fixture(fixture)};
        });
        // Every other catalogue's answer is unreadable to a reader.
        for (const CatalogueProvider& other : CatalogueProviders())
            if (other.name != provider)
                QCOMPARE(other.read(server.fixture(fixture)).outcome == LookupAnswer::Outcome::Found, false);
        CatalogueClient client;
        Table table;
        OneRecord(table);
        const NumberKind kind = provider == Provider::Shop ? NumberKind::Ean : NumberKind::Isbn;
        const QString number = kind == NumberKind::Ean ? QStringLiteral("9780306406157") : QStringLiteral("0306406152");
        const LookupResult result = LookUp(client, Endpoints(server, {provider}), table, kind, number, 0, data_.path());
        QVERIFY(result.found());
        QCOMPARE(result.provider, provider);
        // An empty titel skips the title check.
        if (!titel.isEmpty())
            QCOMPARE(table.text(Field::Titel), titel);
    }
};

QTEST_MAIN(CatalogueLookupTest)
#include "tst_cataloguelookup.moc"
