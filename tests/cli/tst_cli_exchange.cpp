// Tests of quorvel-cli's RIS and CSL JSON commands, with the real readers and writers of those formats: pandoc reads
// the CSL JSON export of TeX's xampl.bib, bibutils the RIS export, and the RIS import reads what bibutils writes.
#include "ProgramRun.h"
#include "biblio/TexText.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {
struct Entry {
    QStringList surnames; // compared without accents, case, punctuation or TeX markup
    QString title;
    QString year;
};
using Entries = QMap<QString, Entry>; // key -> entry

// Letters and digits only, lower case, TeX rendered first: what two programs' spellings of one text share. bibutils
// writes a backslash as "{\backslash}".
QString comparable(const QString& text)
{
    QString letters;
    const QString rendered = TexToText(QString(text).replace(QStringLiteral("{\\backslash}"), QStringLiteral("\\")));
    for (const QChar c : rendered.normalized(QString::NormalizationForm_KD))
        if (c.isLetterOrNumber())
            letters += c.toLower();
    return letters;
}

// "First von Last" or "Last, First": the last name of each person of a BibTeX author list.
QStringList surnames(const QString& authors)
{
    QStringList names;
    static const QRegularExpression and_(QStringLiteral("\\s+and\\s+"));
    for (const QString& person : authors.split(and_, Qt::SkipEmptyParts))
        names << comparable(person.contains(u',') ? person.section(u',', 0, 0) : person.section(u' ', -1));
    return names;
}

// xampl.bib sorts some years with \noopsort{...} in front of the printed one.
QString printedYear(const QString& year)
{
    return QString(year).remove(QRegularExpression(QStringLiteral("\\\\noopsort\\{[^}]*\\}")));
}
} // namespace

class CliExchangeTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder;
    QString xampl;

    ProgramRun cli(const QStringList& args) { return RunProgram(QStringLiteral(QUORVEL_CLI), args, folder.path()); }
    QString path(const QString& name) const { return folder.filePath(name); }
    static QByteArray contents(const QString& file)
    {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    // A shell pipeline run in the test's folder; its standard output.
    QByteArray shell(const QString& command)
    {
        QProcess process;
        process.setWorkingDirectory(folder.path());
        process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
        process.waitForFinished(120000);
        return process.readAllStandardOutput();
    }
    static bool installed(const QStringList& programs)
    {
        for (const QString& program : programs)
            if (QStandardPaths::findExecutable(program).isEmpty())
                return false;
        return true;
    }
    // The database's records as the dump prints them.
    Entries dumped(const QString& database)
    {
        const ProgramRun run = cli({"dump", database});
        Entries entries;
        for (const QString& line : run.out.split(u'\n', Qt::SkipEmptyParts)) {
            const QJsonObject record = QJsonDocument::fromJson(line.toUtf8()).object();
            // A part of a book known only by the book's title is one way or the other in the two programs.
            const QString title = record.value("Titel").toString();
            entries.insert(record.value("Kuerzel").toString(),
                           Entry{surnames(record.value("Autor").toString()),
                                 comparable(title.isEmpty() ? record.value("Buchtitel").toString() : title),
                                 printedYear(record.value("Jahr").toString())});
        }
        return entries;
    }
    // The entries of a .bib file that bibutils wrote: a field per line, or several for a long author list, values in
    // double quotes.
    static Entries bibutilsEntries(const QString& text)
    {
        Entries entries;
        static const QRegularExpression entry(QStringLiteral("@\\w+\\{([^,\\n]*),\\n(.*?)\\n\\}"),
                                              QRegularExpression::DotMatchesEverythingOption);
        static const QRegularExpression field(QStringLiteral("^(\\w+)=\"(.*?)\",?$"),
                                              QRegularExpression::MultilineOption
                                                  | QRegularExpression::DotMatchesEverythingOption);
        for (const QRegularExpressionMatch& match : entry.globalMatch(text)) {
            QMap<QString, QString> fields;
            for (const QRegularExpressionMatch& value : field.globalMatch(match.captured(2)))
                fields.insert(value.captured(1), value.captured(2));
            entries.insert(match.captured(1), Entry{surnames(fields.value("author")), comparable(fields.value("title")),
                                                    fields.value("year")});
        }
        return entries;
    }
    // Same keys, authors and titles; a year as printed, or within the text bibutils makes of a \noopsort year.
    static void compareEntries(Entries actual, Entries expected)
    {
        QCOMPARE(actual.keys(), expected.keys());
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            QVERIFY2(it->year.isEmpty() || actual[it.key()].year.isEmpty() || it->year.contains(actual[it.key()].year),
                     qPrintable(QStringLiteral("%1: %2 / %3").arg(it.key(), it->year, actual[it.key()].year)));
            Entry& read = actual[it.key()];
            read.year = it->year;
            QVERIFY2(read.surnames == it->surnames && read.title == it->title,
                     qPrintable(QStringLiteral("%1: %2 \"%3\" / %4 \"%5\"")
                                    .arg(it.key(), actual[it.key()].surnames.join(u' '), actual[it.key()].title,
                                         it->surnames.join(u' '), it->title)));
        }
    }

