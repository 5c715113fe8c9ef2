// Tests of whole-file replacement: a write that fails part-way (here a file-size limit) leaves the old file as it was,
// and every kind of file the program replaces goes through it and tells its caller.
#include "platform/FileReplace.h"

#include "biblio/BibStyle.h"
#include "biblio/HtmlWriter.h"
#include "biblio/RtfWriter.h"
#include "biblio/StyleFiles.h"
#include "bibtex/BibExport.h"
#include "bibtex/DatabaseWithSideFiles.h"
#include "bibtex/Preamble.h"
#include "bibtex/Strings.h"
#include "exchange/CslJson.h"
#include "exchange/ListExport.h"
#include "exchange/Ris.h"
#include "exchange/TableCsv.h"
#include "lookup/Covers.h"
#include "platform/IniFile.h"
#include "platform/Settings.h"
#include "store/DataModule.h"
#include "store/DatabaseFile.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <functional>
#include <optional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Writes one kind of file into the data folder as the program does; the message its caller shows, empty when written.
using KindWriter = std::function<QString(const QString& folder)>;
// Registers KindWriter with Qt's meta-type system so it can be a QTest data column read back with
// QFETCH.
Q_DECLARE_METATYPE(KindWriter)

namespace {
// Adapts writers that return only a bool to the message form KindWriter uses; the test only checks
// whether the message is empty.
QString failedUnless(bool written)
{
    return written ? QString() : QStringLiteral("cannot be written");
}

// A table of one record, as the program holds it.
DataModule& oneRecordModule()
{
    // Static, so every row shares one table; the field-count check builds the schema and loads the
    // record only on the first call.
    static DataModule module;
    if (module.table.fieldCount() == 0) {
        DataModule::createSchema(module.table);
        DataModule::definePrimaryIndex(module.table);
        module.refreshBibFieldNames();
        // One value per field, indexed by the Field constants; fields not set stay empty.
        QList<QString> record(module.table.fieldCount());
        record[Field::Kuerzel] = QStringLiteral("Key1");
        record[Field::Autor] = QStringLiteral("Müller, Jürgen");
        module.table.loadRecord(std::move(record));
    }
    return module;
}

QString writeDatabase(const QString& folder)
{
    try {
        // Failure comes as a DatabaseError exception, which is turned into its message; an empty
        // return means saved.
        SaveDatabase(oneRecordModule().table, folder + QStringLiteral("/db.qvd"));
        return {};
    } catch (const DatabaseError& error) {
        return QString::fromUtf8(error.what());
    }
}

QString writeCover(const QString& folder)
{
    // A real PNG made in memory, so SaveCover is handed decodable image bytes.
    QImage image(8, 12, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    image.save(&png, "PNG");
    const CoverSaving saving = SaveCover(png.data(), folder, QStringLiteral("9780306406157"));
    // Only NotWritten counts as failure; every other CoverSaving value is success.
    return saving == CoverSaving::NotWritten ? QStringLiteral("cannot be written") : QString();
}

QString writeSettings(const QString& folder)
{
    // QUORVEL_HOME moves the settings file into the test folder, and reopening makes the next
    // write go there; the row expects it at Quorvel/quorvel.ini.
    qputenv("QUORVEL_HOME", folder.toUtf8());
    ReopenSettingsFile();
    QStringList told;
    // The settings write reports failure through this handler, not a return value, so its messages
    // are gathered in told.
    SetSettingsWriteFailureHandler([&told](const QString& message) { told << message; });
    SettingsFile().writeString(QStringLiteral("Default"), QStringLiteral("Data"), folder);
    // Cleared before told goes out of scope, since the lambda holds told by reference.
    SetSettingsWriteFailureHandler({});
    return told.join(u'\n');
}

QString writeRtf(const QString& folder)
{
    RtfWriter rtf;
    // A failed open returns its message and close is skipped; otherwise close's message is the
    // result, empty when the file was written.
    const QString begun =
        rtf.open(folder + QStringLiteral("/list.rtf"), QStringLiteral("Bibliography"), QStringLiteral("Q"));
    rtf.paragraph(QStringLiteral("Müller: a title"));
    return begun.isEmpty() ? rtf.close() : begun;
}

QString writeHtml(const QString& folder)
{
    HtmlWriter html;
    // Same pattern as writeRtf: open's message first, then close's.
    const QString begun = html.open(folder + QStringLiteral("/list.htm"), QStringLiteral("Bibliography"), 3, 0);
    html.text(0, QStringLiteral("Müller: a title"));
    return begun.isEmpty() ? html.close() : begun;
}

ShownTable shownTable()
{
    const Table& table = oneRecordModule().table;
    // Two columns, Kuerzel and Autor, under the headings Key and Author; the last argument is left
    // empty.
    return ShownTableOf(table, {Field::Kuerzel, Field::Autor}, {QStringLiteral("Key"), QStringLiteral("Author")}, {});
}

// Every file in the folder and below with its bytes.
QMap<QString, QByteArray> folderContents(const QString& folder)
{
    // Keyed by full path; Hidden takes in dot-named files such as temporaries, and an unreadable
    // file gets a marker so comparing two snapshots still sees it.
    QMap<QString, QByteArray> contents;
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        contents[file.fileName()] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable");
    }
    return contents;
}
} // namespace

class FileReplaceTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder;

    static QByteArray contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Replaces the file in a child process that may not make any file larger than limit bytes, as a full disk would;
    // true when the replacement reported success.
    static bool replaceUnderLimit(const QString& path, const QByteArray& bytes, rlim_t limit)
    {
        // The limit is set only in the child, so this test process keeps its own; ignoring SIGXFSZ
        // makes an over-limit write fail with an error instead of ending the child, and the exit
        // code carries ReplaceFileContents' result.
        const pid_t child = fork();
        if (child == 0) {
            const rlimit size{limit, limit};
            setrlimit(RLIMIT_FSIZE, &size);
            std::signal(SIGXFSZ, SIG_IGN);
            _exit(ReplaceFileContents(path, bytes) ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        // A child ended by a signal counts as failure too.
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    // The number of a process that has ended.
    static qint64 goneProcess()
    {
        // The child exits at once and is reaped, so temporaries named with this number look like
        // those of a killed write.
        const pid_t child = fork();
        if (child == 0)
            _exit(0);
        waitpid(child, nullptr, 0);
        return child;
    }
    static QStringList entries(const QString& path)
    {
        // Sorted by name, hidden and system entries included, so leftover dot files show up and
        // the list compares with a sorted expectation.
        return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }
    // Files and folders of a like shape to a temporary of base that are not left over by a killed write: a user's,
    // another file's, and one of this running process.
    static QStringList keptBeside(const QString& base)
    {
        // The pattern is .<base>.quorvel-tmp-<process>-a1B2c3; only the last two entries use it,
        // one with another base and one with this process, which is still running.
        const QString own = QStringLiteral(".%1.quorvel-tmp-%2-a1B2c3");
        return {base + QStringLiteral(".backup"),
                base + QStringLiteral(".a1B2c3"),
                QStringLiteral("Quorvel-a1B2c3"),
                QStringLiteral(".%1.quorvel-tmp-notes").arg(base),
                own.arg(QStringLiteral("other.qvd")).arg(goneProcess()),
                own.arg(base).arg(getpid())};
    }

private slots:
    // A save killed where the folder cannot hold unnamed files leaves its temporary beside the database; the next
    // save removes it and nothing else.
    void theNextSaveRemovesTheTemporaryOfAKilledOne()
    {
        QTemporaryDir data;
        const QString target = data.filePath(QStringLiteral("db.qvd"));
        QVERIFY(ReplaceFileContents(target, "old"));
        QStringList kept = keptBeside(QStringLiteral("db.qvd"));
        // Matches the pattern in base and in a process that has ended, so it alone is what the
        // next save must remove.
        const QString stale = QStringLiteral(".db.qvd.quorvel-tmp-%1-Zz9yX8").arg(goneProcess());
        for (const QString& name : kept + QStringList{stale})
            QVERIFY(QFile(data.filePath(name)).open(QIODevice::WriteOnly));

        QVERIFY(ReplaceFileContents(target, "new"));
        // The expected listing is the kept names with the database itself, sorted to match
        // entries().
        kept << QStringLiteral("db.qvd");
        kept.sort();
        QCOMPARE(entries(data.path()), kept);
        QCOMPARE(contents(target), QByteArray("new"));
    }

    // The same for the scratch folder of a killed workbook export.
    void theNextWorkbookExportRemovesTheScratchOfAKilledOne()
    {
        QTemporaryDir scratch;
        QTemporaryDir data;
        const std::optional<QByteArray> previous =
            qEnvironmentVariableIsSet("TMPDIR") ? std::optional(qgetenv("TMPDIR")) : std::nullopt;
        // Points TMPDIR at scratch so the export's scratch folder lives where the test can list
        // it.
        qputenv("TMPDIR", QFile::encodeName(scratch.path()));
        QStringList kept = keptBeside(QStringLiteral("workbook"));
        for (const QString& name : kept)
            QVERIFY(QDir(scratch.path()).mkdir(name));
        const QString stale = QStringLiteral(".workbook.quorvel-tmp-%1-Zz9yX8").arg(goneProcess());
        QVERIFY(QDir(scratch.path()).mkdir(stale));
        // The stale folder holds a file, so removing it must remove its contents too.
        QVERIFY(QFile(scratch.filePath(stale + QStringLiteral("/workbook.xlsx"))).open(QIODevice::WriteOnly));

        const QString written =
            WriteShownXlsx(oneRecordModule().table, shownTable(), data.filePath(QStringLiteral("list.xlsx")));
        // Restored before the checks on the export's result, so a failing check there cannot leave
        // TMPDIR changed for later tests.
        if (previous)
            qputenv("TMPDIR", *previous);
        else
            qunsetenv("TMPDIR");
        QVERIFY2(written.isEmpty(), qPrintable(written));
        kept.sort();
        QCOMPARE(entries(scratch.path()), kept);
    }

    void aFailedWriteKeepsTheOldFile_data()
    {
        // The limit is the old file's 1000 bytes: 4000 and 100000 exceed it and must fail, the
        // first small enough, by its row name, to sit in a write buffer until the file is closed;
        // 900 fits.
        QTest::addColumn<int>("newSize");
        QTest::addColumn<bool>("fits");
        QTest::newRow("kept in the write buffer") << 4000 << false;
        QTest::newRow("written past the buffer") << 100000 << false;
        QTest::newRow("within the limit") << 900 << true;
    }
    void aFailedWriteKeepsTheOldFile()
    {
        QFETCH(int, newSize);
        QFETCH(bool, fits);
        const QString path = folder.filePath(QStringLiteral("data.bin"));
        const QByteArray old(1000, 'o');
        QVERIFY(ReplaceFileContents(path, old));
        const QByteArray replacement(newSize, 'n');

        // Either the new bytes replace the old or the old file stays whole; no mixture of the two
        // passes.
        QCOMPARE(replaceUnderLimit(path, replacement, rlim_t(old.size())), fits);
        QCOMPARE(contents(path), fits ? replacement : old);
        // Only data.bin may be listed, so the write leaves no other non-hidden file behind.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("data.bin")});
    }

    // The old file (and the old quorvel.pre, which the preamble's backup copies) must survive a failed replacement
    // byte for byte with no temporary file left beside it, and the caller must get a message to show; the same
    // writer without the failure really replaces the file, so the case is not passing by writing elsewhere.
    void everyKindOfFileKeepsItsOldBytesWhenTheWriteFails_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<KindWriter>("write");
        QTest::newRow("database") << "db.qvd" << KindWriter(writeDatabase);
        QTest::newRow("strings.qvs") << "strings.qvs" << KindWriter([](const QString& folder) {
            return failedUnless(WriteStringsFile(folder + QStringLiteral("/strings.qvs"),
                                                 {{QStringLiteral("jr"), QStringLiteral("Junior")}}));
        });
        QTest::newRow("quorvel.pre") << "quorvel.pre" << KindWriter([](const QString& folder) {
            return failedUnless(WritePreambleFile(folder + u'/', QStringLiteral("@preamble{new}")));
        });
        // Saves the database with a new preamble and no strings change; the row's file is the
        // backup named preambel.bak.
        QTest::newRow("preamble's backup") << "preambel.bak" << KindWriter([](const QString& folder) {
            return SaveDatabaseWithSideFiles(oneRecordModule().table,
                                             SideFileChanges{std::nullopt, QStringLiteral("@preamble{new}")},
                                             folder + QStringLiteral("/db.qvd"));
        });
        QTest::newRow("settings.dat") << "settings.dat" << KindWriter([](const QString& folder) {
            return WriteStyleFile(folder + QStringLiteral("/settings.dat"), ShippedDefaultStyle());
        });
        // The subfolder in this and the cover row is made when the old file is seeded.
        QTest::newRow("settings file") << "Quorvel/quorvel.ini" << KindWriter(writeSettings);
        QTest::newRow("cover") << "covers/9780306406157.jpg" << KindWriter(writeCover);
        QTest::newRow("BibTeX export") << "out.bib" << KindWriter([](const QString& folder) {
            return failedUnless(
                ExportBib(oneRecordModule(), folder + QStringLiteral("/out.bib"), {}, folder + u'/', std::nullopt)
                    .written);
        });
        QTest::newRow("CSV export") << "out.csv" << KindWriter([](const QString& folder) {
            return ExportTableCsv(oneRecordModule(), folder + QStringLiteral("/out.csv"));
        });
        QTest::newRow("RIS export") << "out.ris" << KindWriter([](const QString& folder) {
            return ExportRis(oneRecordModule(), folder + QStringLiteral("/out.ris"));
        });
        QTest::newRow("CSL JSON export") << "out.json" << KindWriter([](const QString& folder) {
            return ExportCslJson(oneRecordModule(), folder + QStringLiteral("/out.json"));
        });
        QTest::newRow("list as CSV") << "list.csv" << KindWriter([](const QString& folder) {
            return WriteShownCsv(oneRecordModule().table, shownTable(), folder + QStringLiteral("/list.csv"));
        });
        QTest::newRow("list as xlsx") << "list.xlsx" << KindWriter([](const QString& folder) {
            return WriteShownXlsx(oneRecordModule().table, shownTable(), folder + QStringLiteral("/list.xlsx"));
        });
        QTest::newRow("list as web page") << "list.htm" << KindWriter([](const QString& folder) {
            return WriteShownHtml(oneRecordModule().table, shownTable(), folder + QStringLiteral("/list.htm"));
        });
        QTest::newRow("RTF bibliography") << "list.rtf" << KindWriter(writeRtf);
        QTest::newRow("HTML bibliography") << "list.htm" << KindWriter(writeHtml);
    }
    void everyKindOfFileKeepsItsOldBytesWhenTheWriteFails()
    {
        QFETCH(QString, file);
        QFETCH(KindWriter, write);
        const QTemporaryDir data;
        const QString target = data.filePath(file);
        // Every row seeds its target and quorvel.pre with 'old <name>', creating subfolders first,
        // so the preamble file is there to be protected whatever the row.
        for (const QString& old : {target, data.filePath(QStringLiteral("quorvel.pre"))}) {
            QDir().mkpath(QFileInfo(old).absolutePath());
            QFile oldFile(old);
            QVERIFY(oldFile.open(QIODevice::WriteOnly)
                    && oldFile.write("old " + QFileInfo(old).fileName().toUtf8()) > 0);
        }
        // Snapshot of every file, hidden ones included, to compare after the failed write.
        const QMap<QString, QByteArray> before = folderContents(data.path());

        // With 1 set, the write must fail: it must return a message and leave every file, with no
        // new one, as in the snapshot; 0 lets the second write run normally.
        FailNextFileReplacements(1);
        const QString message = write(data.path());
        FailNextFileReplacements(0);
        QVERIFY(!message.isEmpty());
        QCOMPARE(folderContents(data.path()), before);

        // The same writer, now succeeding, must change the target's bytes, so the failing case
        // really aimed at that file.
        const QString written = write(data.path());
        QVERIFY2(written.isEmpty(), qPrintable(written));
        QVERIFY(contents(target) != before.value(target));
    }

    void aMissingFolderIsAFailure()
    {
        QString error;
        // A path whose folders do not exist must return false and fill the error text.
        QVERIFY(!ReplaceFileContents(folder.filePath(QStringLiteral("no/such/folder/file")), "x", &error));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(FileReplaceTest)
#include "tst_filereplace.moc"
