// Tests of the BibTeX import: the grammar on small files, its mends, duplicates, abbreviations, preamble and messages.
#include "bibtex/BibExport.h"
#include "bibtex/BibImport.h"
#include "bibtex/BibImportSummary.h"
#include "bibtex/Strings.h"
#include "platform/ScriptedDialogs.h"
#include "platform/Settings.h"
#include "store/Catalog.h"
#include "store/DataModule.h"
#include "store/OptionalFields.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

// Each test function gets a fresh module with the standard schema, fresh ScriptedServices and no
// strings file or pending abbreviations; cleanup then fails the test if anything was shown through
// the scripted services.
class BibImportTest : public QObject {
    Q_OBJECT

    QTemporaryDir home;
    // Rebuilt by init with only the standard schema, so these tests have no Stars field.
    std::unique_ptr<DataModule> module;
    std::unique_ptr<ScriptedServices> scripted;

    // The folder with a trailing slash, where strings.qvs is written and looked for.
    QString dataFolder() const { return home.path() + u'/'; }

    // Imports a copy of the fixture, so that the temporary file lands in the test's own folder.
    BibImportResult import(const QString& fixture, const Progress& progress = {})
    {
        const QString copy = home.filePath(fixture);
        // QFile::copy does not overwrite an existing file, so a copy left by an earlier test is
        // removed first.
        QFile::remove(copy);
        QFile::copy(QStringLiteral(QUORVEL_TEST_DATA "/bibtex/") + fixture, copy);
        const BibImportResult result = ImportBib(*module, copy, dataFolder(), progress);
        // Passing the result's abbreviations on makes them the current ones, which the strings
        // tests check; tests that call ImportBib directly skip this step.
        KeepImportedStrings(result, dataFolder());
        return result;
    }

    QStringList keys()
    {
        QStringList keys;
        // allInOrder walks the table order, which runs by key, so the expected key lists are
        // sorted.
        for (Bookmark record : module->table.allInOrder())
            keys << module->table.valueAt(record, Field::Kuerzel);
        return keys;
    }

