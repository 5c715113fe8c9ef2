// Tests of the abbreviations file strings.qvs: reading, writing, sorting and the lookup by name.
#include "bibtex/Strings.h"
#include "platform/CodePage.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Raw bytes of the file; a missing or unreadable file gives the same empty array as an empty one.
QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes raw bytes so a test controls the exact line ends, including mixed CR LF and LF and a last
// line without an end. WriteOnly truncates any earlier content.
void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestStrings : public QObject {
    Q_OBJECT

private:
    // One temporary folder for the whole test object; the tests that write strings.qvs overwrite
    // the same file in it.
    QTemporaryDir dir_;
    QString path() const { return dir_.filePath(QStringLiteral("strings.qvs")); }

private slots:
    // Rows show that a line is split at its first '=' only, and that nothing is trimmed: blanks
    // and braces stay in both parts. A line with no '=' gives an empty name and value, just as "="
    // alone does, so "lonely" is not kept.
    void splitsAtTheFirstEquals_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << QStringLiteral("jgr=J. Geophys. Res.") << QStringLiteral("jgr")
                               << QStringLiteral("J. Geophys. Res.");
        QTest::newRow("equals in the value")
            << QStringLiteral("eq=a=b") << QStringLiteral("eq") << QStringLiteral("a=b");
        QTest::newRow("blanks and braces kept")
            << QStringLiteral(" n = {V} ") << QStringLiteral(" n ") << QStringLiteral(" {V} ");
        QTest::newRow("only equals") << QStringLiteral("=") << QString() << QString();
        QTest::newRow("no equals") << QStringLiteral("lonely") << QString() << QString();
        QTest::newRow("empty value") << QStringLiteral("x=") << QStringLiteral("x") << QString();
    }
    void splitsAtTheFirstEquals()
    {
        QFETCH(QString, line);
        QFETCH(QString, name);
        QFETCH(QString, value);
        // The braced initializer is put in parentheses because its comma would otherwise split the
        // macro's arguments.
        QCOMPARE(SplitAbbreviationLine(line), (Abbreviation{name, value}));
    }

    // The empty row is written as "=" and reads back as an empty pair, so the list round-trips
    // unchanged. ü is stored as the single byte shown. ok is set to true on success.
    void roundTripWritesCrLfLines()
    {
        const QList<Abbreviation> items = {{QStringLiteral("eq"), QStringLiteral("a=b")},
                                           {QString(), QString()},
                                           {QStringLiteral("zs"), QStringLiteral("Zeitschrift für Müller")}};
        QVERIFY(WriteStringsFile(path(), items));
        QCOMPARE(FileBytes(path()), QByteArray("eq=a=b\r\n=\r\nzs=Zeitschrift f\xFCr M\xFCller\r\n"));
        bool ok = false;
        QCOMPARE(ReadStringsFile(path(), &ok), items);
        QVERIFY(ok);
    }

    // Traced: the bytes read as five rows. The blank line becomes an empty row, a lone LF also
    // ends a line, "no equals" becomes an empty row, and the unterminated "c=3" is still read. An
    // empty file gives no rows at all, not one empty row.
    void readsLinesAsRows()
    {
        WriteBytes(path(), "a=1\r\n\r\nb=2\nno equals\r\nc=3");
        const QList<Abbreviation> expected = {{QStringLiteral("a"), QStringLiteral("1")},
                                              {},
                                              {QStringLiteral("b"), QStringLiteral("2")},
                                              {},
                                              {QStringLiteral("c"), QStringLiteral("3")}};
        QCOMPARE(ReadStringsFile(path()), expected);
        WriteBytes(path(), "");
        QVERIFY(ReadStringsFile(path()).isEmpty());
    }

    // A missing file gives an empty list and sets ok to false. Writing into a folder that does not
    // exist fails instead of creating it.
    void missingFileGivesNoRows()
    {
        bool ok = true;
        QVERIFY(ReadStringsFile(dir_.filePath(QStringLiteral("none.qvs")), &ok).isEmpty());
        QVERIFY(!ok);
        QVERIFY(!WriteStringsFile(dir_.filePath(QStringLiteral("no/such/folder/strings.qvs")), {}));
    }

    // Order follows the whole "name=value" line, ignoring case. "ab=x" comes first because 'b' is
    // before 'l'. "alpha" and "Alpha" tie on the name, so the values decide: "A" comes before "z".
    void sortsWholeLinesIgnoringCase()
    {
        QList<Abbreviation> items = {{QStringLiteral("beta"), QStringLiteral("2")},
                                     {QStringLiteral("Alpha"), QStringLiteral("z")},
                                     {QStringLiteral("alpha"), QStringLiteral("A")},
                                     {QStringLiteral("ab"), QStringLiteral("x")}};
        SortAbbreviations(items);
        QStringList names;
        for (const Abbreviation& item : items)
            names << item.name + QLatin1Char('=') + item.value;
        QCOMPARE(names, (QStringList{QStringLiteral("ab=x"), QStringLiteral("alpha=A"), QStringLiteral("Alpha=z"),
                                     QStringLiteral("beta=2")}));
    }

    // Lookup ignores case and takes the first match, so "JgR" finds "jgr" at index 0, not "JGR" at
    // index 1. Only whole names match, so "jg" gives -1. A missing name and an empty value both
    // give an empty string; IndexOfAbbreviation tells them apart.
    void looksUpNamesIgnoringCase()
    {
        const QList<Abbreviation> items = {{QStringLiteral("jgr"), QStringLiteral("J. Geophys. Res.")},
                                           {QStringLiteral("JGR"), QStringLiteral("second")},
                                           {QStringLiteral("empty"), QString()}};
        QCOMPARE(LookupAbbreviation(items, QStringLiteral("JgR")), QStringLiteral("J. Geophys. Res."));
        QCOMPARE(IndexOfAbbreviation(items, QStringLiteral("EMPTY")), 2);
        QCOMPARE(IndexOfAbbreviation(items, QStringLiteral("jg")), -1);
        QCOMPARE(LookupAbbreviation(items, QStringLiteral("missing")), QString());
    }
};

// Runs with a QCoreApplication, since no widget is made.
QTEST_GUILESS_MAIN(TestStrings)
#include "tst_strings.moc"
