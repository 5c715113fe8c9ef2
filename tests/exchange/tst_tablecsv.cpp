// Tests of the table's CSV export and import: header, quoting, round trip, separators, refusals and the all-or-nothing
// rule.
#include "exchange/CsvReader.h"
#include "exchange/TableCsv.h"
#include "exchange/TableRecords.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"
#include "platform/Settings.h"
#include "store/Catalog.h"
#include "store/DataModule.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>

// Each test runs against a fresh DataModule with the standard schema and primary index, built in
// init(). The temporary home is set as QUORVEL_HOME once for the whole case, so settings and
// written files stay inside it. The German default locale set in init() goes back to C in
// cleanup().
class TableCsvTest : public QObject {
    Q_OBJECT

    QTemporaryDir home;
    // Rebuilt by init() before every test, so records left by one test never reach the next; tests
    // use its table through main().
    std::unique_ptr<DataModule> module;

    Table& main() { return module->table; }
    QString path(const QString& name) const { return home.filePath(name); }

    void addRecord(const Values& values) { AddRecord(main(), values); }
    Records records() { return RecordsOf(main()); }
    // Writes the bytes to a file of that name in the temporary home, replacing an earlier file of
    // that name, and returns the full path so it can go straight to ImportTableCsv.
    QString write(const QString& name, const QByteArray& bytes)
    {
        QFile file(path(name));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return file.fileName();
    }
    // A missing or unreadable file gives an empty array, so a startsWith check on it fails instead
    // of stopping the test.
    static QByteArray contents(const QString& file)
    {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

private slots:
    // Set once before any test runs, so every settings file and path derived from QUORVEL_HOME
    // lies in the temporary folder.
    void initTestCase() { qputenv("QUORVEL_HOME", home.path().toUtf8()); }

    // Settings are reopened before the module is built so the module sees this home's settings. An
    // offset of 1000 is what the language test treats as English. The German locale is needed for
    // the long German date form, and bibFieldNames is refreshed after the schema so header names
    // exist.
    void init()
    {
        ReopenSettingsFile();
        LanguageOffset = 1000;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        module = std::make_unique<DataModule>();
        DataModule::createSchema(main());
        DataModule::definePrimaryIndex(main());
        module->refreshBibFieldNames();
    }
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // A field added with a long name shows up upper-cased and cut to 20 characters:
    // "Standort_im_Regal_oben_links" becomes "STANDORT_IM_REGAL_OB". The header is the text before
    // the first CRLF.
    void headerNamesEveryFieldByItsBibTeXName()
    {
        QList<FieldDef> fields = main().fields();
        fields << FieldDef{QStringLiteral("Standort_im_Regal_oben_links"), FieldType::Text, 50};
        main().setFields(fields);
        module->refreshBibFieldNames();
        const QString header = TableCsvText(main(), module->bibFieldNames).section(QStringLiteral("\r\n"), 0, 0);
        QCOMPARE(
            header,
            QStringLiteral("\"KEY\";\"AUTHOR\";\"TITLE\";\"YEAR\";\"BOOKTITLE\";\"DOCUMENT\";\"JOURNAL\";\"PAGES\";"
                           "\"VOLUME\";\"NUMBER\";\"ABSTRACT\";\"ANNOTE\";\"MONTH\";\"CROSSREF\";\"CODE\";\"URL\";"
                           "\"PUBLISHER\";\"ADDRESS\";\"EDITOR\";\"EDITION\";\"HOWPUBLISHED\";\"LANGUAGE\";\"SERIES\";"
                           "\"SCHOOL\";\"ORGANIZATION\";\"CHAPTER\";\"TYPE\";\"NOTE\";\"INSTITUTION\";\"SHORTTITLE\";"
                           "\"SHORTAUTHOR\";\"GENDER\";\"TITLEADDON\";\"HOWCITED\";\"ISBN\";\"ISSN\";\"EAN\";"
                           "\"TEXTEDITION\";\"SSEDITION\";\"BOOKTITLEADDON\";\"PRICE\";\"PURCHASED\";\"PURCHASEDATE\";"
                           "\"KEYWORDS\";\"CHANGEDATE\";\"STANDORT_IM_REGAL_OB\""));
    }

    void recordLinesHoldEveryFieldQuoted()
    {
        addRecord({{Field::Kuerzel, "k1"},
                   {Field::Typ, "book"},
                   {Field::Titel, "He said \"no\"; then left"},
                   {Field::Erwerbsdatum, "2024-02-29"}});
        const QStringList lines = TableCsvText(main(), module->bibFieldNames).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 3); // header, the record, and the empty rest after the last line end
        // 44 separators mean 45 quoted values, one for each standard field; the title's inner
        // quotes are doubled, so its own "; " does not count.
        QCOMPARE(lines[1].count(QStringLiteral("\";\"")), 44);
        // The type "book" lands in the sixth column, and empty fields are still written as "".
        QVERIFY2(
            lines[1].startsWith(QStringLiteral("\"k1\";\"\";\"He said \"\"no\"\"; then left\";\"\";\"\";\"book\";")),
            qPrintable(lines[1]));
        // The purchase date is followed by an empty KEYWORDS column and then CHANGEDATE, which
        // holds today's date.
        QVERIFY(lines[1].contains(QStringLiteral(";\"2024-02-29\";\"\";\"") + QDate::currentDate().toString(Qt::ISODate)
                                  + QStringLiteral("\"")));
    }