    // A file of the given bytes in the test's own folder.
    QString written(const QString& name, const QByteArray& bytes)
    {
        const QString path = home.filePath(name);
        QFile file(path);
        // A file that cannot be written ends the whole run at once instead of failing later on a
        // missing file.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    QString valueOf(const QString& key, int field)
    {
        for (Bookmark record : module->table.allInOrder())
            if (module->table.valueAt(record, Field::Kuerzel) == key)
                return module->table.valueAt(record, field);
        // A missing record gives a marker naming the key rather than an empty string, so it cannot
        // pass as an expected empty value such as the cleared purchase date.
        return QStringLiteral("<no record %1>").arg(key);
    }

private slots:
    void initTestCase()
    {
        qputenv("QUORVEL_HOME", home.path().toUtf8());
        // The default QLocale is fixed for the whole run, so anything read through it behaves the
        // same on every machine.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }

    void init()
    {
        ReopenSettingsFile();
        scripted.reset(); // the previous one restores what it replaced before the next is installed
        scripted = std::make_unique<ScriptedServices>();
        module = std::make_unique<DataModule>();
        DataModule::createSchema(module->table);
        DataModule::definePrimaryIndex(module->table);
        module->refreshBibFieldNames();
        QFile::remove(dataFolder() + QStringLiteral("strings.qvs"));
        // Clears abbreviations a previous import left waiting for a save, since several tests
        // check that none are pending.
        UnsavedAbbreviations.reset();
    }

    // The import tells what happened in its result; showing it is the window's or the command line's job.
    void cleanup() { QVERIFY2(scripted->messages().isEmpty(), qPrintable(scripted->messages().join(u'|'))); }

    void importedValues_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("expected");
        const auto row = [](const char* name, const char* fixture, const char* key, int field,
                            const QString& expected) {
            QTest::newRow(name) << QString::fromUtf8(fixture) << QString::fromUtf8(key) << field << expected;
        };
        row("example type", "miller84.bib", "miller84", Field::Typ, "article");
        row("example author in braces", "miller84.bib", "miller84", Field::Autor, "Anna B. Miller");
        row("example title in quotes keeps inner braces", "miller84.bib", "miller84", Field::Titel,
            "Notes on {T}ypesetting");
        row("example bare year without comma", "miller84.bib", "miller84", Field::Jahr, "1984");
        // This file lies one folder above the bibtex fixtures and has no byte-order mark, yet its
        // UTF-8 letters arrive intact.
        row("utf-8 without byte-order mark", "../utf8.bib", "Mueller2001", Field::Autor, u"Jürgen Müller"_qs);
        row("braced accent rows", "accents.bib", "braced", Field::Autor,
            u"Müller and Bär and Köhler and Übel and Ärger and Ötzi"_qs);
        row("unbraced accent rows", "accents.bib", "unbraced", Field::Autor,
            u"Grün and Bär and Kröger and Übel and Ärger and Öfen"_qs);
        // Accent commands beyond the umlaut rows still become their letters, while braces that
        // enclosed a single letter stay in the value.
        row("other accents become letters, braces around a letter stay", "accents.bib", "unbraced", Field::Titel,
            u"M{ü}nchen, Stra{ß}e, Caf{é}"_qs);
        row("quote inside braces in a quoted value", "quote_in_braces.bib", "souchier", Field::Autor,
            u"Emmanu{ë}l Souchier"_qs);
        // A lone quote inside a braced value is just a character and does not end it, so the next
        // field is still read.
        row("lone quote in a braced value", "quote_in_braces.bib", "souchier", Field::Titel, "A \"quoted word");
        row("field after a lone quote", "quote_in_braces.bib", "souchier", Field::Jahr, "2003");
        // The value is kept although it is longer than the field's size; nothing is cut.
        row("a value longer than its field is kept whole", "cut_value.bib", "knuth", Field::Jahr,
            "{\\noopsort{1973b}}1973");
        // An abbreviation used as a bare value is stored as its name, not its expansion.
        row("abbreviation name kept bare", "strings.bib", "smith99", Field::Zeitschrift, "jgr");
        row("field after the preamble", "preamble.bib", "after", Field::Notiz, "Read after the preamble");
        row("bare value with #", "concatenation.bib", "months", Field::Monat, "jan # feb");
        // A delimited concatenation is stored as written, with its doubled blank and the quotes
        // around the last part.
        row("delimited value with #", "concatenation.bib", "months", Field::Notiz, "Volume  # {II} # \" of three\"");
        row("dummy field sets the type", "dummy.bib", "typed", Field::Typ, "book");
        row("first column keeps its first letter", "first_column.bib", "margin", Field::Titel, "At the margin");
        row("first column bare value", "first_column.bib", "margin", Field::Jahr, "2001");
        row("several fields: comma in quotes", "one_line.bib", "oneline", Field::Titel, "Commas, kept");
        row("several fields: second", "one_line.bib", "oneline", Field::Jahr, "2000");
        row("several fields: last before the brace", "one_line.bib", "oneline", Field::Volumen, "3");
        row("comma in braces", "one_line.bib", "twice", Field::Notiz, "a, b");
        row("field after a value with a comma", "one_line.bib", "twice", Field::Jahr, "2000");
        row("closing brace after the last field", "stray_text.bib", "third", Field::Titel, "Three");
        // A line break inside a value becomes one blank while the indent of the next line stays,
        // so three blanks can follow; no second blank is added after a line ending in one, and
        // none at the start of a value that begins on the next line.
        row("line break becomes a blank", "line_breaks.bib", "wrapped", Field::Titel, "Notes on typesetting");
        row("leading blanks of the next line remain", "line_breaks.bib", "wrapped", Field::Abstrakt,
            "First line   indented second");
        row("no second blank", "line_breaks.bib", "wrapped", Field::Notiz, "Ends with a blank next");
        row("no blank at the start", "line_breaks.bib", "wrapped", Field::Anmerkung, "Starts on the next line");
        row("ISO date", "dates.bib", "iso", Field::Erwerbsdatum, "2019-03-04");
        // A PURCHASEDATE field in capitals also sets the bought flag to T; the shortformat entry
        // gets its date but not the flag.
        row("bare PURCHASEDATE marks the book bought", "dates.bib", "iso", Field::Erworben, "T");
        // An unreadable date leaves the field empty without ending the entry or the file.
        row("invalid date leaves the field empty", "dates.bib", "invalid", Field::Erwerbsdatum, "");
        row("fields after an invalid date", "dates.bib", "invalid", Field::Titel, "After the invalid date");
        row("entries after an invalid date", "dates.bib", "last", Field::Titel, "Read after the invalid date");
        row("short date format", "dates.bib", "shortformat", Field::Erwerbsdatum, "1995-03-04");
        row("only capitals mark the book bought", "dates.bib", "shortformat", Field::Erworben, "");
        row("value of an ignored field is passed over", "ignored_fields.bib", "c", Field::Titel, "Third");
        // An unclosed quote or brace makes the value run on to the next entry, swallowing the
        // fields between; the entry after it is read normally.
        row("quoted value read up to the next entry", "broken_brace.bib", "two", Field::Titel,
            "Second {broken\",  year = 2001, }");
        row("entry after an unclosed quote", "broken_brace.bib", "three", Field::Titel, "Third");
        row("braced value read up to the next entry", "broken_brace.bib", "four", Field::Titel,
            "{{Fourth},  year = 2004, }");
        row("entry after unclosed braces", "broken_brace.bib", "five", Field::Titel, "Fifth");
        row("item word with a blank before the brace", "item_words.bib", "spaced", Field::Titel, "Spaced");
        // An entry may be delimited by parentheses, and a parenthesis inside a quoted value does
        // not close it.
        row("parentheses around an entry", "item_words.bib", "paren", Field::Titel, "P (x)");
        row("parenthesis in a quoted value", "item_words.bib", "paren", Field::Notiz, "a (b)");
        row("bare value before the closing parenthesis", "item_words.bib", "paren", Field::Jahr, "1999");
        row("entry after a parenthesised comment", "item_words.bib", "after", Field::Titel, "After");
        // The literal is split after \x1a because a hex escape takes every hex digit that follows,
        // and f is one; the Ctrl-Z byte stays inside the value.
        row("Ctrl-Z inside a value", "ctrl_z.bib", "before", Field::Titel,
            u"Be\x1a"
            "fore"_qs);
        row("entry after a Ctrl-Z line", "ctrl_z.bib", "after", Field::Titel, "After");
    }

    void importedValues()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, key);
        QFETCH(int, field);
        QFETCH(QString, expected);
        // Each row imports its file into the fresh module from init and reads one field of one
        // record.
        QVERIFY(import(fixture).imported());
        QCOMPARE(valueOf(key, field), expected);
    }

    // summary: a text the one message at the end holds; empty when there must be no message.
    void recordsPerFile_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QStringList>("expectedKeys");
        QTest::addColumn<QString>("summary");
        QTest::newRow("example") << "miller84.bib" << QStringList{"miller84"} << "";
        QTest::newRow("@comment makes no record") << "comment.bib" << QStringList{"real"} << "";
        QTest::newRow("text between entries makes no record")
            << "stray_text.bib" << QStringList{"first", "second", "third"} << "";
        QTest::newRow("@string and @preamble make no record") << "strings.bib" << QStringList{"smith99"} << "";
        // The dates file makes four records although one date is unreadable; only that date is
        // named in the summary.
        QTest::newRow("an invalid date ends nothing")
            << "dates.bib" << QStringList{"invalid", "iso", "last", "shortformat"} << "PURCHASEDATE of invalid";
        // two and four are the broken entries, each named with the line it starts on.
        QTest::newRow("an unclosed quote or brace ends at the next entry")
            << "broken_brace.bib" << QStringList{"five", "four", "one", "three", "two"}
            << "two (line 4), four (line 11)";
        QTest::newRow("item words trimmed, parentheses as delimiters")
            << "item_words.bib" << QStringList{"after", "paren", "spaced"} << "";
        QTest::newRow("an item may start in the middle of a line of text")
            << "item_in_text.bib" << QStringList{"after", "midline"} << "";
        QTest::newRow("Ctrl-Z is no end of the file") << "ctrl_z.bib" << QStringList{"after", "before"} << "";
    }

    void recordsPerFile()
    {
        QFETCH(QString, fixture);
        QFETCH(QStringList, expectedKeys);
        QFETCH(QString, summary);
        const BibImportResult result = import(fixture);
        QCOMPARE(keys(), expectedKeys);
        QCOMPARE(result.read.entries, expectedKeys.size());
        // After the import the table is back in Browse state, with no record left in editing.
        QCOMPARE(module->table.state(), Table::State::Browse);
        QVERIFY(result.imported());
        QCOMPARE(result.records, expectedKeys.size());
        if (summary.isEmpty())
            QVERIFY2(result.summary.isEmpty(), qPrintable(result.summary));
        else
            QVERIFY2(result.summary.contains(summary), qPrintable(result.summary));
    }

    void secondImportRenamesTheKeys()
    {
        QVERIFY(import(QStringLiteral("miller84.bib")).summary.isEmpty());
        const BibImportResult second = import(QStringLiteral("miller84.bib"));
        // Importing the same file again renames the new record's key to DUPLIKAT followed by
        // digits, which sorts before miller84; the renamed record carries the imported title.
        QCOMPARE(second.renamedKeys.size(), 1);
        const QStringList all = keys();
        QCOMPARE(all.size(), 2);
        QVERIFY2(QRegularExpression(QStringLiteral("^DUPLIKAT\\d+$")).match(all[0]).hasMatch(), qPrintable(all[0]));
        QCOMPARE(all[1], QStringLiteral("miller84"));
        QCOMPARE(valueOf(all[0], Field::Titel), QStringLiteral("Notes on {T}ypesetting"));
        QCOMPARE(second.renamedKeys[0].renamedTo, all[0]);
        // The summary opens with catalog text 1 and lists the renaming as "old -> new".
        QVERIFY(second.summary.startsWith(CatalogText(1)));
        QVERIFY2(second.summary.contains(QStringLiteral("miller84 -> ") + all[0]), qPrintable(second.summary));
    }

    // Generated keys come from the clock, so imports close in time once reused each other's numbers.
    void generatedKeysNeverRepeat()
    {
        QString text;
        for (int i = 0; i < 2000; ++i)
            text += QStringLiteral("@misc{k%1,\n  title = {T},\n}\n").arg(i);
        const QString path = written(QStringLiteral("same.bib"), text.toUtf8());
        // The first import keeps k0 to k1999; the second and third rename all 2000 keys each, so
        // 4000 generated keys must all differ.
        for (int run = 0; run < 3; ++run)
            ImportBib(*module, path, dataFolder());
        const QStringList all = keys();
        QCOMPARE(all.size(), 6000);
        QCOMPARE(QSet<QString>(all.begin(), all.end()).size(), 6000);
    }

    // Lines of every length, with bytes that differ from a line end only in their top bit, before each broken entry.
    void brokenEntriesNameTheirLineFarIntoTheFile()
    {
        QByteArray text;
        QList<int> brokenLines;
        int line = 1;
        for (int entry = 0; entry < 40; ++entry) {
            for (int length = 0; length < 20; ++length) {
                // 0x8A differs from '\n' only in the top bit; each block adds 20 comment lines of
                // 0 to 19 such bytes before a broken entry.
                text += "% " + QByteArray(length, '\x8A') + "\n";
                ++line;
            }
            brokenLines.append(line);
            text += "@misc{b" + QByteArray::number(entry) + ",\n  title = {never closed,\n";
            line += 2;
        }
        text += "@misc{last,\n  title = {T},\n}\n";
        const BibImportResult result = ImportBib(*module, written(QStringLiteral("lines.bib"), text), dataFolder());
        QCOMPARE(result.read.brokenEntries.size(), brokenLines.size());
        for (int n = 0; n < brokenLines.size(); ++n)
            QCOMPARE(result.read.brokenEntries[n].line, brokenLines[n]);
    }

    // A UTF-8 file with one byte that is not UTF-8 stays UTF-8: its letters arrive as written, the byte becomes
    // U+FFFD and the summary names its line; the same umlauts written as TeX make no difference.
    void aStrayByteInUtf8IsNamedNotReadAsWindows1252()
    {
        // The author line is valid UTF-8; the title line has one byte that is not, beside a TeX
        // umlaut and UTF-8 for ß, and the literal is split before e so the hex escape ends there.
        const QByteArray text = "@book{mueller,\n  author = {M\xC3\xBCller, J\xC3\xBCrgen},\n"
                                "  title = {Caf\xE9 f{\\\"u}r Stra\xC3\x9F"
                                "e},\n}\n";
        const BibImportResult result = ImportBib(*module, written(QStringLiteral("stray.bib"), text), dataFolder());
        QCOMPARE(valueOf(QStringLiteral("mueller"), Field::Autor), u"Müller, Jürgen"_qs);
        // Only the stray byte changes: it becomes U+FFFD, f{\"u} still becomes f{ü} and the rest
        // of the line stays UTF-8.
        QCOMPARE(valueOf(QStringLiteral("mueller"), Field::Titel), u"Caf\uFFFD f{ü}r Straße"_qs);
        QVERIFY2(result.summary.contains(u"Line 3: bytes that are not UTF-8 were read as \uFFFD."_qs),
                 qPrintable(result.summary));
    }

    void summaryIsOneMessageNamingEverythingThatChanged()
    {
        const BibImportResult result = import(QStringLiteral("summary.bib"));
        // The four entries give one summary that names the rename, the broken entry with its line,
        // the count of the ignored doi field and the unreadable purchasedate under the key it was
        // renamed to; the last record is still read.
        QCOMPARE(result.read.entries, 4);
        const QString summary = result.summary;
        QCOMPARE(result.read.renamedKeys.size(), 1);
        const QString renamed = result.read.renamedKeys[0].renamedTo;
        for (const QString& part :
             {CatalogText(1), QStringLiteral("dup -> ") + renamed, QStringLiteral("broken (line 9)"),
              QStringLiteral("doi (1)"), QStringLiteral("purchasedate of ") + renamed})
            QVERIFY2(summary.contains(part), qPrintable(part + u'\n' + summary));
        QCOMPARE(valueOf(QStringLiteral("last"), Field::Titel), QStringLiteral("Last"));
    }

    void longListsAreCountedNotNamed()
    {
        BibReadResult read;
        // SummaryNamesPerList + 5 broken entries: the names stop after k(SummaryNamesPerList - 1)
        // and the remaining five are counted.
        for (int i = 0; i < SummaryNamesPerList + 5; ++i)
            read.brokenEntries.append(BrokenEntry{QStringLiteral("k%1").arg(i), i + 1});
        const QString summary = ImportSummary(read);
        QVERIFY(summary.contains(QStringLiteral("k%1 (line").arg(SummaryNamesPerList - 1)));
        QVERIFY(!summary.contains(QStringLiteral("k%1 (line").arg(SummaryNamesPerList)));
        QVERIFY2(summary.contains(QStringLiteral(" and 5 more")), qPrintable(summary));
    }

    // Every paragraph of the summary is in the language of the interface, French and Spanish too.
    void summarySpeaksTheLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("parts");
        // Language offsets step by 1000: 0 German, 1000 English, 2000 French, 3000 Spanish; each
        // list holds one phrase per kind of summary paragraph.
        QTest::newRow("German") << 0 << QStringList{"k0 (Zeile 1)", "und 5 weitere", "Umbenannte",
                                                    "Diese Felder", "Datumsangaben", "Zeile 7: Bytes"};
        QTest::newRow("English") << 1000 << QStringList{"k0 (line 1)",  "and 5 more",  "Keys renamed",
                                                        "These fields", "These dates", "Line 7: bytes"};
        QTest::newRow("French") << 2000 << QStringList{"k0 (ligne 1)", "et 5 autres", "Cl\u00e9s renomm\u00e9es",
                                                       "Ces champs",   "Ces dates",   "Ligne 7 : des octets"};
        QTest::newRow("Spanish") << 3000 << QStringList{"k0 (l\u00ednea 1)", "y 5 m\u00e1s", "Claves renombradas",
                                                        "Estos campos",      "Estas fechas", "L\u00ednea 7: los bytes"};
    }
    void summarySpeaksTheLanguage()
    {
        QFETCH(int, language);
        QFETCH(QStringList, parts);
        BibReadResult read;
        for (int i = 0; i < SummaryNamesPerList + 5; ++i)
            read.brokenEntries.append(BrokenEntry{QStringLiteral("k%1").arg(i), i + 1});
        // One item of every kind, so every paragraph of the summary is written.
        read.renamedKeys.append(RenamedKey{QStringLiteral("dup"), QStringLiteral("dup_1")});
        read.ignoredFields.insert(QStringLiteral("doi"), 1);
        read.unreadDates.append(UnreadDate{QStringLiteral("purchasedate"), QStringLiteral("dup")});
        read.strayByteLines.append(7);
        LanguageOffset = language;
        const QString summary = ImportSummary(read);
        // The offset is put back to English before any check, so a failing check cannot leave
        // another language to later tests.
        LanguageOffset = 1000;
        for (const QString& part : parts)
            QVERIFY2(summary.contains(part), qPrintable(part + u'\n' + summary));
    }

    void stringsMergeIntoTheAbbreviationsFile()
    {
        const QString path = dataFolder() + QStringLiteral("strings.qvs");
        QVERIFY(WriteStringsFile(path, {{QStringLiteral("old"), QStringLiteral("Kept")},
                                        {QStringLiteral("jgr"), QStringLiteral("Replaced")}}));
        import(QStringLiteral("miller84.bib"));
        QVERIFY(!UnsavedAbbreviations); // a file without @string leaves the abbreviations alone
        // jgr keeps its place but takes the file's value, aj is appended after the existing names,
        // and old stays.
        const BibImportResult result = import(QStringLiteral("strings.bib"));
        const QList<Abbreviation> expected{{QStringLiteral("old"), QStringLiteral("Kept")},
                                           {QStringLiteral("jgr"), QStringLiteral("J. Geophys. Res.")},
                                           {QStringLiteral("aj"), QStringLiteral("{Astron. J.}")}};
        QCOMPARE(CurrentAbbreviations(dataFolder()), expected);
        QCOMPARE(ReadStringsFile(path).size(), 2); // the file waits for the database's save
        QVERIFY(!result.read.preamble);
    }

    void stringValuesLoseOnlyTheirDelimitingQuotes()
    {
        import(QStringLiteral("string_values.bib"));
        // Only the delimiting quotes go: delimiting braces stay, and the joined value keeps the
        // quotes between its parts, losing only the outer ones.
        const QList<Abbreviation> expected{{QStringLiteral("andre"), u"{Andr{ë}}"_qs},
                                           {QStringLiteral("quoted"), u"Caf{é} {ë}"_qs},
                                           {QStringLiteral("joined"), QStringLiteral("a\" # \"b")}};
        QCOMPARE(CurrentAbbreviations(dataFolder()), expected);
    }

    void preambleComesBack()
    {
        const BibImportResult result = import(QStringLiteral("preamble.bib"));
        QVERIFY(result.read.preamble);
        // The preamble keeps its delimiting quotes, so it can be written back as a BibTeX value.
        QCOMPARE(*result.read.preamble, QStringLiteral("\"\\newcommand{\\noopsort}[1]{}\""));
    }

    // Every @preamble is kept, in order, as one BibTeX concatenation; the export writes it and reads back the same.
    void everyPreambleIsKept()
    {
        const QString path = written(QStringLiteral("preambles.bib"),
                                     "@preamble{\"\\input tugboat.def\"}\n@preamble{ }\n@misc{k, note = {x}}\n"
                                     "@PREAMBLE(\"\\def\\a{}\")\n@preamble{ {\\def\\b{}} # tb }\n");
        const BibImportResult result = ImportBib(*module, path, dataFolder());
        // The empty @preamble{ } adds nothing, the parenthesised and capitalised form is read, and
        // the parts are joined with " # " in file order; the record between them does not break
        // the chain.
        const QString all = QStringLiteral("\"\\input tugboat.def\" # \"\\def\\a{}\" # {\\def\\b{}} # tb");
        QVERIFY(result.read.preamble);
        QCOMPARE(*result.read.preamble, all);

        // The joined preamble is exported with the records and read back unchanged.
        const QString exported = BibExportText(*module, *result.read.preamble, dataFolder(), std::nullopt).text;
        const BibImportResult back =
            ImportBib(*module, written(QStringLiteral("back.bib"), exported.toUtf8()), dataFolder());
        QVERIFY(back.read.preamble);
        QCOMPARE(*back.read.preamble, all);
    }

    // Every command of the export's letter table is read back as its letter, with or without braces around it or its
    // argument; braces stay where they were, and an export and a second import give the same letters and text.
    void texCommandsBecomeTheirLetters_data()
    {
        QTest::addColumn<QByteArray>("spelled");
        QTest::addColumn<QString>("letters");
        // In the last four spellings the command cannot take a letter of the table: \v{} and \c
        // have none, \sse is another control word and \'x has no entry; after braces are removed
        // \v{} compares as \v.
        const QList<std::pair<const char*, QString>> rows{
            {"{\\'e}", u"é"_qs},
            {"\\'{e}", u"é"_qs},
            {"\\'e", u"é"_qs},
            {"\\`{A}", u"À"_qs},
            {"\\^o", u"ô"_qs},
            {"\\~n", u"ñ"_qs},
            {"\\=a", u"ā"_qs},
            {"\\.z", u"ż"_qs},
            {"\\v{c}", u"č"_qs},
            {"\\v c", u"č"_qs},
            {"{\\v C}", u"Č"_qs},
            {"\\c{c}", u"ç"_qs},
            {"{\\c s}", u"ş"_qs},
            {"\\u{g}", u"ğ"_qs},
            {"{\\H o}", u"ő"_qs},
            {"\\r{u}", u"ů"_qs},
            {"{\\aa}", u"å"_qs},
            {"\\AA{}", u"Å"_qs},
            {"{\\o}", u"ø"_qs},
            {"\\O{}", u"Ø"_qs},
            {"{\\l}", u"ł"_qs},
            {"\\L{}", u"Ł"_qs},
            {"{\\ss}", u"ß"_qs},
            {"\\ss{}", u"ß"_qs},
            {"{\\ae}", u"æ"_qs},
            {"{\\OE}", u"Œ"_qs},
            {"\\'{\\i}", u"í"_qs},
            {"{\\\"\\i}", u"ï"_qs},
            {"\\\"{e}", u"ë"_qs},
            {"{\\\"U}", u"Ü"_qs},
            {"\\\"u", u"ü"_qs},
            // Not a command of the table: kept as written.
            {"\\sse", u"\\sse"_qs},
            {"\\'x", u"\\'x"_qs},
            {"\\v{}", u"\\v"_qs},
            {"\\c", u"\\c"_qs},
        };
        // newRow takes the spelling itself as the row name.
        for (const auto& [spelled, letters] : rows)
            QTest::newRow(spelled) << QByteArray(spelled) << letters;
    }
    void texCommandsBecomeTheirLetters()
    {
        QFETCH(QByteArray, spelled);
        QFETCH(QString, letters);
        // Braces are removed before comparing, so a row passes whether the import keeps {é} or é;
        // {\'e} and \'{e} both compare as xé-y.
        const auto withoutBraces = [](QString value) { return value.remove(u'{').remove(u'}'); };
        // The command sits between x and -y, so the letters around it must come through untouched.
        ImportBib(*module, written(QStringLiteral("in.bib"), "@misc{k, title = {x" + spelled + "-y}}\n"), dataFolder());
        QCOMPARE(withoutBraces(valueOf(QStringLiteral("k"), Field::Titel)),
                 QStringLiteral("x") + withoutBraces(letters) + QStringLiteral("-y"));

        const QString exported = BibExportText(*module, {}, dataFolder(), std::nullopt).text;
        // init is called directly, so the second import starts from an empty table and no strings
        // file.
        init();
        ImportBib(*module, written(QStringLiteral("back.bib"), exported.toUtf8()), dataFolder());
        QCOMPARE(withoutBraces(valueOf(QStringLiteral("k"), Field::Titel)),
                 QStringLiteral("x") + withoutBraces(letters) + QStringLiteral("-y"));
        // The second export equals the first, so export and import agree on the same text.
        QCOMPARE(BibExportText(*module, {}, dataFolder(), std::nullopt).text, exported);
    }

    void emptyFileReturnsMessage75()
    {
        // An empty file gives the Empty status with catalog text 75 as its message, adds no record
        // and leaves no empty.tmp beside the copy.
        const BibImportResult result = import(QStringLiteral("empty.bib"));
        QCOMPARE(result.status, ImportResult::Status::Empty);
        QCOMPARE(result.message, CatalogText(75));
        QCOMPARE(module->table.recordCount(), 0);
        QVERIFY(!QFile::exists(home.filePath(QStringLiteral("empty.tmp"))));
    }

    void ignoredFieldNamesAreCountedAndNamed()
    {
        const BibImportResult result = import(QStringLiteral("ignored_fields.bib"));
        // Ignored names are counted per name and listed in name order with their counts.
        QCOMPARE(result.read.ignoredFields, (QMap<QString, int>{{"doi", 3}, {"eprint", 1}}));
        QVERIFY2(result.summary.contains(QStringLiteral("doi (3), eprint (1)")), qPrintable(result.summary));
        QCOMPARE(keys(), (QStringList{"a", "b", "c"}));
    }

    void filesBesideTheImportAreLeftAlone()
    {
        // A user's file with the .tmp name beside the import must keep its content, and the
        // imported .bib must stay too.
        QFile file(written(QStringLiteral("miller84.tmp"), "the user's own notes"));
        import(QStringLiteral("miller84.bib"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("the user's own notes"));
        QVERIFY(QFile::exists(home.filePath(QStringLiteral("miller84.bib"))));
    }

    void progressStaysWithinItsMaximumAndIsSparse()
    {
        QString text;
        // An @ inside a braced value must not start a new entry, so exactly 1000 entries are read.
        for (int i = 0; i < 1000; ++i)
            text += QStringLiteral("@misc{k%1,\n  note = {mail@example.org},\n}\n").arg(i);
        const QString path = written(QStringLiteral("many.bib"), text.toUtf8());
        QList<std::pair<int, int>> calls;
        QStringList statuses;
        const Progress progress{[&](const QString& text) { statuses << text; },
                                [&](int position, int maximum) {
                                    calls << std::pair{position, maximum};
                                }};
        QCOMPARE(ImportBib(*module, path, dataFolder(), progress).read.entries, 1000);
        // The status text is set once, to catalog text 3, not per entry.
        QCOMPARE(statuses, QStringList{CatalogText(3)});
        // 1000 entries give at most 102 position calls, none beyond its maximum, and the last sets
        // the position back to 0.
        QVERIFY(calls.size() <= 102);
        for (const auto& [position, maximum] : calls)
            QVERIFY(position <= maximum);
        QCOMPARE(calls.last().first, 0);
        QCOMPARE(module->table.recordCount(), 1000);
    }

    // A value longer than the reader takes refuses the whole file: the records read before it are taken out, the
    // records there before stay, nothing of the file's abbreviations or preamble is kept, and the user reads where.
    // A value of just the limit is taken.
    void aValueOverTheLimitRefusesTheFile_data()
    {
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<bool>("refused");
        // The fifth argument of ImportBib sets the limit to 64 bytes: 64 v's are taken, while 65
        // refuse the file whether the value is braced, bare, in an unknown field, in an @string or
        // in a @preamble.
        const QByteArray atLimit(64, 'v');
        const QByteArray overLimit(65, 'v');
        QTest::newRow("field at the limit") << "@book{big, title = {" + atLimit + "}}\n" << false;
        QTest::newRow("field over the limit") << "@book{big, title = {" + overLimit + "}}\n" << true;
        QTest::newRow("bare field over the limit") << "@book{big, year = " + overLimit + "}\n" << true;
        QTest::newRow("ignored field over the limit") << "@book{big, unknownfield = {" + overLimit + "}}\n" << true;
        QTest::newRow("@string over the limit") << "@string{big = {" + overLimit + "}}\n" << true;
        QTest::newRow("preamble over the limit") << "@preamble{{" + overLimit + "}}\n" << true;
    }
    void aValueOverTheLimitRefusesTheFile()
    {
        QFETCH(QByteArray, item);
        QFETCH(bool, refused);
        // A record from before the import, which must survive a refusal.
        module->table.append();
        module->table.setText(Field::Kuerzel, QStringLiteral("before"));
        QVERIFY(module->table.post());
        const QString path = written(QStringLiteral("limit.bib"), "@string{jr = {Junior}}\n@preamble{{small}}\n"
                                                                  "@book{first, title = {First}}\n\n"
                                                                      + item + "@book{last, title = {Last}}\n");

        const BibImportResult result = ImportBib(*module, path, dataFolder(), {}, 64);
        QCOMPARE(result.imported(), !refused);
        if (!refused) {
            QCOMPARE(keys(), (QStringList{"before", "big", "first", "last"}));
            return;
        }
        QCOMPARE(keys(), QStringList{"before"});
        // The @string and @preamble read before the long value are dropped, so KeepImportedStrings
        // has nothing to keep and no abbreviations wait for a save.
        QVERIFY(!result.read.preamble && !result.read.abbreviations);
        QVERIFY(KeepImportedStrings(result, dataFolder()));
        QVERIFY(!UnsavedAbbreviations);
        QCOMPARE(result.status, ImportResult::Status::Refused);
        QCOMPARE(result.line, 5);
        QCOMPARE(result.records, 0);
        // The message names the file, then the line and the limit.
        QVERIFY2(result.message.startsWith(path + QStringLiteral(": ")), qPrintable(result.message));
        QVERIFY2(result.message.contains(QStringLiteral("(line 5): a value longer than 64 bytes")),
                 qPrintable(result.message));
    }

    // A cancel takes the file back as a refusal does: the records there before stay, none of the file's, and nothing
    // of its abbreviations or preamble is kept. The check is asked between entries, not once per field.
    void aCancelledImportTakesNothingIn_data()
    {
        QTest::addColumn<int>("entriesBeforeCancel");
        QTest::newRow("before the first item") << 0;
        QTest::newRow("after the abbreviation and the preamble") << 2;
        QTest::newRow("in the middle of the entries") << 4;
        QTest::newRow("before the last entry") << 5;
    }
    void aCancelledImportTakesNothingIn()
    {
        QFETCH(int, entriesBeforeCancel);
        module->table.append();
        module->table.setText(Field::Kuerzel, QStringLiteral("before"));
        QVERIFY(module->table.post());
        // Six items: the abbreviation, the preamble and four entries, entry a spread over three
        // lines and two fields.
        const QString path = written(QStringLiteral("cancel.bib"), "@string{jr = {Junior}}\n@preamble{{small}}\n"
                                                                   "@book{a,\n title = {A},\n year = 2000}\n"
                                                                   "@book{b, title = {B}}\n@book{c, title = {C}}\n"
                                                                   "@book{d, title = {D}}\n");
        int asked = 0;
        Progress progress;
        // The check counts its calls and reports a cancel on call entriesBeforeCancel + 1, so 0
        // cancels before the first item.
        progress.cancelled = [&] { return ++asked > entriesBeforeCancel; };

        const BibImportResult result = ImportBib(*module, path, dataFolder(), progress);
        QCOMPARE(result.status, ImportResult::Status::Cancelled);
        // The import stops at the first cancel, asking exactly once more than the items it let
        // through.
        QCOMPARE(asked, entriesBeforeCancel + 1);
        QCOMPARE(result.records, 0);
        QVERIFY(result.message.isEmpty() && result.summary.isEmpty());
        QCOMPARE(keys(), QStringList{"before"});
        QCOMPARE(module->table.state(), Table::State::Browse);
        QVERIFY(!result.read.preamble && !result.read.abbreviations);
        QVERIFY(KeepImportedStrings(result, dataFolder()));
        QVERIFY(!UnsavedAbbreviations);

        // Starting the counter at -100 keeps the check from cancelling; six calls for six items
        // show it is asked once per item, even for a's two fields.
        asked = -100;
        QVERIFY(ImportBib(*module, path, dataFolder(), progress).imported());
        QCOMPARE(asked, -100 + 6); // per item, not per field
        QCOMPARE(keys(), (QStringList{"a", "b", "before", "c", "d"}));
    }

    void unknownFieldsBecomeOptionalFields_data()
    {
        QTest::addColumn<int>("optionalFields"); // the table's before the import
        QTest::addColumn<bool>("kept");
        QTest::newRow("room for both") << 0 << true;
        // MaxOptionalFields - 2 leaves room for exactly the two new names doi and eprint;
        // MaxOptionalFields - 1 leaves one, so the file is refused.
        QTest::newRow("room for both, just") << MaxOptionalFields - 2 << true;
        QTest::newRow("room for one of two") << MaxOptionalFields - 1 << false;
    }

    // Every value of the file lands in a field, or nothing is imported when the table cannot take the new fields;
    // a name that cannot be a field's stays ignored.
    void unknownFieldsBecomeOptionalFields()
    {
        QFETCH(int, optionalFields);
        QFETCH(bool, kept);
        OptionalFieldPlan plan;
        // adding returns the extended plan, which is assigned back; RestructureOptionalFields then
        // gives the table the planned fields before the record before is added.
        for (int k = 0; k < optionalFields; ++k)
            plan = plan.adding(QStringLiteral("f%1").arg(k));
        RestructureOptionalFields(*module, plan);
        module->table.append();
        module->table.setText(Field::Kuerzel, QStringLiteral("before"));
        module->table.post();
        // DOI and Eprint appear in capitals and doi again in the second entry; they become the
        // fields doi and eprint once each, while field.with.dots is counted as ignored.
        const QString file =
            written(QStringLiteral("unknown.bib"), "@article{a, title={T}, DOI={10.1/x}, Eprint={2101.00001}}\n"
                                                   "@misc{b, doi={10.1/y}, field.with.dots={v}, title={U}}\n");
        const BibImportResult result = ImportBibKeepingUnknownFields(*module, file, dataFolder(), nullptr);
        QCOMPARE(result.imported(), kept);
        if (!kept) {
            // Only the digits are checked: two names needed, one place free.
            QVERIFY2(result.message.contains(u"2") && result.message.contains(u"1"), qPrintable(result.message));
            QCOMPARE(keys(), QStringList{"before"});
            QCOMPARE(OptionalFieldNames(module->table).size(), optionalFields);
            return;
        }
        // The new fields come after the existing optional ones, in the order the file first names
        // them.
        QCOMPARE(OptionalFieldNames(module->table).mid(optionalFields), (QStringList{"doi", "eprint"}));
        QCOMPARE(keys(), (QStringList{"a", "b", "before"}));
        QCOMPARE(valueOf("a", module->table.fieldIndex("doi")), QStringLiteral("10.1/x"));
        QCOMPARE(valueOf("a", module->table.fieldIndex("eprint")), QStringLiteral("2101.00001"));
        QCOMPARE(valueOf("b", module->table.fieldIndex("doi")), QStringLiteral("10.1/y"));
        QCOMPARE(result.read.ignoredFields, (QMap<QString, int>{{"field.with.dots", 1}}));
    }
};

QTEST_MAIN(BibImportTest)
#include "tst_bibimport.moc"
