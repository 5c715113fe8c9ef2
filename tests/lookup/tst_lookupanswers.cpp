// Tests of the catalogue answer readers, writing an answer into a record, refusing unsafe XML, and cover files.
#include "lookup/Covers.h"
#include "lookup/MarcAnswer.h"
#include "lookup/OpenLibraryAnswer.h"
#include "lookup/SafeXml.h"
#include "lookup/ShopAnswers.h"
#include "platform/RichText.h"
#include "store/DataModule.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

namespace {
// Reads a fixture from the test data folder. A missing file stops the whole run through qFatal, so
// no row is ever checked against empty bytes.
QByteArray Fixture(const QString& name)
{
    QFile file(QStringLiteral(QUORVEL_TEST_DATA "/lookup/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

LookupAnswer Read(const QString& reader, const QByteArray& bytes)
{
    // Picks the reader by the row's name. Any name other than the three listed falls through to
    // the MARC reader, which is why those rows say "marc".
    if (reader == u"item")
        return ReadItemAnswer(bytes);
    if (reader == u"books")
        return ReadBooksAnswer(bytes);
    if (reader == u"openlibrary")
        return ReadOpenLibraryAnswer(bytes);
    return ReadMarcAnswer(bytes);
}

// "Name=value" lines of the answer's fields in their order.
QString FieldLines(const LookupAnswer& answer)
{
    QStringList lines;
    // Walks the fields in the order the reader stored them, so each expected string also fixes
    // that order. For example, Autor with "Ada" gives "Autor=Ada". StandardFields supplies the
    // name for each field.
    for (const auto& [field, value] : answer.fields)
        lines << QString::fromLatin1(StandardFields[field].name) + u'=' + value;
    return lines.join(u'\n');
}

QByteArray Picture(const char* format)
{
    // The 8 by 12 size matters: the cover tests read a saved picture back and expect exactly
    // QSize(8, 12).
    QImage image(8, 12, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return buffer.data();
}

// A picture whose coded data fills most of the file.
QByteArray LargeJpeg()
{
    // Each pixel gets its own colour, so the JPEG's coded data far outweighs its headers and
    // halving the file cuts into that data. For example, pixel (10, 3) gets red 70, green 39 and
    // blue 30.
    QImage image(300, 200, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x * y) % 256));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return buffer.data();
}
} // namespace

using Outcome = LookupAnswer::Outcome;

// A data-driven test: each *_data slot fills a table of rows, and the slot of the same name runs
// once per row.
class LookupAnswersTest : public QObject {
    Q_OBJECT

private slots:
    void readersMapEveryCatalogue_data()
    {
        // The outcome is stored as an int because the enum is not a registered test column type. A
        // review of "-" means no review at all, and an empty cover means no cover URL.
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("review");
        QTest::addColumn<QString>("cover");
        // The cover URL is compared as the exact string the reader returns.
        QTest::newRow("item with three authors")
            << "item"
            << "item-three-authors.xml" << int(Outcome::Found)
            << "Autor=Ada Lovelace and Charles Babbage and Mary Somerville\nEAN=9780306406157\nISBN=0306406152\n"
               "Verlag=Analytical Press\nTitel=Notes on the Engine & its Uses\nSeiten=312\nJahr=2005\nPreis=19.95"
            << "English"
            << "A <b>classic</b> of computing."
            << "http://127.0.0.1:PORT/covers/9780306406157.jpg";
        // Elements missing from the answer still give a field with an empty value. ApplyAnswer
        // later uses such an empty Autor to clear the record.
        QTest::newRow("item without most elements")
            << "item"
            << "item-sparse.xml" << int(Outcome::Found)
            << "Autor=\nEAN=\nISBN=\nVerlag=\nTitel=Carmina\nSeiten=\nJahr=\nPreis=0.05"
            << "Latin"
            << "Poems, plain text."
            << "";
        // Both error answers yield NotFound with no fields, no language, no review and no cover.
        QTest::newRow("item error answer") << "item"
                                           << "item-error.xml" << int(Outcome::NotFound) << ""
                                           << ""
                                           << "-"
                                           << "";
        QTest::newRow("item answer without item") << "item"
                                                  << "item-no-item.xml" << int(Outcome::NotFound) << ""
                                                  << ""
                                                  << "-"
                                                  << "";
        QTest::newRow("books answer")
            << "books"
            << "books.xml" << int(Outcome::Found)
            << "Autor=Donald E. Knuth\nISBN=0201896834\nEAN=9780201896831\n"
               "Titel=The Art of Computer Programming, Volume 1: Fundamental Algorithms\n"
               "Kurztitel=The Art of Computer Programming\nOrt=Reading, Mass.\nVerlag=Addison-Wesley\nJahr=1997\nTyp=book"
            << ""
            << "-"
            << "";
        QTest::newRow("books answer without book") << "books"
                                                   << "books-none.xml" << int(Outcome::NotFound) << ""
                                                   << ""
                                                   << "-"
                                                   << "";
        QTest::newRow("open library book")
            << "openlibrary"
            << "openlibrary.json" << int(Outcome::Found)
            << "Autor=Ada Lovelace and Charles Babbage\nEAN=9780306406157\nISBN=0306406152\nVerlag=Analytical Press\n"
               "Ort=London\nTitel=Notes on the Engine\nTitelzusatz=and its uses\nSeiten=312\nJahr=2005"
            << ""
            << "-"
            << "http://127.0.0.1:PORT/b/id/1-L.jpg";
        QTest::newRow("open library without book") << "openlibrary"
                                                   << "openlibrary-none.json" << int(Outcome::NotFound) << ""
                                                   << ""
                                                   << "-"
                                                   << "";
        // XML handed to the JSON reader is Unreadable, which the test keeps distinct from
        // NotFound.
        QTest::newRow("open library given XML") << "openlibrary"
                                                << "books.xml" << int(Outcome::Unreadable) << ""
                                                << ""
                                                << "-"
                                                << "";
        // The language is compared in whatever form each reader gives it, such as "german" here
        // against "English" from the item reader.
        QTest::newRow("national library book")
            << "marc"
            << "dnb-book.xml" << int(Outcome::Found)
            << QStringLiteral("Autor=Müller, Anna and Schulz, Bernd\nTitel=Grundlagen der Katalogisierung\n"
                              "Titelzusatz=eine Einführung\nAuflage=2. Auflage\nOrt=Tübingen\nVerlag=Mohr Siebeck\n"
                              "Jahr=2019\nSeiten=345\nSerie=Studien zur Erschließung\nISBN=9783161484100\n"
                              "EAN=9783161484100\nTyp=book")
            << "german"
            << "-"
            << "";
        // A journal gives an ISSN and "Typ=periodical" instead of ISBN and EAN.
        QTest::newRow("national library journal")
            << "marc"
            << "dnb-journal.xml" << int(Outcome::Found)
            << QStringLiteral(
                   "Titel=Zeitschrift für Erschließung\nOrt=Frankfurt am Main\nVerlag=Verlag der Bibliothek\n"
                   "Jahr=1998\nISSN=03178471\nTyp=periodical")
            << ""
            << "-"
            << "";
        QTest::newRow("national library without record") << "marc"
                                                         << "dnb-none.xml" << int(Outcome::NotFound) << ""
                                                         << ""
                                                         << "-"
                                                         << "";
    }

    // Runs one row: it reads the fixture and compares the outcome, the field lines, the language,
    // the review and the cover URL.
    void readersMapEveryCatalogue()
    {
        QFETCH(QString, reader);
        QFETCH(QString, fixture);
        QFETCH(int, outcome);
        QFETCH(QString, fields);
        QFETCH(QString, language);
        QFETCH(QString, review);
        QFETCH(QString, cover);
        const LookupAnswer answer = Read(reader, Fixture(fixture));
        QCOMPARE(int(answer.outcome), outcome);
        QCOMPARE(FieldLines(answer), fields);
        QCOMPARE(answer.language, language);
        // The review is optional. Mapping an absent one to "-" keeps an empty review apart from
        // none.
        QCOMPARE(answer.review.value_or(QStringLiteral("-")), review);
        QCOMPARE(answer.coverUrl, cover);
    }

    void publisherTextSplits_data()
    {
        // The expected parts are joined with '|' so that empty parts stay visible. The rows show
        // how the text splits: the place comes before " : ", the publisher runs up to the comma,
        // and the year follows it without "c" and the final dot. "Boston : Addison-Wesley, c2005."
        // gives Boston|Addison-Wesley|2005. Without a comma, both publisher and year come out
        // empty.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("parts");
        QTest::newRow("place, publisher and year") << "Boston : Addison-Wesley, c2005."
                                                   << "Boston|Addison-Wesley|2005";
        QTest::newRow("no colon") << "Addison-Wesley, 2005"
                                  << "|Addison-Wesley|2005";
        QTest::newRow("no comma") << "Boston : Addison-Wesley"
                                  << "Boston||";
        QTest::newRow("empty") << ""
                               << "||";
    }

    void publisherTextSplits()
    {
        QFETCH(QString, text);
        QFETCH(QString, parts);
        const PublisherParts split = SplitPublisherText(text);
        QCOMPARE(split.place + u'|' + split.publisher + u'|' + split.year, parts);
    }

    // Overwrites one posted record with three answers in turn and checks the record after each.
    // ApplyAnswer returns the fields it changed.
    void answersOverwriteTheRecord()
    {
        Table table;
        DataModule::createSchema(table);
        table.append();
        table.setText(Field::Kuerzel, QStringLiteral("k1"));
        table.setText(Field::Autor, QStringLiteral("Typed Author"));
        table.setText(Field::Sprache, QStringLiteral("french"));
        table.setText(Field::Notiz, QStringLiteral("kept"));
        table.post();

        // After the full answer, the table is back in Browse state. "English" is stored as
        // "english", and the review with <b> becomes RTF whose "classic" is bold. Notiz is not in
        // the answer, so it is neither changed nor reported.
        QList<int> changed = ApplyAnswer(table, ReadItemAnswer(Fixture(QStringLiteral("item-three-authors.xml"))));
        QCOMPARE(table.state(), Table::State::Browse);
        QCOMPARE(table.text(Field::Sprache), QStringLiteral("english"));
        QVERIFY(IsRtf(table.text(Field::Abstrakt)));
        QCOMPARE(RtfToPlainText(table.text(Field::Abstrakt)), QStringLiteral("A classic of computing."));
        QTextDocument abstract;
        RtfToDocument(table.text(Field::Abstrakt), &abstract);
        QVERIFY(abstract.find(QStringLiteral("classic")).charFormat().font().bold());
        QVERIFY(changed.contains(Field::Autor) && changed.contains(Field::Sprache) && !changed.contains(Field::Notiz));

        // The sparse answer clears Autor. It does not change Sprache, because its language is not
        // one the record accepts. Its plain review is stored as plain text rather than RTF.
        changed = ApplyAnswer(table, ReadItemAnswer(Fixture(QStringLiteral("item-sparse.xml"))));
        QCOMPARE(table.text(Field::Autor), QString());
        QCOMPARE(table.text(Field::Preis), QStringLiteral("0.05"));
        QCOMPARE(table.text(Field::Sprache), QStringLiteral("english")); // Latin is not in the list
        QCOMPARE(table.text(Field::Abstrakt), QStringLiteral("Poems, plain text."));
        QCOMPARE(table.text(Field::Notiz), QStringLiteral("kept"));
        QVERIFY(!changed.contains(Field::Sprache));

        // An error answer changes nothing and returns an empty list, so Titel keeps "Carmina" from
        // the sparse answer.
        QVERIFY(ApplyAnswer(table, ReadItemAnswer(Fixture(QStringLiteral("item-error.xml")))).isEmpty());
        QCOMPARE(table.text(Field::Titel), QStringLiteral("Carmina"));
    }

    void numbersFromAnswersAreChecked_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("answered");
        QTest::addColumn<QString>("lookedUpEan");
        QTest::addColumn<QString>("written");
        const QString kept = QStringLiteral("kept");
        QTest::newRow("ISBN-10 of another book") << int(Field::ISBN) << "316148410X"
                                                 << "9780306406157" << kept;
        QTest::newRow("ISBN-10 with a wrong check digit") << int(Field::ISBN) << "3161484100"
                                                          << "" << kept;
        QTest::newRow("a path as ISBN") << int(Field::ISBN) << "../../etc/x"
                                        << "" << kept;
        QTest::newRow("ISBN with a wrong check digit") << int(Field::ISBN) << "0306406153"
                                                       << "" << kept;
        // 0-306-40615-2 becomes EAN 9780306406157, the number looked up, so it is written as
        // answered, hyphens included.
        QTest::newRow("ISBN-10 of the book") << int(Field::ISBN) << "0-306-40615-2"
                                             << "9780306406157"
                                             << "0-306-40615-2";
        QTest::newRow("ISBN found by ISSN") << int(Field::ISBN) << "316148410X"
                                            << ""
                                            << "316148410X";
        QTest::newRow("EAN of another book") << int(Field::EAN) << "9783161484100"
                                             << "9780306406157" << kept;
        QTest::newRow("EAN with a wrong check digit") << int(Field::EAN) << "9780306406158"
                                                      << "" << kept;
        QTest::newRow("no EAN") << int(Field::EAN) << ""
                                << "9780306406157" << kept;
        QTest::newRow("EAN of the book") << int(Field::EAN) << "9780306406157"
                                         << "9780306406157"
                                         << "9780306406157";
        QTest::newRow("ISSN with a wrong check digit") << int(Field::ISSN) << "03178472"
                                                       << "" << kept;
        QTest::newRow("ISSN") << int(Field::ISSN) << "0317-8471"
                              << ""
                              << "0317-8471";
    }

    // A record holds "kept" in the tested field. The answer carries that field plus a title.
    void numbersFromAnswersAreChecked()
    {
        QFETCH(int, field);
        QFETCH(QString, answered);
        QFETCH(QString, lookedUpEan);
        QFETCH(QString, written);
        Table table;
        DataModule::createSchema(table);
        table.append();
        table.setText(Field::Kuerzel, QStringLiteral("k1"));
        table.setText(field, QStringLiteral("kept"));
        table.post();
        LookupAnswer answer;
        answer.outcome = Outcome::Found;
        // The title checks that refusing one number does not drop the rest of the answer.
        answer.fields = {{field, answered}, {Field::Titel, QStringLiteral("Found")}};
        ApplyAnswer(table, answer, lookedUpEan);
        QCOMPARE(table.text(field), written);
        QCOMPARE(table.text(Field::Titel), QStringLiteral("Found"));
    }

    void controlCharactersAreNotStored_data()
    {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("titel");
        QTest::newRow("Open Library")
            << "openlibrary"
            << QByteArray("{\"ISBN:0306406152\": {\"title\": \"Notes\\u001b[2J\\u0000 on \\u202ethe\\u009b Engine\"}}")
            << "Notes[2J on the Engine";
        QTest::newRow("shop")
            << "item"
            << QStringLiteral("<r><Items><Item><ItemAttributes><Title>Notes\u2066 on \u202Ethe\u0085 Engine</Title>"
                              "</ItemAttributes></Item></Items></r>")
                   .toUtf8()
            << "Notes on the Engine";
    }

    void controlCharactersAreNotStored()
    {
        QFETCH(QString, reader);
        QFETCH(QByteArray, answer);
        QFETCH(QString, titel);
        Table table;
        DataModule::createSchema(table);
        table.append();
        table.setText(Field::Kuerzel, QStringLiteral("k1"));
        table.post();
        ApplyAnswer(table, Read(reader, answer));
        // Comparing hex bytes makes any leftover invisible character show up in a failure message.
        QCOMPARE(table.text(Field::Titel).toUtf8().toHex(' '), titel.toUtf8().toHex(' '));
    }

    void unsafeOrOversizedXmlIsRefused_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("external entity") << Fixture(QStringLiteral("external-entity.xml"));
        QTest::newRow("billion laughs") << Fixture(QStringLiteral("billion-laughs.xml"));
        QTest::newRow("undeclared entity") << QByteArray("<r><Items><Item><ItemAttributes><Title>&x;</Title>"
                                                         "</ItemAttributes></Item></Items></r>");
        QByteArray large = "<r><Items><Item><ItemAttributes><Title>";
        // The 'a' run alone is MaxAnswerBytes long, so the whole answer exceeds the limit by the
        // length of its markup.
        large += QByteArray(MaxAnswerBytes, 'a') + "</Title></ItemAttributes></Item></Items></r>";
        QTest::newRow("over 5 MB") << large;
        // 100000 nested elements, well-formed but far deeper than a reader should follow.
        QTest::newRow("nested too deep") << QByteArray("<a>").repeated(100000) + QByteArray("</a>").repeated(100000);
        QTest::newRow("not well-formed") << QByteArray("<r><Items><Item></Items></r>");
    }

