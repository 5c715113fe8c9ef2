// Tests of the BibTeX export: the byte layout, the selection, the abstract as plain text and the round trip through the
// import.
#include "bibtex/BibExport.h"
#include "bibtex/BibImport.h"
#include "bibtex/Strings.h"
#include "platform/IniFile.h"
#include "platform/ScriptedDialogs.h"
#include "platform/Settings.h"
#include "store/Catalog.h"
#include "store/DataModule.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// Each test function starts from init, which reopens the settings, installs fresh ScriptedServices
// and deletes strings.qvs; the temporary folder itself lives for the whole run, so .bib files
// exported by earlier tests stay in it.
class BibExportTest : public QObject {
    Q_OBJECT

    QTemporaryDir home;
    // Replaced in init before every test function, so each one lives from one init to the next or
    // to the end of the run.
    std::unique_ptr<ScriptedServices> scripted;

    // The trailing slash lets callers append a file name directly, as in dataFolder() +
    // "strings.qvs".
    QString dataFolder() const { return home.path() + u'/'; }

    // A module whose table has the standard fields plus the optional field Stars.
    static std::unique_ptr<DataModule> makeModule()
    {
        // The standard schema comes first, then Stars is appended, and only then are the primary
        // index and the BibTeX field names built, so both see the final list of fields; the tests
        // address Stars as field 45 and expect it written as STARS.
        auto module = std::make_unique<DataModule>();
        DataModule::createSchema(module->table);
        QList<FieldDef> fields = module->table.fields();
        fields << FieldDef{QStringLiteral("Stars"), FieldType::Text, 5};
        module->table.setFields(fields);
        DataModule::definePrimaryIndex(module->table);
        module->refreshBibFieldNames();
        return module;
    }

    // Adds a record as loading a database does, without the before-post rule that stamps the change date.
    static void load(DataModule& module, const QList<std::pair<int, QString>>& values)
    {
        // One empty string per field of the table; every index in values must be below fieldCount,
        // and fields not named stay empty.
        QList<QString> record(module.table.fieldCount());
        for (const auto& [field, value] : values)
            record[field] = value;
        module.table.loadRecord(std::move(record));
    }