private slots:
    void initTestCase()
    {
        xampl = QString::fromUtf8(shell(QStringLiteral("kpsewhich xampl.bib"))).trimmed();
        if (!xampl.isEmpty())
            QCOMPARE(cli({"import-bib", path("xampl.qvd"), xampl}).exitCode, 0);
    }

    // A file that cannot be read wholly leaves the database as it was; the message says where and why.
    void importsAreAllOrNothing_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("said");
        QTest::newRow("RIS") << "import-ris" << QByteArray("TY  - BOOK\nTI  - A\nER  - \n") << 0 << "1 record";
        QTest::newRow("RIS, tag outside a record")
            << "import-ris" << QByteArray("TY  - BOOK\nTI  - A\nER  - \n\nAU  - C\n") << 2 << "line 5";
        QTest::newRow("CSL JSON") << "import-csljson" << QByteArray("[{\"id\": \"j\", \"type\": \"book\"}]") << 0
                                  << "1 record";
        QTest::newRow("CSL JSON, malformed") << "import-csljson" << QByteArray("[{\"id\": \"j\",\n}") << 2 << "line 2";
        QTest::newRow("empty") << "import-csljson" << QByteArray() << 2 << "";
    }
    void importsAreAllOrNothing()
    {
        QFETCH(QString, command);
        QFETCH(QByteArray, file);
        QFETCH(int, exitCode);
        QFETCH(QString, said);
        const QString database = path("small.qvd");
        QFile::remove(database);
        QCOMPARE(cli({"import-csljson", database, QStringLiteral(QUORVEL_TEST_DATA "/exchange/one.json")}).exitCode, 0);
        const QByteArray before = contents(database);
        QFile in(path("in.txt"));
        QVERIFY(in.open(QIODevice::WriteOnly));
        in.write(file);
        in.close();
        const ProgramRun run = cli({command, database, in.fileName()});
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2((exitCode == 0 ? run.out : run.err).contains(said), qPrintable(run.out + run.err));
        QCOMPARE(contents(database) == before, exitCode != 0);
    }

    void exportsNeedTwoArgumentsAndADatabase()
    {
        for (const char* command : {"export-ris", "export-csljson", "import-ris", "import-csljson"})
            QCOMPARE(cli({command, path("x.qvd")}).exitCode, 1);
        const ProgramRun run = cli({"export-ris", path("missing.qvd"), path("out.ris")});
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.err.contains(QStringLiteral("no such database")));
        QVERIFY(!QFile::exists(path("out.ris")));
    }

    void pandocRendersEveryEntryOfTheCslJsonExport()
    {
        if (xampl.isEmpty())
            QSKIP("TeX's xampl.bib is not installed");
        if (!installed({"pandoc"}))
            QSKIP("pandoc is not installed");
        QCOMPARE(cli({"export-csljson", path("xampl.qvd"), path("refs.json")}).exitCode, 0);
        QFile document(path("all.md"));
        QVERIFY(document.open(QIODevice::WriteOnly) && document.write("---\nnocite: '@*'\n---\n") > 0);
        document.close();
        const QString html =
            QString::fromUtf8(shell(QStringLiteral("pandoc --citeproc --bibliography refs.json -t html all.md")));
        const Entries entries = dumped(path("xampl.qvd"));
        QCOMPARE(entries.size(), 36);
        for (auto it = entries.begin(); it != entries.end(); ++it)
            QVERIFY2(html.contains(QStringLiteral("id=\"ref-%1\"").arg(it.key())), qPrintable(it.key()));
    }

    void bibutilsReadsEveryEntryOfTheRisExport()
    {
        if (xampl.isEmpty())
            QSKIP("TeX's xampl.bib is not installed");
        if (!installed({"ris2xml", "xml2bib"}))
            QSKIP("bibutils is not installed");
        QCOMPARE(cli({"export-ris", path("xampl.qvd"), path("refs.ris")}).exitCode, 0);
        const QString bib =
            QString::fromUtf8(shell(QStringLiteral("ris2xml refs.ris 2>/dev/null | xml2bib 2>/dev/null")));
        compareEntries(bibutilsEntries(bib), dumped(path("xampl.qvd")));
    }

    void risImportReadsWhatBibutilsWrites()
    {
        if (xampl.isEmpty())
            QSKIP("TeX's xampl.bib is not installed");
        if (!installed({"bib2xml", "xml2ris"}))
            QSKIP("bibutils is not installed");
        // bibutils makes a record of the preamble, which is no entry.
        const QByteArray bib =
            QString::fromUtf8(contents(xampl)).replace("@preamble", "@comment", Qt::CaseInsensitive).toUtf8();
        QFile entriesOnly(path("entries.bib"));
        QVERIFY(entriesOnly.open(QIODevice::WriteOnly) && entriesOnly.write(bib) > 0);
        entriesOnly.close();
        // What bibutils read (abbreviations expanded, cross-references filled in), as RIS and as BibTeX.
        shell(QStringLiteral("bib2xml entries.bib 2>/dev/null > entries.xml"));
        shell(QStringLiteral("xml2ris entries.xml > bibutils.ris 2>/dev/null"));
        shell(QStringLiteral("xml2bib entries.xml > bibutils.bib 2>/dev/null"));
        QCOMPARE(cli({"import-bib", path("bibutils.qvd"), path("bibutils.bib")}).exitCode, 0);
        const ProgramRun run = cli({"import-ris", path("fromris.qvd"), path("bibutils.ris")});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(dumped(path("bibutils.qvd")).size(), 36);
        compareEntries(dumped(path("fromris.qvd")), dumped(path("bibutils.qvd")));
    }

    // import-bib --keep-unknown then export-bib keeps every field name of biblatex's examples; without it some go.
    void keepUnknownKeepsEveryFieldName()
    {
        const QString examples = QString::fromUtf8(shell(QStringLiteral("kpsewhich biblatex-examples.bib"))).trimmed();
        if (examples.isEmpty())
            QSKIP("biblatex-examples.bib is not installed");
        const auto fieldNames = [](const QByteArray& bib) {
            static const QRegularExpression field(QStringLiteral("^\\s+([A-Za-z][\\w.:+-]*)\\s*="),
                                                  QRegularExpression::MultilineOption);
            QSet<QString> names;
            for (auto it = field.globalMatch(QString::fromUtf8(bib)); it.hasNext();)
                names.insert(it.next().captured(1).toLower());
            return names;
        };
        const QSet<QString> before = fieldNames(contents(examples));
        QVERIFY(before.contains(QStringLiteral("eprinttype")) && before.contains(QStringLiteral("doi")));
        for (const bool keep : {false, true}) {
            const QString db = path(keep ? "kept.qvd" : "dropped.qvd");
            const QStringList import = keep ? QStringList{"import-bib", "--keep-unknown", db, examples}
                                            : QStringList{"import-bib", db, examples};
            const ProgramRun imported = cli(import);
            QVERIFY2(imported.exitCode == 0, qPrintable(imported.err));
            QCOMPARE(cli({"export-bib", db, path("out.bib")}).exitCode, 0);
            const QSet<QString> lost = before - fieldNames(contents(path("out.bib")));
            if (keep)
                QCOMPARE(QStringList(lost.begin(), lost.end()), QStringList());
            else
                QVERIFY(lost.contains(QStringLiteral("eprinttype")));
        }
    }
};

QTEST_GUILESS_MAIN(CliExchangeTest)
#include "tst_cli_exchange.moc"