    // Export then import gives every value back, whatever characters it holds; the change date becomes today's.
    void exportThenImportGivesTheValuesBack_data()
    {
        QTest::addColumn<Records>("table");
        QTest::addColumn<QByteArray>("start"); // the file's first bytes
        // The values mix quotes, separators and CR, LF and CRLF inside fields, but every character
        // fits Windows-1252, so the file starts with the plain header.
        const Records windows1252{
            {{Field::Kuerzel, "müller\"99"},
             {Field::Autor, "Jürgen Müller and \"Anna\" Schäfer"},
             {Field::Titel, "A; B;; \"\";"},
             {Field::Abstrakt, "line 1\r\nline 2\nline 3\r\n"},
             {Field::Erwerbsdatum, "1999-12-31"},
             {Field::Typ, "book"}},
            {{Field::Kuerzel, "plain"}, {Field::Notiz, "\"quoted\""}, {Field::Schlagworte, "€ price, 5\" disk"}}};
        QTest::newRow("Windows-1252") << windows1252 << QByteArray("\"KEY\";");
        // One title holding characters outside Windows-1252, including one outside the BMP, makes
        // the whole file UTF-8 with a byte order mark.
        Records beyond = windows1252;
        beyond[1][Field::Titel] = QStringLiteral("Łódź 日本語 \U0001F600");
        QTest::newRow("beyond Windows-1252") << beyond << QByteArray("\xEF\xBB\xBF\"KEY\";");
    }
    void exportThenImportGivesTheValuesBack()
    {
        QFETCH(Records, table);
        QFETCH(QByteArray, start);
        for (const Values& values : table)
            addRecord(values);
        const Records before = records();
        const QString file = path(QStringLiteral("table.csv"));
        // An empty string means the export succeeded.
        QCOMPARE(ExportTableCsv(*module, file), QString());
        QVERIFY(contents(file).startsWith(start));

        // This record must disappear, which shows that the import replaces the table rather than
        // appending to it.
        addRecord({{Field::Kuerzel, "replaced"}});
        const CsvImportResult result = ImportTableCsv(*module, file);
        QVERIFY2(result.imported(), qPrintable(result.message));
        QCOMPARE(result.records, table.size());
        QVERIFY(result.renamedKeys.isEmpty());
        QCOMPARE(records(), before);
        // Every imported record carries today's change date.
        for (Bookmark record : main().allInOrder())
            QCOMPARE(main().valueAt(record, Field::Datum), QDate::currentDate().toString(Qt::ISODate));
    }