    void unsafeOrOversizedXmlIsRefused()
    {
        QFETCH(QByteArray, answer);
        // A refused answer is Unreadable with no fields, not NotFound.
        QVERIFY(!ReadSafeXml(answer));
        const LookupAnswer read = ReadItemAnswer(answer);
        QCOMPARE(read.outcome, Outcome::Unreadable);
        QVERIFY(read.fields.isEmpty());
    }

    void coversAreWrittenOnlyWhenThePictureIsGood_data()
    {
        QTest::addColumn<QByteArray>("picture");
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("result");
        const QByteArray jpeg = Picture("JPEG");
        QTest::newRow("JPEG") << jpeg << "978-0-306-40615-7" << int(CoverSaving::Saved);
        QTest::newRow("PNG") << Picture("PNG") << "9780306406157" << int(CoverSaving::Saved);
        QTest::newRow("HTML error page") << QByteArray("<html><body>Not found</body></html>") << "9780306406157"
                                         << int(CoverSaving::NotAPicture);
        QTest::newRow("empty download") << QByteArray() << "9780306406157" << int(CoverSaving::NotAPicture);
        QTest::newRow("GIF") << Picture("GIF") << "9780306406157" << int(CoverSaving::NotAPicture);
        // The zero padding alone is MaxCoverBytes long, so the total exceeds the limit even though
        // padding after a complete JPEG is accepted in the next row.
        QTest::newRow("over 10 MB") << jpeg + QByteArray(MaxCoverBytes, '\0') << "9780306406157"
                                    << int(CoverSaving::NotAPicture);
        QTest::newRow("JPEG with padding after its end")
            << jpeg + QByteArray(16, '\0') << "9780306406157" << int(CoverSaving::Saved);
        // chopped(2) removes the JPEG end marker, the two bytes that close the image. A picture
        // without it is refused.
        QTest::newRow("JPEG without its end") << jpeg.chopped(2) << "9780306406157" << int(CoverSaving::NotAPicture);
        const QByteArray large = LargeJpeg();
        // Cutting the large JPEG in half loses most of its coded data while keeping its headers.
        QTest::newRow("JPEG cut in half")
            << large.first(large.size() / 2) << "9780306406157" << int(CoverSaving::NotAPicture);
        QTest::newRow("12 digits") << jpeg << "978030640615" << int(CoverSaving::BadNumber);
        QTest::newRow("path in the number") << jpeg << "../978030640615" << int(CoverSaving::BadNumber);
    }