    static QByteArray readAll(const QString& path)
    {
        QFile file(path);
        // A missing or unreadable file yields an empty QByteArray rather than a failure.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static QStringList exportedKeys(const QString& text)
    {
        QStringList keys;
        // At the start of any line, captures what follows "@type{" up to the first comma or
        // carriage return: "@book{k\r\n" gives k and "@misc{a,\r\n" gives a. An @string or
        // @preamble line would match too, so the callers export with an empty preamble and no
        // strings file.
        const QRegularExpression header(QStringLiteral("^@\\w+\\{([^,\\r]*)"), QRegularExpression::MultilineOption);
        for (const auto& match : header.globalMatch(text))
            keys << match.captured(1);
        return keys;
    }

private slots:
    // Runs once before the first test, so QUORVEL_HOME names the temporary folder for the whole
    // run.
    void initTestCase() { qputenv("QUORVEL_HOME", home.path().toUtf8()); }

    // Runs before every test function, so each starts with reopened settings, its own
    // ScriptedServices and no abbreviations file.
    void init()
    {
        ReopenSettingsFile();
        scripted.reset(); // the previous one restores what it replaced before the next is installed
        scripted = std::make_unique<ScriptedServices>();
        // Tests that need abbreviations write strings.qvs themselves; removing it here keeps one
        // test's abbreviations out of the next.
        QFile::remove(dataFolder() + QStringLiteral("strings.qvs"));
    }

    // The expected bytes are pinned only by export_layout.bib; the records cover an abbreviation
    // row with an empty name, a journal in capitals beside the lowercase abbreviation jgr, a
    // non-ASCII letter, the words False and Falsch, the bought flag with its date, field 45 and a
    // record with only key and type, so any change of spacing, line ends or order shows up here.
    void layoutToTheByte()
    {
        auto module = makeModule();
        QVERIFY(WriteStringsFile(dataFolder() + QStringLiteral("strings.qvs"),
                                 {{"jgr", "J. Geophys. Res."}, {"", "a row without a name"}, {"aj", "{Astron. J.}"}}));
        load(*module, {{Field::Kuerzel, "other"}, {Field::Typ, "article"}, {Field::Zeitschrift, "JGR"}});
        load(*module, {{Field::Kuerzel, "miller84"},
                       {Field::Typ, "article"},
                       {Field::Autor, "Anna B. Miller"},
                       {Field::Jahr, "1984"},
                       {Field::Zeitschrift, "jgr"},
                       {Field::Notiz, u"Müller"_qs},
                       {Field::Serie, "False"},
                       {Field::Sprache, "Falsch"},
                       {Field::Erworben, "T"},
                       {Field::Erwerbsdatum, "2019-03-04"},
                       {45, "***"}});
        load(*module, {{Field::Kuerzel, "empty"}, {Field::Typ, "misc"}});
        const QString path = home.filePath(QStringLiteral("layout.bib"));
        // std::nullopt as the selection exports all three records; written tells whether the file
        // was produced.
        QVERIFY(ExportBib(*module, path, QStringLiteral("\\newcommand{\\noopsort}[1]{}"), dataFolder(), std::nullopt)
                    .written);
        QCOMPARE(readAll(path), readAll(QStringLiteral(QUORVEL_TEST_DATA "/bibtex/export_layout.bib")));
    }

    void withoutPreambleAndAbbreviationsTheFileStartsWithARecord()
    {
        auto module = makeModule();
        load(*module, {{Field::Kuerzel, "k"}, {Field::Typ, "book"}});
        // With no preamble, no abbreviations and no fields beyond key and type, the whole output
        // is the header without a comma, the closing brace and a blank line, every line ended by
        // CRLF.
        QCOMPARE(BibExportText(*module, {}, dataFolder(), std::nullopt).text, QStringLiteral("@book{k\r\n}\r\n\r\n"));
    }

    void selectedRecordsInTableOrder()
    {
        auto module = makeModule();
        for (const char* key : {"e", "b", "d", "a", "c"})
            load(*module, {{Field::Kuerzel, key}, {Field::Typ, "misc"}});
        Table& table = module->table;
        // bookmarkAt counts in table order, which runs by key (a, b, c, d, e), so the selection
        // names d, a, b and d again; the export writes each selected record once and in table
        // order: a, b, d.
        const QList<Bookmark> selection{table.bookmarkAt(3), table.bookmarkAt(0), table.bookmarkAt(1),
                                        table.bookmarkAt(3)};
        QCOMPARE(exportedKeys(BibExportText(*module, {}, dataFolder(), selection).text), (QStringList{"a", "b", "d"}));
    }

    void abstractIsWrittenAsPlainText()
    {
        auto module = makeModule();
        load(*module,
             {{Field::Kuerzel, "k"},
              {Field::Typ, "misc"},
              {Field::Abstrakt, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Plain, {\\b bold} and {\\i italic}.}"}});
        const QString text = BibExportText(*module, {}, dataFolder(), std::nullopt).text;
        // Only the start of the value is pinned: the RTF header, the font table and the bold and
        // italic groups must leave just their text.
        QVERIFY2(text.contains(QStringLiteral("ABSTRACT = {Plain, bold and italic.")), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("\\b")));
    }

    // What BibTeX should expand is written bare; everything else stays a text in braces.
    void valuesBibTeXExpandsAreWrittenBare_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("line");
        const auto row = [](const char* name, int field, const QString& value, const char* line) {
            QTest::newRow(name) << field << value << QString::fromUtf8(line);
        };
        // jan is written bare as a month macro, Jan becomes a braced text, and may in Notiz is
        // braced because the month macros are expanded only in the month field.
        row("month macro", Field::Monat, "jan", "MONTH = jan");
        row("month in capitals is a text", Field::Monat, "Jan", "MONTH = {Jan}");
        row("month name outside the month field", Field::Notiz, "may", "NOTE = {may}");
        row("months joined", Field::Monat, "jan # feb", "MONTH = jan # feb");
        row("months and quoted text", Field::Monat, "apr # \"-\" # may", "MONTH = apr # \"-\" # may");
        // A first part that is not a macro is braced and the rest kept: "10~ # jan" becomes "{10~}
        // # jan", and of the two blanks in "31  # aug" one stays inside the braces while the other
        // remains the separator before #.
        row("first part stripped by the import", Field::Monat, "10~ # jan", "MONTH = {10~} # jan");
        row("number first keeps its blanks", Field::Monat, "31  # aug", "MONTH = {31 } # aug");
        // stoc is written bare because strings.qvs defines STOC, so the name matches in another
        // case; the text before # is braced.
        row("text and an abbreviation of another case", Field::Buchtitel, "Proc. Fifteenth Annual ACM # stoc",
            "BOOKTITLE = {Proc. Fifteenth Annual ACM} # stoc");
        row("abbreviation and braced text", Field::Verlag, "dtv # { and Walter de Gruyter}",
            "PUBLISHER = dtv # { and Walter de Gruyter}");
        row("the blank inside the first part stays", Field::Notiz, "Volume  # {II} # \" of three\"",
            "NOTE = {Volume } # {II} # \" of three\"");
        row("the rest as written, for the next import", Field::Serie, "Philologus #{ Supplement}",
            "SERIES = {Philologus} #{ Supplement}");
        row("quoted parts", Field::Titel, "\"On \" # \"{TeX}\"", "TITLE = \"On \" # \"{TeX}\"");
        // In these rows one unfit part turns the whole value into a single braced text: a number
        // after #, a # inside words, the undefined focs, an unclosed quote or an empty part
        // between two # signs.
        row("a number after text is a text", Field::Notiz, "Issue # 5", "NOTE = {Issue # 5}");
        row("a sharp inside a word", Field::Titel, "C# and F# compared", "TITLE = {C# and F# compared}");
        row("unknown macro", Field::Buchtitel, "Proc. # focs", "BOOKTITLE = {Proc. # focs}");
        row("unclosed quote", Field::Notiz, "jan # \"open", "NOTE = {jan # \"open}");
        row("empty part", Field::Notiz, "jan # # feb", "NOTE = {jan # # feb}");
    }

    void valuesBibTeXExpandsAreWrittenBare()
    {
        QFETCH(int, field);
        QFETCH(QString, value);
        QFETCH(QString, line);
        // Every row runs with STOC and dtv defined, so stoc and dtv count as abbreviations while
        // focs does not.
        QVERIFY(WriteStringsFile(dataFolder() + QStringLiteral("strings.qvs"),
                                 {{"STOC", " Symposium on the Theory of Computing"}, {"dtv", "dtv"}}));
        auto module = makeModule();
        load(*module, {{Field::Kuerzel, "k"}, {Field::Typ, "misc"}, {field, value}});
        const QString text = BibExportText(*module, {}, dataFolder(), std::nullopt).text;
        // The record has only key, type and this field, so the line is the entry's last: it
        // follows CRLF and the eight-blank indent and is followed by CRLF and the closing brace,
        // with no trailing comma.
        QVERIFY2(text.contains(QStringLiteral("\r\n        ") + line + QStringLiteral("\r\n}")), qPrintable(text));
    }

    // An abbreviation's value as BibTeX is to read it back: delimiters it has kept stay the delimiters.
    void abbreviationValues_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("line");
        // Plain text goes in quotes; a value wholly enclosed by one brace group keeps those braces
        // as its delimiters, while "{a} and {b}" has two groups and is quoted; a quote outside
        // braces forces braces, a quote inside a brace group can stay within quotes.
        QTest::newRow("plain text in quotes") << "J. Geophys. Res."
                                              << "@string{v = \"J. Geophys. Res.\"}";
        QTest::newRow("kept braces are the delimiters") << "{Cambridge University Press}"
                                                        << "@string{v = {Cambridge University Press}}";
        QTest::newRow("two groups are a text") << "{a} and {b}"
                                               << "@string{v = \"{a} and {b}\"}";
        QTest::newRow("concatenation") << "{Proc. } # acm"
                                       << "@string{v = {Proc. } # acm}";
        QTest::newRow("quote outside braces") << "the \"best\" one"
                                              << "@string{v = {the \"best\" one}}";
        QTest::newRow("quote inside braces") << "Andr{\\\"e}"
                                             << "@string{v = \"Andr{\\\"e}\"}";
    }

