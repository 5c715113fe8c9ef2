// Imports the BibTeX files that Debian's TeX packages ship: every entry arrives with its key and its known fields,
// and export followed by import gives the same records and the same file again.
#include "bibtex/BibExport.h"
#include "bibtex/BibImport.h"
#include "platform/CodePage.h"
#include "platform/ScriptedDialogs.h"
#include "platform/Settings.h"
#include "store/DataModule.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// Checks BibTeX import and export against real TeX Live files, so it depends on those files being
// installed on the test machine.
class BibRealFilesTest : public QObject {
    Q_OBJECT

    QTemporaryDir home;

    // Builds an empty module the same way for the first import and for the re-import, so both
    // sides share one schema and one list of field names.
    static std::unique_ptr<DataModule> makeModule()
    {
        auto module = std::make_unique<DataModule>();
        DataModule::createSchema(module->table);
        DataModule::definePrimaryIndex(module->table);
        // Fills bibFieldNames, which the checks below search by upper-case field name.
        module->refreshBibFieldNames();
        return module;
    }

    // Per entry of the file, read line by line: its key and the names of the fields it sets.
    static QList<std::pair<QString, QStringList>> entriesOf(const QString& text)
    {
        QList<std::pair<QString, QStringList>> entries;
        // Matches an entry head such as "@Book{knuth:tex,", capturing the type and the key up to
        // the first comma.
        const QRegularExpression header(QStringLiteral("^@(\\w+)\\{([^,]+),"));
        // Matches an indented "name =" line whose value does not begin with "" or {}, so "  title
        // = {}," counts no field while "  author = {A}," yields AUTHOR.
        const QRegularExpression field(QStringLiteral("^\\s+(\\w+)\\s*=\\s*+(?!\"\"|\\{\\})"));
        // Splits on any of the three line endings, so files with CRLF, LF or CR endings give the
        // same entries.
        for (const QString& line : text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
            const auto start = header.match(line);
            if (start.hasMatch()) {
                const QString type = start.captured(1).toLower();
                if (type != u"string" && type != u"preamble" && type != u"comment")
                    entries << std::pair{start.captured(2), QStringList()};
                else
                    entries << std::pair{QString(), QStringList()};
            } else if (const auto match = field.match(line); match.hasMatch() && !entries.isEmpty()) {
                // Field lines that come before the first entry head are ignored; names are
                // upper-cased to match bibFieldNames.
                entries.last().second << match.captured(1).toUpper();
            }
        }
        entries.removeIf([](const auto& entry) { return entry.first.isEmpty(); });
        return entries;
    }

private slots:
    // Points QUORVEL_HOME at the temporary directory for the whole test run.
    void initTestCase() { qputenv("QUORVEL_HOME", home.path().toUtf8()); }

    // Reopens the settings file before each data row.
    void init() { ReopenSettingsFile(); }

    void importsEveryEntryAndExportsStably_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("xampl.bib") << QStringLiteral("/usr/share/texlive/texmf-dist/bibtex/bib/base/xampl.bib");
        QTest::newRow("biblatex-examples.bib")
            << QStringLiteral("/usr/share/texlive/texmf-dist/bibtex/bib/biblatex/biblatex/biblatex-examples.bib");
    }

    void importsEveryEntryAndExportsStably()
    {
        QFETCH(QString, path);
        // The message tells how the file is meant to get onto the machine when it is missing.
        QVERIFY2(QFile::exists(path), "scripts/install-deps.sh installs texlive-base, which ships this file");
        const ScriptedServices scripted;
        const QString dataFolder = home.path() + u'/';
        auto module = makeModule();
        const BibImportResult result = ImportBib(*module, path, dataFolder);
        QVERIFY(result.imported());

        const QList<std::pair<QString, QStringList>> expected = entriesOf(ReadTextFile(path));
        // The import's entry count must equal the entries found by the line scan, with @string,
        // @preamble and @comment entries excluded.
        QCOMPARE(result.read.entries, expected.size());
        QCOMPARE(module->table.recordCount(), expected.size());
        for (const auto& [key, names] : expected) {
            // locate moves the table to the record with this key, so text(field) below reads that
            // record.
            QVERIFY2(module->table.locate(Field::Kuerzel, key), qPrintable(key));
            for (const QString& name : names) {
                const int field = module->bibFieldNames.indexOf(name);
                // Names missing from bibFieldNames (-1) and the name at index 0 are not checked.
                if (field > 0)
                    QVERIFY2(!module->table.text(field).isEmpty(), qPrintable(key + u' ' + name));
            }
        }

        // Passes the preamble read by the import back into the export, so it is written out again.
        const QString exported =
            BibExportText(*module, result.read.preamble.value_or(QString()), dataFolder, std::nullopt).text;
        const QString copy = home.filePath(QStringLiteral("exported.bib"));
        QVERIFY(WriteTextFile(copy, exported));
        auto again = makeModule();
        QCOMPARE(ImportBib(*again, copy, dataFolder).read.entries, expected.size());
        // Every record of the first import must be found again by its key, with every field, index
        // 0 included, holding the same text.
        for (Bookmark record : module->table.allInOrder()) {
            QVERIFY(again->table.locate(Field::Kuerzel, module->table.valueAt(record, Field::Kuerzel)));
            for (int field = 0; field < module->table.fieldCount(); ++field)
                QCOMPARE(again->table.text(field), module->table.valueAt(record, field));
        }
        // Exporting the re-imported data must reproduce the first export exactly, so a second
        // round trip changes nothing.
        QCOMPARE(BibExportText(*again, result.read.preamble.value_or(QString()), dataFolder, std::nullopt).text,
                 exported);
    }
};

QTEST_MAIN(BibRealFilesTest)
#include "tst_bibrealfiles.moc"
