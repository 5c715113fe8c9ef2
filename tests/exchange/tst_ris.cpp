// Tests of the RIS import and export: the quirks of real files, type codes, keys, summaries and all-or-nothing.
#include "exchange/CslJson.h"
#include "exchange/Ris.h"
#include "exchange/TableRecords.h"
#include "store/Catalog.h"
#include "store/DataModule.h"
#include "store/OptionalFields.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Each test gets a fresh, empty data module from init. RIS text is written to a single file in the
// temporary folder, which each write() replaces.
class RisTest : public QObject {
    Q_OBJECT

    QTemporaryDir home;
    std::unique_ptr<DataModule> module;

    Table& main() { return module->table; }

    // Records are added and compared as field-to-value maps.
    void addRecord(const Values& values) { AddRecord(main(), values); }
    Records records() { return RecordsOf(main()); }
    // Overwrites in.ris with the given bytes and returns its path for the importer.
    QString write(const QByteArray& bytes)
    {
        QFile file(home.filePath(QStringLiteral("in.ris")));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return file.fileName();
    }

private slots:
    void init()
    {
        // Sets the base text language, which the message test changes and then restores.
        LanguageOffset = 1000;
        module = std::make_unique<DataModule>();
        DataModule::createSchema(main());
        DataModule::definePrimaryIndex(main());
        module->refreshBibFieldNames();
    }