    // Values a spreadsheet would run are written behind an apostrophe, which it shows as text; the import takes it off.
    void formulasAreWrittenAsTextAndReadBack()
    {
        // Values starting with =, +, -, @, a tab or CR are guarded. "'=guarded" and "'plain"
        // already start with an apostrophe and get a second one, so taking one off on import gives
        // them back. "a=b" has no leading trigger and is written unchanged.
        addRecord({{Field::Kuerzel, "=k1"},
                   {Field::Titel, "=HYPERLINK(\"http://x\";\"y\")"},
                   {Field::Autor, "+1"},
                   {Field::Seiten, "-"},
                   {Field::Notiz, "@SUM(A1)"},
                   {Field::Schlagworte, "\tTab"},
                   {Field::Abstrakt, "\rCR"},
                   {Field::Jahr, "'=guarded"},
                   {Field::Verlag, "'plain"},
                   {Field::Ort, "a=b"}});
        const Records before = records();
        const QString file = path(QStringLiteral("formulas.csv"));
        QCOMPARE(ExportTableCsv(*module, file), QString());
        const QByteArray text = contents(file);
        for (const char* written :
             {"\"'=k1\"", "\"'=HYPERLINK(\"\"http://x\"\";\"\"y\"\")\"", "\"'+1\"", "\"'-\"", "\"'@SUM(A1)\"",
              "\"'\tTab\"", "\"'\rCR\"", "\"''=guarded\"", "\"'plain\"", "\"a=b\""})
            QVERIFY2(text.contains(written), written);

        // The import replaces the one record with the file's copy, which must be equal to it.
        const CsvImportResult result = ImportTableCsv(*module, file);
        QVERIFY2(result.imported(), qPrintable(result.message));
        QCOMPARE(records(), before);
    }