    void abbreviationValues()
    {
        QFETCH(QString, value);
        QFETCH(QString, line);
        // acm is defined beside v, so the concatenation row refers to an abbreviation the file
        // names; v carries the row's value.
        QVERIFY(WriteStringsFile(dataFolder() + QStringLiteral("strings.qvs"), {{"acm", "ACM"}, {"v", value}}));
        auto module = makeModule();
        const QString text = BibExportText(*module, {}, dataFolder(), std::nullopt).text;
        // No records are loaded, so the output holds only abbreviations; the line must follow a
        // blank line and end with CRLF.
        QVERIFY2(text.contains(QStringLiteral("\r\n\r\n") + line + QStringLiteral("\r\n")), qPrintable(text));
    }

    // Keys in table order, each with the key it names in Kreuzreferenz after ">"; the keys in the order written.
    void crossReferencedRecordsFollowTheRecordsNamingThem_data()
    {
        QTest::addColumn<QStringList>("records");
        QTest::addColumn<QStringList>("written");
        const auto row = [](const char* name, const QStringList& records, const QStringList& written) {
            QTest::newRow(name) << records << written;
        };
        row("no references", {"a", "b", "c"}, {"a", "b", "c"});
        // A record referenced by others is written after the last record naming it: in "a, b>a, c,
        // d>a, e" a moves behind d, and the chain c>b>a is written in reverse.
        row("parent moves behind its child", {"a", "b>a", "c"}, {"b", "a", "c"});
        row("parent behind its last child", {"a", "b>a", "c", "d>a", "e"}, {"b", "c", "d", "a", "e"});
        row("chain", {"a", "b>a", "c>b"}, {"c", "b", "a"});
        // References match keys without regard to case; a reference to an absent key or to the
        // record itself changes nothing.
        row("key compared without case", {"a", "b>A"}, {"b", "a"});
        row("unknown and own key", {"a>zz", "b>b"}, {"a", "b"});
        // a and b name each other, so neither can follow the other; they are written after c, in
        // their table order.
        row("ring keeps its order at the end", {"a>b", "b>a", "c"}, {"c", "a", "b"});
    }

