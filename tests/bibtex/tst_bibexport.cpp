// Tests of the BibTeX export: the byte layout, the selection, the abstract as plain text and the round trip through the import.
#include "bibtex/BibExport.h"
#include "bibtex/BibImport.h"
#include "bibtex/Strings.h"
#include "platform/ScriptedDialogs.h"
#include "platform/Settings.h"
#include "store/Unit3.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

class BibExportTest : public QObject {
    Q_OBJECT

    QTemporaryDir home;
    std::unique_ptr<ScriptedServices> scripted;

    QString dataFolder() const { return home.path() + u'/'; }

    // A module whose table has the standard fields plus the optional field Stars.
    static std::unique_ptr<TDataModule1> makeModule()
    {
        auto module = std::make_unique<TDataModule1>();
        TDataModule1::CreateMainSchema(module->Main);
        QList<FieldDef> fields = module->Main.fields();
        fields << FieldDef{QStringLiteral("Stars"), FieldType::Text, 5};
        module->Main.setFields(fields);
        TDataModule1::DefinePrimaryIndex(module->Main);
        module->init_alle_felder();
        return module;
    }

    // Adds a record as loading a database does, without the before-post rule that stamps the change date.
    static void load(TDataModule1& module, const QList<std::pair<int, QString>>& values)
    {
        QList<QString> record(module.Main.fieldCount());
        for (const auto& [field, value] : values)
            record[field] = value;
        module.Main.loadRecord(std::move(record));
    }

    static QByteArray readAll(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static QStringList exportedKeys(const QString& text)
    {
        QStringList keys;
        const QRegularExpression header(QStringLiteral("^@\\w+\\{([^,\\r]*)"), QRegularExpression::MultilineOption);
        for (const auto& match : header.globalMatch(text))
            keys << match.captured(1);
        return keys;
    }

private slots:
    void initTestCase() { qputenv("QUORVEL_HOME", home.path().toUtf8()); }

    void init()
    {
        ReopenSettingsFile();
        scripted.reset(); // the previous one restores what it replaced before the next is installed
        scripted = std::make_unique<ScriptedServices>();
        QFile::remove(dataFolder() + QStringLiteral("strings.qvs"));
    }

    void layoutToTheByte()
    {
        auto module = makeModule();
        QVERIFY(WriteStringsFile(dataFolder() + QStringLiteral("strings.qvs"),
                                 {{"jgr", "J. Geophys. Res."}, {"", "a row without a name"}, {"aj", "{Astron. J.}"}}));
        load(*module, {{Field::Kuerzel, "other"}, {Field::Typ, "article"}, {Field::Zeitschrift, "JGR"}});
        load(*module, {{Field::Kuerzel, "miller84"}, {Field::Typ, "article"}, {Field::Autor, "Anna B. Miller"},
                       {Field::Jahr, "1984"}, {Field::Zeitschrift, "jgr"}, {Field::Notiz, u"Müller"_qs},
                       {Field::Serie, "False"}, {Field::Sprache, "Falsch"}, {Field::Erworben, "T"},
                       {Field::Erwerbsdatum, "2019-03-04"}, {45, "***"}});
        load(*module, {{Field::Kuerzel, "empty"}, {Field::Typ, "misc"}});
        const QString path = home.filePath(QStringLiteral("layout.bib"));
        QVERIFY(ExportBib(*module, path, QStringLiteral("\\newcommand{\\noopsort}[1]{}"), dataFolder(), std::nullopt));
        QCOMPARE(readAll(path), readAll(QStringLiteral(QUORVEL_TEST_DATA "/bibtex/export_layout.bib")));
    }

    void withoutPreambleAndAbbreviationsTheFileStartsWithARecord()
    {
        auto module = makeModule();
        load(*module, {{Field::Kuerzel, "k"}, {Field::Typ, "book"}});
        QCOMPARE(BibExportText(*module, {}, dataFolder(), std::nullopt), QStringLiteral("@book{k\r\n}\r\n\r\n"));
    }

    void selectedRecordsInTableOrder()
    {
        auto module = makeModule();
        for (const char* key : {"e", "b", "d", "a", "c"})
            load(*module, {{Field::Kuerzel, key}, {Field::Typ, "misc"}});
        Table& table = module->Main;
        const QList<Bookmark> selection{table.bookmarkAt(3), table.bookmarkAt(0), table.bookmarkAt(1), table.bookmarkAt(3)};
        QCOMPARE(exportedKeys(BibExportText(*module, {}, dataFolder(), selection)), (QStringList{"a", "b", "d"}));
    }

    void abstractIsWrittenAsPlainText()
    {
        auto module = makeModule();
        load(*module, {{Field::Kuerzel, "k"}, {Field::Typ, "misc"},
                       {Field::Abstrakt, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Plain, {\\b bold} and {\\i italic}.}"}});
        const QString text = BibExportText(*module, {}, dataFolder(), std::nullopt);
        QVERIFY2(text.contains(QStringLiteral("ABSTRACT = {Plain, bold and italic.")), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("\\b")));
    }

    void exportThenImportGivesTheRecordsBack()
    {
        auto source = makeModule();
        QVERIFY(WriteStringsFile(dataFolder() + QStringLiteral("strings.qvs"), {{"jgr", "J. Geophys. Res."}}));
        Table& table = source->Main;
        const QList<QList<std::pair<int, QString>>> records = {
            {{Field::Kuerzel, "miller84"}, {Field::Typ, "article"}, {Field::Autor, "Anna B. Miller, Jr. and {Bar}, F."},
             {Field::Titel, "Notes on {T}ypesetting: \"quoted\""}, {Field::Zeitschrift, "jgr"}, {Field::Seiten, "1--10"},
             {Field::Monat, "jan # feb"}, {Field::Erworben, "T"}, {Field::Erwerbsdatum, "2019-03-04"}, {45, "***"}},
            {{Field::Kuerzel, "lonely"}, {Field::Typ, "misc"}},
            {{Field::Kuerzel, "umlaut"}, {Field::Typ, "book"}, {Field::Autor, u"Jürgen Müller"_qs},
             {Field::Notiz, u"20 € net"_qs}, {Field::Abstrakt, "Plain abstract"}},
        };
        for (const auto& record : records) {
            table.append();
            for (const auto& [field, value] : record)
                table.setText(field, value);
            QVERIFY(table.post());
        }
        const QString path = home.filePath(QStringLiteral("roundtrip.bib"));
        QVERIFY(ExportBib(*source, path, {}, dataFolder(), std::nullopt));

        auto target = makeModule();
        const BibImportResult result = ImportBib(*target, path, dataFolder());
        QCOMPARE(result.read.entries, records.size());
        QVERIFY(result.read.ignoredFields.isEmpty());
        QCOMPARE(target->Main.recordCount(), table.recordCount());
        for (Bookmark original : table.allInOrder()) {
            const QString key = table.valueAt(original, Field::Kuerzel);
            QVERIFY2(target->Main.locate(Field::Kuerzel, key), qPrintable(key));
            for (int field = 0; field < table.fieldCount(); ++field)
                if (field != Field::Datum)
                    QCOMPARE(target->Main.text(field), table.valueAt(original, field));
        }
    }
};

QTEST_MAIN(BibExportTest)
#include "tst_bibexport.moc"