    // Expected records are keyed by column number (0 is the key, 1 the author); renamed is the
    // number of key renames the import must report.
    void import_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<Records>("expected");
        QTest::addColumn<int>("renamed");
        const QByteArray header3 = "\"KEY\";\"AUTHOR\";\"TITLE\"\r\n";
        // The separator is found from the header, so with commas "a; b" stays one value.
        QTest::newRow("comma separator") << QByteArray("\"KEY\",\"AUTHOR\"\r\n\"k1\",\"a; b\"\r\n")
                                         << Records{{{0, "k1"}, {1, "a; b"}}} << 0;
        QTest::newRow("tab separator") << QByteArray("\"KEY\"\t\"AUTHOR\"\r\n\"k1\"\t\"a\"\r\n")
                                       << Records{{{0, "k1"}, {1, "a"}}} << 0;
        // The fourth value has no header column and is not taken in.
        QTest::newRow("three columns only") << header3 + "\"k1\";\"a\";\"t\";\"1999\"\r\n"
                                            << Records{{{0, "k1"}, {1, "a"}, {2, "t"}}} << 0;
        // Fields missing at the end of a line stay empty.
        QTest::newRow("short line") << header3 + "\"k1\";\"a\"\r\n" << Records{{{0, "k1"}, {1, "a"}}} << 0;
        // The header matches KEY in any letter case, and a record whose key merely begins with KEY
        // is not taken for a header.
        QTest::newRow("header in other case, record key holding KEY")
            << QByteArray("\"Key\";\"AUTHOR\"\r\n\"KEYNES36\";\"a\"\r\n") << Records{{{0, "KEYNES36"}, {1, "a"}}} << 0;
        // Blank lines and lines of separators only are skipped rather than becoming empty records.
        QTest::newRow("empty and separator-only lines skipped")
            << header3 + "\"k1\";\"a\"\r\n\r\n;;\r\n\"k2\";\"b\"\r\n\r\n"
            << Records{{{0, "k1"}, {1, "a"}}, {{0, "k2"}, {1, "b"}}} << 0;
        QTest::newRow("LF line ends") << QByteArray("\"KEY\";\"AUTHOR\"\n\"k1\";\"a\"\n\"k2\";\"b\"\n")
                                      << Records{{{0, "k1"}, {1, "a"}}, {{0, "k2"}, {1, "b"}}} << 0;
    }
    void import()
    {
        QFETCH(QByteArray, file);
        QFETCH(Records, expected);
        QFETCH(int, renamed);
        const CsvImportResult result = ImportTableCsv(*module, write(QStringLiteral("in.csv"), file));
        QVERIFY2(result.imported(), qPrintable(result.message));
        QCOMPARE(records(), expected);
        QCOMPARE(result.renamedKeys.size(), renamed);
    }

    // The file holds k1 three times and one empty key. The two later k1 lines and the keyless line
    // are renamed (3), and all five lines become records. Each new key starts with DUPLIKAT, is
    // unique and can be found in the table.
    void keysMetBeforeAreRenamedAndReported()
    {
        const QString file =
            write(QStringLiteral("dup.csv"), "\"KEY\";\"AUTHOR\"\r\n\"k1\";\"first\"\r\n\"k1\";\"second\"\r\n"
                                             "\"k2\";\"x\"\r\n\"k1\";\"third\"\r\n\"\";\"keyless\"\r\n");
        const CsvImportResult result = ImportTableCsv(*module, file);
        QVERIFY(result.imported());
        QCOMPARE(result.records, 5);
        QCOMPARE(result.renamedKeys.size(), 3);
        QStringList keys;
        for (const RenamedKey& renamed : result.renamedKeys) {
            QVERIFY(renamed.renamedTo.startsWith(QStringLiteral("DUPLIKAT")));
            QVERIFY(!keys.contains(renamed.renamedTo));
            keys << renamed.renamedTo;
            QVERIFY(main().locate(Field::Kuerzel, renamed.renamedTo));
        }
        // Renames are listed in file order, so the keyless line comes third.
        QCOMPARE(result.renamedKeys[0].key, QStringLiteral("k1"));
        QCOMPARE(result.renamedKeys[2].key, QString());
        const QString summary = result.summary;
        // The summary opens with catalog text 4 followed by the record count.
        QVERIFY2(summary.startsWith(CatalogText(4) + QStringLiteral(" 5 ")), qPrintable(summary));
        QVERIFY(summary.contains(QStringLiteral("k1 -> ") + keys[0]));
    }

    // A whole line of the table: the key and a value in one field, every other value empty.
    static QByteArray line(const QByteArray& key, int field = -1, const QByteArray& value = {})
    {
        // The key is column 0, so the loop fills columns 1 to StandardFieldCount-1. With the
        // default field of -1 no column matches, so every other value is "".
        QByteArray line = '"' + key + '"';
        for (int other = 1; other < StandardFieldCount; ++other)
            line += other == field ? ";\"" + value + '"' : QByteArray(";\"\"");
        return line + "\r\n";
    }

    // Dates as a German spreadsheet writes them; a two-digit year lies within 50 years before and 49 after today.
    void datesAreReadAsSpreadsheetsWriteThem_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("date");
        QTest::newRow("ISO") << QByteArray(" 2001-02-03 ") << "2001-02-03";
        QTest::newRow("short, last century") << QByteArray("31.12.99") << "1999-12-31";
        QTest::newRow("short, this century") << QByteArray("13.12.26") << "2026-12-13";
        QTest::newRow("short, four-digit year") << QByteArray("29.02.2024") << "2024-02-29";
        QTest::newRow("long") << QByteArray("Donnerstag, 29. Februar 2024") << "2024-02-29";
    }
    void datesAreReadAsSpreadsheetsWriteThem()
    {
        QFETCH(QByteArray, value);
        QFETCH(QString, date);
        // line("KEY") acts as the header; the record's only value is the date under test in the
        // purchase date column.
        const QString file = write(QStringLiteral("dates.csv"), line("KEY") + line("k1", Field::Erwerbsdatum, value));
        const CsvImportResult result = ImportTableCsv(*module, file);
        QVERIFY2(result.imported(), qPrintable(result.message));
        // value(0) on an empty list gives empty values, so a failed import fails the comparison
        // instead of crashing.
        QCOMPARE(records().value(0).value(Field::Erwerbsdatum), date);
    }

    // A UTF-8 file with a damaged byte stays UTF-8: the byte alone is replaced, and the summary names its line.
    void aStrayByteIsReplacedAndNamed_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("authors");
        QTest::addColumn<QString>("says"); // empty: the summary names no line
        const QByteArray header = "\"KEY\";\"AUTHOR\"\r\n";
        QTest::newRow("UTF-8, one stray byte")
            << header + "\"k1\";\"M\xC3\xBCller\"\r\n\"k2\";\"Caf\xE9 Sch\xC3\xA4\x66\x65r\"\r\n"
            << QStringList{"Müller", "Caf\uFFFD Schäfer"} << "Line 3";
        QTest::newRow("UTF-8 with a mark, one stray byte") << "\xEF\xBB\xBF" + header + "\"k1\";\"a\xFF\"\r\n"
                                                           << QStringList{"a\uFFFD"} << "Line 2";
        // These bytes are read as Windows-1252 and give "Müller €" with nothing replaced, so no
        // line is named.
        QTest::newRow("Windows-1252") << header + "\"k1\";\"M\xFCller \x80\"\r\n"
                                      << QStringList{"Müller €"} << QString();
    }
    void aStrayByteIsReplacedAndNamed()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, authors);
        QFETCH(QString, says);
        const CsvImportResult result = ImportTableCsv(*module, write(QStringLiteral("stray.csv"), file));
        QVERIFY2(result.imported(), qPrintable(result.message));
        QStringList read;
        for (const Values& values : records())
            read << values.value(Field::Autor);
        QCOMPARE(read, authors);
        const QString summary = result.summary;
        QVERIFY2(says.isEmpty() ? !summary.contains(QStringLiteral("Line")) : summary.contains(says),
                 qPrintable(summary));
    }

    // A header with no record under it empties the table only when asked to; it is no failure of a line.
    void aFileWithoutRecordsEmptiesTheTableOnlyWhenAsked()
    {
        addRecord({{Field::Kuerzel, "kept"}});
        // A header followed by a blank line and a separator-only line counts as holding no
        // records.
        const QString file = write(QStringLiteral("header.csv"), line("KEY") + "\r\n;;\r\n");
        CsvImportResult result = ImportTableCsv(*module, file);
        QVERIFY(!result.imported());
        QCOMPARE(result.status, ImportResult::Status::NoRecords);
        QCOMPARE(result.line, 0);
        QVERIFY2(result.message.contains(file), qPrintable(result.message));
        QCOMPARE(records(), (Records{{{Field::Kuerzel, "kept"}}}));

        // Passing empty progress and EmptyTheTable turns the same file into a successful import
        // that clears the table.
        result = ImportTableCsv(*module, file, {}, WhenNoRecords::EmptyTheTable);
        QVERIFY(result.imported());
        QCOMPARE(main().recordCount(), 0);
    }

    // A file that fails anywhere leaves the table exactly as it was, and says which line failed.
    void failedImportLeavesTheTable_data()
    {
        QTest::addColumn<QByteArray>("file"); // empty: no file at all
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("says");
        const QByteArray badDate = line("KEY") + line("k1") + line("k2", Field::Titel, "multi\r\nline")
                                   + line("k3", Field::Erwerbsdatum, "31.02.2020");
        QTest::newRow("first value not quoted") << QByteArray("KEY;AUTHOR\r\n\"k1\";\"a\"\r\n") << 1 << "Line 1:";
        QTest::newRow("no separator after the quote") << QByteArray("\"KEY\" ;\"AUTHOR\"\r\n") << 1 << "Line 1:";
        QTest::newRow("one column") << QByteArray("\"KEY\"\r\n\"k1\"\r\n") << 1 << "Line 1:";
        QTest::newRow("date that is none") << badDate << 5 << "\"31.02.2020\" in the column PURCHASEDATE";
        // Empty bytes mean no file is written; the message names the missing path and no line is
        // given.
        QTest::newRow("missing file") << QByteArray() << 0 << "missing.csv";
        QTest::newRow("no header") << QByteArray("\"k1\";\"a\"\r\n\"k2\";\"b\"") << 1
                                   << "Line 1: The first line must be the header";
        // The first value must be KEY itself; merely containing KEY is not enough.
        QTest::newRow("first key merely holds KEY")
            << QByteArray("\"MONKEY\";\"a\"\r\n\"k2\";\"b\"") << 1 << "Line 1: The first line must be the header";
        QTest::newRow("quote never closed, named where it opens")
            << line("KEY") + line("k1") + "\"k2\";\"two\r\nlines\";\"open\r\nk3;x\r\nk4;y\r\n"
            << 4 << "Line 4: a quote opened on this line is never closed";
        QTest::newRow("a line of too many fields")
            << line("KEY") + line("k1") + "\"k2\"" + QByteArray(MaxCsvFieldsPerLine, ';') + "\r\n" + line("k3") << 3
            << QStringLiteral("more than %1 fields").arg(MaxCsvFieldsPerLine);
    }
    void failedImportLeavesTheTable()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, line);
        QFETCH(QString, says);
        // The kept records have a title and a date, so a partial overwrite would show in the
        // comparison.
        addRecord({{Field::Kuerzel, "kept1"}, {Field::Titel, "t1"}});
        addRecord({{Field::Kuerzel, "kept2"}, {Field::Erwerbsdatum, "2020-01-01"}});
        const Records before = records();
        const QString name =
            file.isEmpty() ? path(QStringLiteral("missing.csv")) : write(QStringLiteral("bad.csv"), file);
        const CsvImportResult result = ImportTableCsv(*module, name);
        QVERIFY(!result.imported());
        QCOMPARE(result.line, line);
        QVERIFY2(result.message.contains(says), qPrintable(result.message));
        // Messages tied to a line begin with catalog text 427; the missing-file case has none.
        if (line > 0)
            QVERIFY(result.message.startsWith(CatalogText(427)));
        QCOMPARE(records(), before);
    }

    // A cancel leaves the table exactly as it was, wherever it comes; the check is asked once per line of records.
    void aCancelledImportLeavesTheTable_data()
    {
        QTest::addColumn<int>("linesBeforeCancel");
        QTest::newRow("before the first record") << 0;
        QTest::newRow("after a record") << 1;
        QTest::newRow("before the last record") << 2;
    }
    void aCancelledImportLeavesTheTable()
    {
        QFETCH(int, linesBeforeCancel);
        addRecord({{Field::Kuerzel, "kept"}, {Field::Titel, "t"}});
        const Records before = records();
        // k2's title spans two lines of the file, yet the import checks for a cancel once per
        // record, not per line.
        const QString file = write(QStringLiteral("cancel.csv"),
                                   line("KEY") + line("k1") + line("k2", Field::Titel, "two\r\nlines") + line("k3"));
        int asked = 0;
        Progress progress;
        // The check counts its calls and cancels once the count passes linesBeforeCancel; with 1,
        // the first call continues and the second cancels.
        progress.cancelled = [&] { return ++asked > linesBeforeCancel; };

        CsvImportResult result = ImportTableCsv(*module, file, progress);
        QCOMPARE(result.status, ImportResult::Status::Cancelled);
        // The import stops at the first true, so the check was called exactly linesBeforeCancel+1
        // times.
        QCOMPARE(asked, linesBeforeCancel + 1);
        QCOMPARE(result.records, 0);
        QVERIFY(result.message.isEmpty() && result.summary.isEmpty());
        QCOMPARE(records(), before);

        // Starting at -100, four calls only reach -96, never above linesBeforeCancel, so this run
        // is never cancelled.
        asked = -100;
        result = ImportTableCsv(*module, file, progress);
        QVERIFY2(result.imported(), qPrintable(result.message));
        QCOMPARE(asked, -100 + 4); // the three records and the end of the file
        QCOMPARE(main().recordCount(), 3);
    }
    void messagesFollowTheInterfaceLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("German") << 0;
        QTest::newRow("French") << 2000;
        QTest::newRow("Spanish") << 3000;
    }

    // The CSV import's refusals and its question are the interface language's, not English.
    void messagesFollowTheInterfaceLanguage()
    {
        QFETCH(int, language);
        // Each file triggers a different refusal: no separator, no KEY header, an unreadable date,
        // and a header with no records.
        const QString noSeparator = write(QStringLiteral("a.csv"), "KEY\r\n");
        const QString noHeader = write(QStringLiteral("b.csv"), "\"Title\";\"Year\"\r\n\"T\";\"1984\"\r\n");
        const QString badDate = write(QStringLiteral("c.csv"), line("KEY") + line("k", Field::Erwerbsdatum, "soon"));
        const QString headerOnly = write(QStringLiteral("d.csv"), line("KEY"));
        const auto messages = [&] {
            return QStringList{ImportTableCsv(*module, noSeparator).message, ImportTableCsv(*module, noHeader).message,
                               ImportTableCsv(*module, badDate).message, ImportTableCsv(*module, headerOnly).message,
                               EmptyTheTableQuestion(noHeader)};
        };
        const QStringList english = messages();
        // Texts are compared pairwise: every English text must be non-empty, and its translation
        // must differ from it and must not contain the English word "line".
        LanguageOffset = language;
        const QStringList translated = messages();
        // Put back to the English offset so that later messages in this test are English again.
        LanguageOffset = 1000;
        for (qsizetype i = 0; i < english.size(); ++i)
            QVERIFY2(!english[i].isEmpty() && translated[i] != english[i] && !translated[i].contains(u"line"),
                     qPrintable(translated[i]));
    }
};

QTEST_GUILESS_MAIN(TableCsvTest)
#include "tst_tablecsv.moc"