    void readsTheQuirksOfRealFiles_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<Records>("expected");
        const Values knuth{{Field::Kuerzel, "k1"},
                           {Field::Typ, "book"},
                           {Field::Autor, "Knuth, Donald E."},
                           {Field::Titel, "The TeXbook"},
                           {Field::Jahr, "1984"}};
        // The two AU lines are joined with " and ". The slashed date gives the year 1978 and the
        // month jul, and SP 558 with EP 565 becomes the page range 558--565.
        const Values lamport{{Field::Kuerzel, "k2"},
                             {Field::Typ, "article"},
                             {Field::Autor, "Lamport, Leslie and Knuth, Donald E."},
                             {Field::Titel, "Time, Clocks"},
                             {Field::Zeitschrift, "Commun. ACM"},
                             {Field::Jahr, "1978"},
                             {Field::Monat, "jul"},
                             {Field::Seiten, "558--565"}};
        // Two records with LF line ends, the base that the rows below vary.
        const QByteArray both = "TY  - BOOK\nID  - k1\nAU  - Knuth, Donald E.\nTI  - The TeXbook\nPY  - 1984\nER  - \n"
                                "TY  - JOUR\nID  - k2\nAU  - Lamport, Leslie\nAU  - Knuth, Donald E.\nT1  - Time, "
                                "Clocks\nJO  - Commun. ACM\nDA  - 1978/07/01/\nSP  - 558\nEP  - 565\nER  - \n";
        QTest::newRow("LF") << both << Records{knuth, lamport};
        // A byte order mark and CR LF line ends must give the same records.
        QTest::newRow("BOM and CR LF") << "\xEF\xBB\xBF" + QByteArray(both).replace("\n", "\r\n")
                                       << Records{knuth, lamport};
        // An ER without its trailing blank still ends a record, and the blanks after 1984 are
        // trimmed.
        QTest::newRow("ER without the blank, trailing blanks")
            << QByteArray(both).replace("ER  - \n", "ER  -\n").replace("1984\n", "1984   \n")
            << Records{knuth, lamport};
        // A new TY starts a new record even without an ER before it, and the last record ends with
        // the file.
        QTest::newRow("no ER between records, none at the end")
            << QByteArray(both).replace("ER  - \n", "") << Records{knuth, lamport};
        // Text before the first TY is skipped, and an ISO date gives the same year and month as
        // the slashed form.
        QTest::newRow("ISO date, text around records")
            << "Exported by a publisher\n\n" + QByteArray(both).replace("1978/07/01/", "1978-07-01")
            << Records{knuth, lamport};
        Values wrapped = knuth;
        // The continuation lines are joined to the AB value with single spaces, their leading
        // blanks dropped.
        wrapped[Field::Abstrakt] = "A long abstract wrapped onto lines";
        QTest::newRow("a value continued on the next lines")
            << QByteArray("TY  - BOOK\nID  - k1\nAU  - Knuth, Donald E.\nTI  - The TeXbook\nPY  - 1984\n"
                          "AB  - A long abstract\n   wrapped onto\nlines\nER  - \n")
            << Records{wrapped};
        // A THES with M3 kind Master's thesis becomes mastersthesis, and there the PB value fills
        // the Hochschule field. The two KW lines are joined with ", ".
        Values thesis{
            {Field::Kuerzel, "t"},           {Field::Typ, "mastersthesis"},      {Field::Hochschule, "MIT"},
            {Field::Art, "Master's thesis"}, {Field::ISBN, "978-3-16-148410-0"}, {Field::Schlagworte, "logic, sets"}};
        QTest::newRow("publisher of a thesis, its kind, ISBN, keywords")
            << QByteArray("TY  - THES\nID  - t\nPB  - MIT\nM3  - Master's thesis\nSN  - 978-3-16-148410-0\n"
                          "KW  - logic\nKW  - sets\nER  - \n")
            << Records{thesis};
    }
    void readsTheQuirksOfRealFiles()
    {
        QFETCH(QByteArray, file);
        QFETCH(Records, expected);
        const ImportResult result = ImportRis(*module, write(file));
        QVERIFY2(result.imported(), qPrintable(result.message));
        QCOMPARE(records(), expected);
        // result.records counts the records taken in.
        QCOMPARE(result.records, expected.size());
    }

    // Several codes read as one entry type, and that type is always written back as one main code.
    // MGZN reads as article and is written as JOUR, and an unknown code falls back to misc and
    // GEN.
    void typeCodesBothWays_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("entryType");
        QTest::addColumn<QString>("writtenAs"); // the code the entry type is written as
        QTest::newRow("JOUR") << "JOUR"
                              << "article"
                              << "JOUR";
        QTest::newRow("MGZN") << "MGZN"
                              << "article"
                              << "JOUR";
        QTest::newRow("BOOK") << "BOOK"
                              << "book"
                              << "BOOK";
        QTest::newRow("CHAP") << "CHAP"
                              << "incollection"
                              << "CHAP";
        QTest::newRow("CONF") << "CONF"
                              << "inproceedings"
                              << "CONF";
        QTest::newRow("CPAPER") << "CPAPER"
                                << "inproceedings"
                                << "CONF";
        // A bare THES reads as phdthesis. Only the M3 kind in the earlier row made a
        // mastersthesis.
        QTest::newRow("THES") << "THES"
                              << "phdthesis"
                              << "THES";
        QTest::newRow("RPRT") << "RPRT"
                              << "techreport"
                              << "RPRT";
        QTest::newRow("GEN") << "GEN"
                             << "misc"
                             << "GEN";
        QTest::newRow("ELEC") << "ELEC"
                              << "misc"
                              << "GEN";
        QTest::newRow("unknown code") << "XYZ"
                                      << "misc"
                                      << "GEN";
    }
    void typeCodesBothWays()
    {
        QFETCH(QString, code);
        QFETCH(QString, entryType);
        QFETCH(QString, writtenAs);
        QCOMPARE(EntryTypeOfRisCode(code), entryType);
        QCOMPARE(RisTypeCode(entryType), writtenAs);
    }

    // Entry types without a code of their own are written with the nearest one. The type is
    // matched regardless of case, and an empty type gives GEN.
    void entryTypesWithoutACodeOfTheirOwn_data()
    {
        QTest::addColumn<QString>("entryType");
        QTest::addColumn<QString>("code");
        QTest::newRow("inbook") << "inbook"
                                << "CHAP";
        QTest::newRow("proceedings") << "proceedings"
                                     << "CONF";
        QTest::newRow("mastersthesis") << "mastersthesis"
                                       << "THES";
        QTest::newRow("upper case") << "ARTICLE"
                                    << "JOUR";
        QTest::newRow("none") << ""
                              << "GEN";
    }
    void entryTypesWithoutACodeOfTheirOwn()
    {
        QFETCH(QString, entryType);
        QFETCH(QString, code);
        QCOMPARE(RisTypeCode(entryType), code);
    }

    // Missing keys are made of author and year, unique; a key the table has becomes a DUPLIKAT key, named.
    void keysOfTheFileOrMadeUnique()
    {
        // Knuth1984 and taken are already in the table before the import.
        addRecord({{Field::Kuerzel, "Knuth1984"}, {Field::Typ, "book"}});
        addRecord({{Field::Kuerzel, "taken"}, {Field::Typ, "book"}});
        // Two Knuth 1984 records without an ID get Knuth1984a and Knuth1984b, because Knuth1984 is
        // taken. Müller-Lang with DA 2001 gives MullerLang2001, and a GEN with neither author nor
        // year gives Anonymous. ID taken collides and is renamed.
        const ImportResult result =
            ImportRis(*module, write("TY  - BOOK\nAU  - Knuth, Donald E.\nPY  - 1984\nER  - \n"
                                     "TY  - BOOK\nAU  - Knuth, D.\nPY  - 1984\nER  - \n"
                                     "TY  - BOOK\nAU  - M\xC3\xBCller-Lang, Eva\nDA  - 2001/05/03\nER  - \n"
                                     "TY  - GEN\nER  - \n"
                                     "TY  - BOOK\nID  - taken\nER  - \n"));
        QVERIFY(result.imported());
        QStringList keys;
        for (const Values& record : records())
            keys << record.value(Field::Kuerzel);
        QCOMPARE(result.renamedKeys.size(), 1);
        QVERIFY(result.renamedKeys.first().renamedTo.startsWith(QStringLiteral("DUPLIKAT")));
        // The DUPLIKAT key's suffix isn't fixed here, so it is removed by its reported name before
        // the rest is compared.
        QVERIFY(keys.removeOne(result.renamedKeys.first().renamedTo));
        keys.sort();
        QCOMPARE(keys, (QStringList{"Anonymous", "Knuth1984", "Knuth1984a", "Knuth1984b", "MullerLang2001", "taken"}));
        // The summary names each rename as old key -> new key.
        QVERIFY(result.summary.contains(QStringLiteral("taken -> DUPLIKAT")));
    }

    // Tags the table has no field for, and second values of a single field, are named with their counts.
    void whatDidNotArriveIsNamedInTheSummary()
    {
        // Y2 comes twice, once per record. JA is a second journal value after JO. DO has no field
        // in this table, and the summary names it as doi.
        const ImportResult result = ImportRis(*module, write("TY  - JOUR\nID  - a\nY2  - 2020\nJO  - J. One\n"
                                                             "JA  - J. Abbr.\nDO  - 10.1000/x\nER  - \n"
                                                             "TY  - JOUR\nID  - b\nY2  - 2021\nER  - \n"));
        QVERIFY(result.imported());
        // The first journal value, JO, is kept, and JA is the one counted as not taken.
        QCOMPARE(records().first().value(Field::Zeitschrift), QStringLiteral("J. One"));
        // The summary opens with catalog text 4 and the count of imported records, 2.
        QVERIFY2(result.summary.startsWith(CatalogText(4) + QStringLiteral(" 2 ")), qPrintable(result.summary));
        for (const char* named : {"Y2 (2)", "JA (1)", "doi (1)"})
            QVERIFY2(result.summary.contains(QLatin1String(named)), qPrintable(result.summary));
    }

    void optionalFieldsTakeTheirTags()
    {
        QList<FieldDef> fields = main().fields();
        // Adding a DOI field to the schema, then refreshing the field names, lets the importer put
        // the DO tag into it.
        fields << FieldDef{QStringLiteral("DOI"), FieldType::Text, 100};
        main().setFields(fields);
        module->refreshBibFieldNames();
        const ImportResult result = ImportRis(*module, write("TY  - JOUR\nID  - a\nDO  - 10.1000/x\nER  - \n"));
        QVERIFY(result.imported());
        QCOMPARE(records().first().value(FirstOptionalField), QStringLiteral("10.1000/x"));
        QVERIFY(!result.summary.contains(QStringLiteral("doi")));
        // The export writes the optional field back under its DO tag, with CR LF.
        QVERIFY(RisText(main(), module->bibFieldNames).contains(QStringLiteral("DO  - 10.1000/x\r\n")));
    }

    // A file that cannot be read, or an import cancelled, leaves the table exactly as it was.
    void nothingIsTakenInUnlessEverythingIs_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("line");
        const QByteArray good = "TY  - BOOK\nID  - new\nER  - \n";
        QTest::newRow("tag outside a record") << good + "\nAU  - Lost, Author\n"
                                              << false << int(ImportResult::Status::Unreadable) << 5;
        QTest::newRow("cancelled") << good << true << int(ImportResult::Status::Cancelled) << 0;
        // BibTeX text has no TY line, so no record is found.
        QTest::newRow("no record") << QByteArray("@article{a, title={T}}\n") << false
                                   << int(ImportResult::Status::NoRecords) << 0;
        // A file holding only a line break counts as empty.
        QTest::newRow("empty file") << QByteArray("\r\n") << false << int(ImportResult::Status::Empty) << 0;
    }
    void nothingIsTakenInUnlessEverythingIs()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, cancel);
        QFETCH(int, status);
        QFETCH(int, line);
        addRecord({{Field::Kuerzel, "old"}, {Field::Typ, "book"}});
        const Records before = records();
        Progress progress;
        // The import asks this callback whether to stop.
        progress.cancelled = [cancel] { return cancel; };
        const ImportResult result = ImportRis(*module, write(file), progress);
        QCOMPARE(int(result.status), status);
        QCOMPARE(result.line, line);
        // Every failure except a cancel carries a message.
        QCOMPARE(result.hasMessage(), !cancel);
        // Whatever failed, the existing record is still the table's only content.
        QCOMPARE(records(), before);
    }

    // Exported and read back, a record keeps its values; TeX markup is written as text.
    void exportThenImportGivesTheRecordsBack()
    {
        // Year: the \noopsort command and its argument are dropped, leaving PY 1981. Author:
        // Leslie Lamport is written as Lamport, Leslie, and the TeX accents become letters.
        const Records table{
            // in the order of their keys, as the table holds them
            {{Field::Kuerzel, "chap"},
             {Field::Typ, "incollection"},
             {Field::Autor, "Knuth, Donald E."},
             {Field::Herausgeber, "Doe, Jane and Roe, Richard"},
             {Field::Titel, "A Chapter"},
             {Field::Buchtitel, "The Book"},
             {Field::Jahr, "\\noopsort{1973c}1981"},
             {Field::Verlag, "Addison-Wesley"},
             {Field::Ort, "Reading"},
             {Field::Auflage, "Second"},
             {Field::Serie, "Series"},
             {Field::Notiz, "A note"}},
            {{Field::Kuerzel, "lamport78"},
             {Field::Typ, "article"},
             {Field::Autor, "Leslie Lamport and {\\\"O}zt{\\\"u}rk, Ay{\\c{s}}e"},
             {Field::Titel, "Time, Clocks, and the {O}rdering of Events"},
             {Field::Zeitschrift, "Commun. ACM"},
             {Field::Jahr, "1978"},
             {Field::Monat, "jul"},
             {Field::Volumen, "21"},
             {Field::Nummer, "7"},
             {Field::Seiten, "558--565"},
             {Field::ISSN, "0001-0782"},
             {Field::URL, "https://example.org/a?b=c&d"},
             {Field::Abstrakt, "First line\nsecond line"},
             {Field::Schlagworte, "clocks, time"}},
            {{Field::Kuerzel, "report"},
             {Field::Typ, "techreport"},
             {Field::Titel, "Report"},
             {Field::Institution, "Stanford"},
             {Field::Sprache, "english"},
             {Field::Art, "Research Note"}},
        };
        for (const Values& record : table)
            addRecord(record);
        // Exports the whole table as RIS text with CR LF line ends.
        const QString text = RisText(main(), module->bibFieldNames);
        QVERIFY2(text.contains(QStringLiteral("TY  - JOUR\r\nID  - lamport78\r\nAU  - Lamport, Leslie\r\n"
                                              "AU  - Öztürk, Ayşe\r\n")),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("ER  - \r\n")));
        QVERIFY(text.contains(QStringLiteral("PY  - 1981\r\n")));
        // A line break in the abstract is written as a space, since an RIS value stays on one tag
        // line.
        QVERIFY(text.contains(QStringLiteral("AB  - First line second line\r\n")));

        // Starts again with an empty table, so the import can't collide with the exported keys.
        init();
        QFile out(home.filePath(QStringLiteral("in.ris")));
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(text.toUtf8()) > 0);
        out.close();
        const ImportResult result = ImportRis(*module, out.fileName());
        QVERIFY2(result.imported(), qPrintable(result.message));
        Records expected = table;
        // Only the TeX-bearing values change on the way back: the year loses its sort command, the
        // author's markup is resolved, the title loses its braces and the abstract is one line.
        // Every other value returns as it was.
        expected[0][Field::Jahr] = QStringLiteral("1981");
        expected[1][Field::Autor] = QStringLiteral("Lamport, Leslie and Öztürk, Ayşe");
        expected[1][Field::Titel] = QStringLiteral("Time, Clocks, and the Ordering of Events");
        expected[1][Field::Abstrakt] = QStringLiteral("First line second line");
        QCOMPARE(records(), expected);
        // The summary holds just the count, 3, and catalog text 7, with no tags named as lost.
        QCOMPARE(result.summary, CatalogText(4) + QStringLiteral(" 3 ") + CatalogText(7));
    }

    void unknownTagsAreKeptWhenAsked_data()
    {
        QTest::addColumn<bool>("keep");
        QTest::addColumn<int>("optionalFields"); // the table's before the import
        QTest::addColumn<QStringList>("added");  // empty: nothing taken in
        QTest::newRow("named only") << false << 0 << QStringList();
        QTest::newRow("kept") << true << 0 << QStringList{"doi", "y2", "m1"};
        // MaxOptionalFields - 3 existing fields leave room for exactly the three new tags. With -
        // 2 one is missing, and the import takes in nothing.
        QTest::newRow("kept, just room") << true << MaxOptionalFields - 3 << QStringList{"doi", "y2", "m1"};
        QTest::newRow("no room") << true << MaxOptionalFields - 2 << QStringList();
    }

    // Tags without a field become optional fields with their values, all or nothing; a repeated one keeps its first.
    void unknownTagsAreKeptWhenAsked()
    {
        QFETCH(bool, keep);
        QFETCH(int, optionalFields);
        QFETCH(QStringList, added);
        OptionalFieldPlan plan;
        // adding returns a new plan, so the result is assigned back before the table is
        // restructured.
        for (int k = 0; k < optionalFields; ++k)
            plan = plan.adding(QStringLiteral("f%1").arg(k));
        RestructureOptionalFields(*module, plan);
        // The file holds three unknown tags, DO, Y2 and M1. M1 is repeated in record a, and Y2
        // appears in both records.
        const QString file =
            write("TY  - JOUR\nID  - a\nDO  - 10.1000/x\nY2  - 2020\nM1  - first\nM1  - second\nER  - \n"
                  "TY  - JOUR\nID  - b\nY2  - 2021\nER  - \n");
        const ImportResult result = keep ? ImportRisKeepingUnknownTags(*module, file) : ImportRis(*module, file);
        // Only the keeping import without room refuses the whole file.
        const bool taken = !keep || !added.isEmpty();
        QCOMPARE(result.imported(), taken);
        // The new optional fields come after the existing ones, here in the order the file first
        // shows their tags.
        QCOMPARE(OptionalFieldNames(main()).mid(optionalFields), added);
        QCOMPARE(main().recordCount(), taken ? 2 : 0);
        if (!taken) {
            // The refusal names 3, the count of unknown tags it had no room for.
            QVERIFY2(result.message.contains(u"3"), qPrintable(result.message));
            return;
        }
        if (!keep) {
            // Named only: Y2 with both its values, M1 with both of a's, and doi once.
            for (const char* named : {"Y2 (2)", "M1 (2)", "doi (1)"})
                QVERIFY2(result.summary.contains(QLatin1String(named)), qPrintable(result.summary));
            return;
        }
        // locate makes record a current, and text then reads its optional fields by name.
        QVERIFY(main().locate(Field::Kuerzel, QStringLiteral("a")));
        QCOMPARE(main().text(QStringLiteral("doi")), QStringLiteral("10.1000/x"));
        QCOMPARE(main().text(QStringLiteral("y2")), QStringLiteral("2020"));
        QCOMPARE(main().text(QStringLiteral("m1")), QStringLiteral("first"));
        QVERIFY(main().locate(Field::Kuerzel, QStringLiteral("b")));
        QCOMPARE(main().text(QStringLiteral("y2")), QStringLiteral("2021"));
        // The second M1 is the only value left out, so it alone is named. Y2's values were all
        // taken.
        QVERIFY2(result.summary.contains(QLatin1String("M1 (1)")) && !result.summary.contains(u"Y2"),
                 qPrintable(result.summary));
    }
    void messagesFollowTheInterfaceLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("German") << 0;
        // 0, 2000 and 3000 are offsets other than the base 1000.
        QTest::newRow("French") << 2000;
        QTest::newRow("Spanish") << 3000;
    }

    // The status lines and refusals of the RIS and CSL JSON imports are the interface language's, not English.
    void messagesFollowTheInterfaceLanguage()
    {
        QFETCH(int, language);
        // An AU before any TY makes a refusal message. The file paths are removed from the
        // messages so that only their wording is compared.
        const QString misplaced = write("AU  - Lost\nTY  - JOUR\nER  - \n");
        QFile empty(home.filePath(QStringLiteral("empty.json")));
        QVERIFY(empty.open(QIODevice::WriteOnly) && empty.write("[]") == 2);
        empty.close();
        // Collects the two status lines and the two refusals at the current language offset.
        const auto messages = [&] {
            return QStringList{ImportingStatus(QStringLiteral("RIS")), ExportingStatus(QStringLiteral("RIS")),
                               ImportRis(*module, misplaced).message.remove(misplaced),
                               ImportCslJson(*module, empty.fileName()).message.remove(empty.fileName())};
        };
        const QStringList english = messages();
        LanguageOffset = language;
        const QStringList translated = messages();
        // Restored before the checks, since a failed check returns from the test and would leave
        // the language changed for later tests.
        LanguageOffset = 1000;
        for (qsizetype i = 0; i < english.size(); ++i)
            QVERIFY2(!english[i].isEmpty() && translated[i] != english[i], qPrintable(english[i]));
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(RisTest)
#include "tst_ris.moc"