    // Hidden files are listed as well, so no temporary file may be left next to the cover. A saved
    // cover must be the only file, named by its digits with ".jpg" even for PNG input, and must
    // load back at 8 by 12. A refused cover leaves nothing, and LoadCover returns a null image.
    void coversAreWrittenOnlyWhenThePictureIsGood()
    {
        QFETCH(QByteArray, picture);
        QFETCH(QString, number);
        QFETCH(int, result);
        QTemporaryDir data;
        QCOMPARE(int(SaveCover(picture, data.path(), number)), result);
        const QDir covers(data.filePath(QStringLiteral("covers")));
        const QStringList written = covers.entryList(QDir::Files | QDir::Hidden);
        if (result == int(CoverSaving::Saved)) {
            QCOMPARE(written, QStringList{QStringLiteral("9780306406157.jpg")});
            const QImage cover = LoadCover(data.path(), number);
            QCOMPARE(cover.size(), QSize(8, 12));
        } else {
            QVERIFY2(written.isEmpty(), qPrintable(written.join(u' ')));
            QVERIFY(LoadCover(data.path(), number).isNull());
        }
    }

    // A refused download must not replace a cover already saved for the same number. Copying from
    // a missing file reports Failed, and an empty number loads no cover.
    void aFailedCoverKeepsTheOldOne()
    {
        QTemporaryDir data;
        QCOMPARE(SaveCover(Picture("JPEG"), data.path(), QStringLiteral("9780306406157")), CoverSaving::Saved);
        QCOMPARE(SaveCover("broken", data.path(), QStringLiteral("9780306406157")), CoverSaving::NotAPicture);
        QVERIFY(!LoadCover(data.path(), QStringLiteral("9780306406157")).isNull());
        QCOMPARE(
            CopyCoverFile(data.filePath(QStringLiteral("missing.jpg")), data.path(), QStringLiteral("9780306406157")),
            CoverSaving::Failed);
        QVERIFY(LoadCover(data.path(), QString()).isNull());
    }
};

// QTEST_MAIN supplies main(), creates the application and runs every private slot of the class.
QTEST_MAIN(LookupAnswersTest)
#include "tst_lookupanswers.moc"