    void crossReferencedRecordsFollowTheRecordsNamingThem()
    {
        QFETCH(QStringList, records);
        QFETCH(QStringList, written);
        auto module = makeModule();
        for (const QString& record : records) {
            // section(u'>', 0, 0) is the text before the first '>', section(u'>', 1) everything
            // after it; without '>' Kreuzreferenz stays empty.
            const QString key = record.section(u'>', 0, 0);
            load(*module,
                 {{Field::Kuerzel, key}, {Field::Typ, "misc"}, {Field::Kreuzreferenz, record.section(u'>', 1)}});
        }
        QCOMPARE(exportedKeys(BibExportText(*module, {}, dataFolder(), std::nullopt).text), written);
    }

    void crossReferenceOrderOnlyAmongTheSelection()
    {
        auto module = makeModule();
        load(*module, {{Field::Kuerzel, "a"}, {Field::Typ, "book"}});
        load(*module, {{Field::Kuerzel, "b"}, {Field::Typ, "inbook"}, {Field::Kreuzreferenz, "a"}});
        load(*module, {{Field::Kuerzel, "c"}, {Field::Typ, "inbook"}, {Field::Kreuzreferenz, "a"}});
        // c names a too but is not selected, so a only has to follow b: the output is b, a, and c
        // is left out.
        const QList<Bookmark> selection{module->table.bookmarkAt(0), module->table.bookmarkAt(1)};
        QCOMPARE(exportedKeys(BibExportText(*module, {}, dataFolder(), selection).text), (QStringList{"b", "a"}));
    }

    void unbalancedBracesAreWrittenAsTheyStandAndNamed()
    {
        // ok is balanced; bad opens a brace it never closes.
        QVERIFY(WriteStringsFile(dataFolder() + QStringLiteral("strings.qvs"), {{"ok", "{Fine}"}, {"bad", "{Open"}}));
        auto module = makeModule();
        load(*module,
             {{Field::Kuerzel, "a"}, {Field::Typ, "misc"}, {Field::Titel, "Open {brace"}, {Field::Notiz, "{fine}"}});
        load(*module, {{Field::Kuerzel, "b"},
                       {Field::Typ, "misc"},
                       {Field::Titel, "Closed} too {early"},
                       {Field::Monat, "jan"},
                       {45, "}{"}});
        const BibExportResult result = BibExportText(*module, {}, dataFolder(), std::nullopt);
        QVERIFY(result.text.contains(QStringLiteral("TITLE = {Open {brace},\r\n")));
        QVERIFY(result.text.contains(QStringLiteral("TITLE = {Closed} too {early},\r\n")));
        // The value "}{" of field 45 is wrapped in braces exactly as stored, giving "{}{}".
        QVERIFY(result.text.contains(QStringLiteral("STARS = {}{}\r\n")));
        QStringList named;
        for (const UnbalancedValue& value : result.unbalanced)
            named << value.key + u'/' + value.field;
        // Abbreviations come first, named "@string name" with an empty field, then the records, a
        // before b, each field in field order (TITLE before STARS); the balanced {fine} note and
        // the bare month are not named.
        QCOMPARE(named, (QStringList{"@string bad/", "a/TITLE", "b/TITLE", "b/STARS"}));

        // 1000 selects the English texts, which the message is compared against word for word.
        LanguageOffset = 1000;
        // With two names allowed, the first two of the four are listed and the other two counted
        // as "and 2 more".
        QCOMPARE(UnbalancedValuesMessage(result.unbalanced, 2),
                 QStringLiteral("The braces of these values do not balance; they were written as they stand, and "
                                "BibTeX will stumble there:\n@string bad\na TITLE\nand 2 more"));
        // An empty list gives an empty message, so there is nothing to show.
        QVERIFY(UnbalancedValuesMessage({}, 2).isEmpty());
    }

