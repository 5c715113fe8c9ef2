// Tests of the preamble file and its backup, which a save of the database with a changed preamble makes.
#include "bibtex/Preamble.h"

#include "bibtex/DatabaseWithSideFiles.h"
#include "store/DataModule.h"
#include "store/Table.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Reads the whole file as raw bytes, so the tests can compare the exact encoding and line ends on
// disk. A file that cannot be opened, such as a missing one, gives an empty array, the same as an
// empty file.
QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestPreamble : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the text written, the exact bytes expected in quorvel.pre and the text read
    // back. Every line is written with CR LF, the last one too, whether the input used LF or CR
    // LF. The letter ä is written as the one byte shown, not as UTF-8. Empty text gives an empty
    // or absent file.
    void roundTripAsCrLfLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("readBack");
        QTest::newRow("one line") << QStringLiteral("\\newcommand{\\x}{ä}") << QByteArray("\\newcommand{\\x}{\xE4}\r\n")
                                  << QStringLiteral("\\newcommand{\\x}{ä}");
        QTest::newRow("lines") << QStringLiteral("a\nb\r\nc") << QByteArray("a\r\nb\r\nc\r\n")
                               << QStringLiteral("a\nb\nc");
        QTest::newRow("closed last line") << QStringLiteral("a\n") << QByteArray("a\r\n") << QStringLiteral("a");
        QTest::newRow("empty") << QString() << QByteArray() << QString();
    }
    void roundTripAsCrLfLines()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, readBack);
        QTemporaryDir dir;
        // The folder is passed with its trailing slash, the same form that is joined to
        // quorvel.pre below.
        const QString folder = dir.path() + QLatin1Char('/');
        QVERIFY(WritePreambleFile(folder, text));
        QCOMPARE(FileBytes(folder + QStringLiteral("quorvel.pre")), bytes);
        // The read-back text can differ from what was written: line ends come back as LF and the
        // last line's end is dropped, so "a\n" reads as "a".
        QCOMPARE(ReadPreambleFile(folder), readBack);
    }

    void missingFilesAreEmpty()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        QCOMPARE(ReadPreambleFile(folder), QString());
        // Starts as true so that the check below shows the call itself writes false when there is
        // no backup.
        bool exists = true;
        QCOMPARE(ReadPreambleBackup(folder, &exists), QString());
        QVERIFY(!exists);
    }

    // Traced through three saves: after "first run" there is no backup, because no earlier file
    // existed. After "second run" the backup holds "first run". After "third run" it holds "second
    // run". Only the version just before the current one is kept.
    void exitRuleKeepsThePreviousVersion()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        Table table;
        DataModule::createSchema(table);
        const auto save = [&](const QString& text) {
            // Only the preamble is given. The first member is left as std::nullopt.
            return SaveDatabaseWithSideFiles(table, SideFileChanges{std::nullopt, text},
                                             folder + QStringLiteral("db.qvd"));
        };
        // Each save returns an empty string when it succeeds, which is what every call here
        // expects.
        QCOMPARE(save(QStringLiteral("first run")), QString());
        QVERIFY(!QFile::exists(PreambleBackupPath(folder)));
        QCOMPARE(save(QStringLiteral("second run")), QString());
        QCOMPARE(save(QStringLiteral("third run")), QString());
        bool exists = false;
        QCOMPARE(ReadPreambleBackup(folder, &exists), QStringLiteral("second run"));
        QVERIFY(exists);
        QCOMPARE(ReadPreambleFile(folder), QStringLiteral("third run"));
    }
};

// Runs with a QCoreApplication, since no widget is made.
QTEST_GUILESS_MAIN(TestPreamble)
#include "tst_preamble.moc"