    // Every letter outside ASCII as the command LaTeX reads in any input encoding; UTF-8 only where none exists.
    void lettersAreWrittenAsTexCommands_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("written");
        QTest::addColumn<int>("withoutCommand");
        // A letter inside a word is written without braces (M\"uller); one standing alone in
        // braces keeps them around its command ({\"U}ber).
        QTest::newRow("umlaut as the import reads it") << u"Müller"_qs << "M\\\"uller" << 0;
        QTest::newRow("umlaut alone in braces") << u"{Ü}ber"_qs << "{\\\"U}ber" << 0;
        // A control word such as \ss gets braces even inside a word, Stra{\ss}e, so the following
        // e is not read as part of the command name.
        QTest::newRow("control word in a word") << u"Straße"_qs << "Stra{\\ss}e" << 0;
        QTest::newRow("control word alone in braces") << u"{ß}"_qs << "{\\ss}" << 0;
        QTest::newRow("accents") << u"Éléonore Dvořák"_qs << "{\\'E}l{\\'e}onore Dvo{\\v r}{\\'a}k" << 0;
        QTest::newRow("dotless i") << u"Íñiguez"_qs << "{\\'I}{\\~n}iguez" << 0;
        QTest::newRow("stroke and double acute") << u"Łukasz Erdős"_qs << "{\\L}ukasz Erd{\\H o}s" << 0;
        // Ω and € have no command and stay UTF-8; they are the two counted in withoutCommand,
        // while Ł, ó and ź become commands.
        QTest::newRow("no command") << u"Ωmega € Łódź"_qs << u"Ωmega € {\\L}{\\'o}d{\\'z}"_qs << 2;
        // The no-break space U+00A0 is written as the TeX tie ~.
        QTest::newRow("no-break space") << u"p.\u00A05"_qs << "p.~5" << 0;
    }

    void lettersAreWrittenAsTexCommands()
    {
        QFETCH(QString, stored);
        QFETCH(QString, written);
        QFETCH(int, withoutCommand);
        auto module = makeModule();
        load(*module, {{Field::Kuerzel, "k"}, {Field::Typ, "book"}, {Field::Notiz, stored}});
        // BibLetters::TexCommands asks for the letter conversion this test checks.
        const BibExportResult result =
            BibExportText(*module, {}, dataFolder(), std::nullopt, {}, BibLetters::TexCommands);
        QCOMPARE(result.text, QStringLiteral("@book{k,\r\n        NOTE = {%1}\r\n}\r\n\r\n").arg(written));
        QCOMPARE(result.withoutCommand, withoutCommand);
        // The warning text exists exactly when some character had no command.
        QCOMPARE(WithoutCommandMessage(result.withoutCommand).isEmpty(), withoutCommand == 0);
    }

    // The file is ASCII but for characters without a command, which are UTF-8; the setting keeps the old bytes.
    void fileEncodingFollowsTheSetting()
    {
        auto module = makeModule();
        QVERIFY(WriteStringsFile(dataFolder() + QStringLiteral("strings.qvs"), {{"pub", u"Verlag Schöningh"_qs}}));
        load(*module, {{Field::Kuerzel, "k"},
                       {Field::Typ, "book"},
                       {Field::Autor, u"Jürgen Müller"_qs},
                       {Field::Notiz, u"20 €"_qs}});
        const QString path = home.filePath(QStringLiteral("letters.bib"));
        // With the default settings even the preamble and the abbreviation values get TeX
        // commands; the euro sign, which has none, is written in UTF-8.
        QVERIFY(ExportBib(*module, path, u"\\newcommand{\\Ue}{Ü}"_qs, dataFolder(), std::nullopt).written);
        const QByteArray commands = readAll(path);
        QVERIFY(commands.contains("@preamble{\\newcommand{\\Ue}{\\\"U}}"));
        QVERIFY(commands.contains("@string{pub = {Verlag Sch\\\"oningh}}"));
        QVERIFY(commands.contains("AUTHOR = {J\\\"urgen M\\\"uller}"));
        QVERIFY(commands.contains("NOTE = {20 \xE2\x82\xAC}"));

        // Once BibExportWindows1252 is set, the next export writes the umlauts as single bytes
        // instead of TeX commands, without the settings being reopened.
        QVERIFY(SettingsFile().writeBool(QStringLiteral("Default"), QStringLiteral("BibExportWindows1252"), true));
        QVERIFY(ExportBib(*module, path, {}, dataFolder(), std::nullopt).written);
        QVERIFY(readAll(path).contains("AUTHOR = {J\xFCrgen M\xFCller}"));
        // The key is deleted again so the stored setting does not reach later tests.
        QVERIFY(SettingsFile().deleteKey(QStringLiteral("Default"), QStringLiteral("BibExportWindows1252")));
    }

    void exportThenImportGivesTheRecordsBack()
    {
        auto source = makeModule();
        QVERIFY(WriteStringsFile(dataFolder() + QStringLiteral("strings.qvs"), {{"jgr", "J. Geophys. Res."}}));
        Table& table = source->table;
        // The values cover a name list with Jr. and braces, quotes inside a title, the
        // abbreviation jgr, month macros, non-ASCII letters, a record with only key and type,
        // concatenations and a cross-reference, all of which must come back unchanged.
        const QList<QList<std::pair<int, QString>>> records = {
            {{Field::Kuerzel, "miller84"},
             {Field::Typ, "article"},
             {Field::Autor, "Anna B. Miller, Jr. and {Bar}, F."},
             {Field::Titel, "Notes on {T}ypesetting: \"quoted\""},
             {Field::Zeitschrift, "jgr"},
             {Field::Seiten, "1--10"},
             {Field::Monat, "jan # feb"},
             {Field::Erworben, "T"},
             {Field::Erwerbsdatum, "2019-03-04"},
             {45, "***"}},
            {{Field::Kuerzel, "lonely"}, {Field::Typ, "misc"}},
            {{Field::Kuerzel, "umlaut"},
             {Field::Typ, "book"},
             {Field::Autor, u"Jürgen Müller"_qs},
             {Field::Notiz, u"20 € net"_qs},
             {Field::Abstrakt, "Plain abstract"}},
            {{Field::Kuerzel, "joined"},
             {Field::Typ, "misc"},
             {Field::Monat, "10~ # jan"},
             {Field::Notiz, "Volume  # {II} # \" of three\""},
             {Field::Kreuzreferenz, "lonely"}},
        };
        for (const auto& record : records) {
            // Unlike load, these records go through post, so the before-post rule runs on them.
            table.append();
            for (const auto& [field, value] : record)
                table.setText(field, value);
            QVERIFY(table.post());
        }
        const QString path = home.filePath(QStringLiteral("roundtrip.bib"));
        QVERIFY(ExportBib(*source, path, {}, dataFolder(), std::nullopt).written);

        auto target = makeModule();
        const BibImportResult result = ImportBib(*target, path, dataFolder());
        // Each of the four records is read back as one entry, and no field name of the export,
        // STARS included, is unknown to the import.
        QCOMPARE(result.read.entries, records.size());
        QVERIFY(result.read.ignoredFields.isEmpty());
        QCOMPARE(target->table.recordCount(), table.recordCount());
        // Records are found by key, since the cross-reference moves lonely behind joined in the
        // file.
        for (Bookmark original : table.allInOrder()) {
            const QString key = table.valueAt(original, Field::Kuerzel);
            // locate makes the found record the current one, which text(field) then reads.
            QVERIFY2(target->table.locate(Field::Kuerzel, key), qPrintable(key));
            // The change date is left out: post stamps it on the source records, so it need not
            // agree with the imported one.
            for (int field = 0; field < table.fieldCount(); ++field)
                if (field != Field::Datum)
                    QCOMPARE(target->table.text(field), table.valueAt(original, field));
        }
    }
};

QTEST_MAIN(BibExportTest)
#include "tst_bibexport.moc"
