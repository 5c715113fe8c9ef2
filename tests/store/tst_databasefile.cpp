// Tests of the database file: packing, save and load, start-up fallback, protection of unreadable files, optional-field
// settings.
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/ScriptedDialogs.h"
#include "platform/Settings.h"
#include "store/Catalog.h"
#include "store/Compression.h"
#include "store/DataModule.h"
#include "store/DatabaseFile.h"
#include "store/DatabaseFileName.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ADDRESS_SANITIZER_BUILD
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ADDRESS_SANITIZER_BUILD
#endif

// home serves as QUORVEL_HOME and as the folder for the files written here. init gives every test
// reopened settings and a new DataModule with the standard schema.
class DatabaseFileTest : public QObject {
    Q_OBJECT

    QTemporaryDir home;
    // It is rebuilt in init, so a table changed by one test does not reach the next.
    std::unique_ptr<DataModule> module;

    // 1 << 20 is 1,048,576 bytes. That is well above the 40,000-byte sample that the packing test
    // inflates.
    static constexpr qsizetype Limit = 1 << 20;

    QString path(const QString& name) const { return home.filePath(name); }
    static QString fixture(const QString& name) { return QStringLiteral(QUORVEL_TEST_DATA "/store/") + name; }
    // Returns an empty array when the file cannot be opened, so a file that has gone away compares
    // as empty.
    static QByteArray contents(const QString& file)
    {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    // A packed inner layer of a table with the fields given.
    static QByteArray packedTable(const QList<FieldDef>& fields)
    {
        // Serialized and then compressed, this gives a file with any field list, which is how the
        // schema checks get their bad inputs.
        Table table;
        table.setFields(fields);
        QByteArray bytes = SerializeTable(table);
        CompressStream(bytes);
        return bytes;
    }

    void writeFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A zlib stream of head followed by count copies of byte, made without holding them.
    static QByteArray packedRun(const QByteArray& head, char byte, qsizetype count, int level)
    {
        // One 1 MiB block is fed again and again, so a run of 1 GiB needs only this block and the
        // growing output in memory.
        const QByteArray block(1 << 20, byte);
        z_stream z{};
        deflateInit(&z, level);
        QByteArray packed;
        char out[1 << 16];
        const auto deflatePiece = [&](QByteArrayView piece, int flush) {
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
            z.avail_in = uInt(piece.size());
            // A full output buffer may mean more output is still waiting, so deflate is called
            // again until it leaves room. That also drains the Z_FINISH tail.
            do {
                z.next_out = reinterpret_cast<Bytef*>(out);
                z.avail_out = sizeof out;
                deflate(&z, flush);
                packed.append(out, qsizetype(sizeof out - z.avail_out));
            } while (z.avail_out == 0);
        };
        deflatePiece(head, Z_NO_FLUSH);
        // The last piece is trimmed to what is left. 100 MiB takes exactly 100 blocks, and 2^30
        // takes 1024 blocks.
        for (qsizetype left = count; left > 0; left -= block.size())
            deflatePiece(QByteArrayView(block).first(std::min(left, block.size())), Z_NO_FLUSH);
        deflatePiece({}, Z_FINISH);
        deflateEnd(&z);
        return packed;
    }
    static QByteArray zeroBomb(qsizetype zeros) { return packedRun({}, '\0', zeros, 9); }

    // The inner layer of a standard table whose one record holds an abstract of the given length, up to the
    // abstract's bytes.
    static QByteArray headOfLongAbstract(qsizetype length)
    {
        // Seven bits per byte, low bits first, with the high bit set on every byte but the last.
        // For example, 300 becomes 0xAC 0x02.
        const auto number = [](quint64 value) {
            QByteArray bytes;
            for (; value >= 0x80; value >>= 7)
                bytes += char(quint8(value | 0x80));
            return bytes + char(quint8(value));
        };
        DataModule standard;
        DataModule::createSchema(standard.table);
        QByteArray head = SerializeTable(standard.table);
        head.chop(1); // the record count 0
        // After the varints 1, 1, the Abstrakt field index and the length, packedRun appends the
        // value's bytes.
        return head + number(1) + number(1) + number(Field::Abstrakt) + number(quint64(length));
    }

    // Loads the file in a child process whose address space may grow by no more than extra bytes; the loader's
    // refusal there, empty when it ran out of memory unreported or took the file.
    static QString refusalWithin(const QString& file, qsizetype extra)
    {
        // The pipe carries the refusal text from the child to the parent. A failed pipe gives an
        // empty string, the same as a file that loads.
        int channel[2];
        if (pipe(channel) != 0)
            return {};
        const pid_t child = fork();
        if (child == 0) {
            close(channel[0]);
            QFile statm(QStringLiteral("/proc/self/statm"));
            // The first field of /proc/self/statm is the process's current size in pages. The
            // limit is that size plus extra, so the load can map only extra bytes more.
            const qsizetype pages =
                statm.open(QIODevice::ReadOnly) ? statm.readAll().split(' ').value(0).toLongLong() : 0;
            const rlim_t limit = rlim_t(pages * sysconf(_SC_PAGESIZE) + extra);
            const rlimit space{limit, limit};
            // RLIMIT_AS caps the child's address space. An allocation beyond it fails inside the
            // loader instead of swapping the machine.
            setrlimit(RLIMIT_AS, &space);
            Table table;
            DataModule::createSchema(table);
            try {
                LoadDatabase(table, file);
            } catch (const DatabaseError& error) {
                const ssize_t written = write(channel[1], error.what(), std::strlen(error.what()));
                // Exit status 0 means a refusal was written. 2 means another exception, 3 means a
                // failed write, and 1 (below) means the file loaded. Only 0 makes the parent
                // return the message.
                _exit(written >= 0 ? 0 : 3);
            } catch (...) {
                _exit(2);
            }
            _exit(1);
        }
        // The parent must close its own write end, or readAll would never see end-of-file after
        // the child exits.
        close(channel[1]);
        QFile reading;
        reading.open(channel[0], QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
        const QByteArray message = reading.readAll();
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? QString::fromUtf8(message) : QString();
    }

    // Adds a 46th field, Stars, after the 45 standard ones. Field 45 below is that field.
    void fillSample(Table& table)
    {
        QList<FieldDef> fields = table.fields();
        fields << FieldDef{"Stars", FieldType::Text, 5};
        table.setFields(fields);
        DataModule::definePrimaryIndex(table);
        // The keys are appended out of order, so the load must come back in primary-index order:
        // Alpha, mu, zeta.
        const char* keys[] = {"zeta", "Alpha", "mu"};
        for (const char* key : keys) {
            table.append();
            table.setText(Field::Kuerzel, key);
            table.setText(Field::Autor, QStringLiteral("Müller, Jürgen → %1").arg(key));
            table.setText(Field::Erwerbsdatum, "2019-03-04");
            table.setText(45, "*****");
            table.post();
        }
    }

private slots:
    void initTestCase() { qputenv("QUORVEL_HOME", home.path().toUtf8()); }

    void init()
    {
        ReopenSettingsFile();
        module = std::make_unique<DataModule>();
        DataModule::createSchema(module->table);
    }

    void packingRoundTripsAndRejectsOtherData()
    {
        // 5000 copies of the eight bytes make 40,000 bytes. Repeated text like this must pack to
        // under a tenth of that.
        QByteArray data = QByteArray("Quorvel ").repeated(5000);
        const QByteArray original = data;
        CompressStream(data);
        QCOMPARE(quint8(data[0]), quint8(0x78)); // zlib header
        QVERIFY(data.size() < original.size() / 10);
        DecompressStream(data, Limit);
        QCOMPARE(data, original);

        // Three ways to fail: bytes that are not zlib, a stream cut 10 bytes short, and extra
        // bytes after a complete stream.
        QByteArray notZlib("PK\x03\x04 not a zlib stream");
        QVERIFY_THROWS_EXCEPTION(PackError, DecompressStream(notZlib, Limit));
        QByteArray truncated = original;
        CompressStream(truncated);
        truncated.chop(10);
        QVERIFY_THROWS_EXCEPTION(PackError, DecompressStream(truncated, Limit));
        QByteArray trailing = original;
        CompressStream(trailing);
        trailing += "more";
        QVERIFY_THROWS_EXCEPTION(PackError, DecompressStream(trailing, Limit));
    }

    // Pieces handed to the compressing thread faster than it takes them: none lost, none out of order, and the
    // stream the same as the one made on the caller's thread.
    void backgroundCompressionGivesTheSameStream()
    {
        StreamCompressor here;
        BackgroundCompressor background;
        QByteArray whole;
        for (int n = 0; n < 40; ++n) {
            // Piece sizes grow by 977 each time, from 20,000 copies of "0" up to 58,103 copies of
            // "39", so the piece boundaries never line up with any fixed block size.
            const QByteArray piece = QByteArray::number(n).repeated(20000 + n * 977);
            here.add(piece);
            background.add(piece);
            whole += piece;
        }
        QByteArray stream = background.finish();
        QCOMPARE(stream, here.finish());
        // The limit is exactly the size of the input, which the limit test shows is allowed.
        DecompressStream(stream, whole.size());
        QCOMPARE(stream, whole);
    }

    void inflationStopsAtTheLimit()
    {
        QByteArray exact = QByteArray(1000, 'x');
        CompressStream(exact);
        QByteArray over = exact;
        // 1000 bytes inflate under a limit of 1000, but the same stream under 999 throws, so the
        // limit itself is allowed.
        DecompressStream(exact, 1000);
        QCOMPARE(exact.size(), 1000);
        QVERIFY_THROWS_EXCEPTION(PackError, DecompressStream(over, 999));
    }

    void savedDatabaseLoadsBackTheSame()
    {
        fillSample(module->table);
        SaveDatabase(module->table, path("same.qvd"));

        DataModule other;
        LoadDatabase(other.table, path("same.qvd"));
        DataModule::definePrimaryIndex(other.table);
        QCOMPARE(other.table.fields(), module->table.fields());
        QCOMPARE(other.table.recordCount(), 3);
        QStringList keys;
        for (other.table.first(); !other.table.eof(); other.table.next()) {
            keys << other.table.text(Field::Kuerzel);
            QCOMPARE(other.table.text(Field::Autor), QStringLiteral("Müller, Jürgen → %1").arg(keys.last()));
            QCOMPARE(other.table.date(Field::Erwerbsdatum), QDate(2019, 3, 4));
            // Datum was never set in fillSample, yet the load is expected to give today's date.
            QCOMPARE(other.table.date(Field::Datum), QDate::currentDate());
            QCOMPARE(other.table.text(45), QStringLiteral("*****"));
        }
        QCOMPARE(keys, (QStringList{"Alpha", "mu", "zeta"}));
    }

    void loadingBadFilesFailsAndKeepsTheTable_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QByteArray notTable("just some text");
        CompressStream(notTable);
        QTest::newRow("not zlib") << QByteArray("\x00\x01 hello", 8);
        QTest::newRow("zlib but not a table") << notTable;
        QTest::newRow("empty") << QByteArray();
    }

    void loadingBadFilesFailsAndKeepsTheTable()
    {
        QFETCH(QByteArray, bytes);
        fillSample(module->table);
        writeFile("bad.qvd", bytes);
        QVERIFY_THROWS_EXCEPTION(DatabaseError, LoadDatabase(module->table, path("bad.qvd")));
        // Neither the bad file nor the missing one changes the table: it keeps the sample's 3
        // records and 46 fields.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, LoadDatabase(module->table, path("missing.qvd")));
        QCOMPARE(module->table.recordCount(), 3);
        QCOMPARE(module->table.fieldCount(), 46);
    }

    // Each would crash the loader, take gigabytes or seconds, or load with bytes left over.
    void craftedFilesAreRefusedAndLeftAsTheyAre_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("field count 2^40") << "field-count-2p40.qvd";
        QTest::newRow("field count 2^28 in 16 bytes") << "field-count-2p28.qvd";
        QTest::newRow("20,000 empty fields and 20,000 records in 117 bytes") << "empty-fields-20000-records-20000.qvd";
        QTest::newRow("bytes after the zlib stream") << "trailing-bytes.qvd";
    }
    void craftedFilesAreRefusedAndLeftAsTheyAre()
    {
        QFETCH(QString, name);
        fillSample(module->table);
        // The loader works on a copy in home. Comparing the bytes before and after shows that a
        // refused file is not rewritten.
        QFile::copy(fixture(name), path(name));
        const QByteArray before = contents(path(name));
        QVERIFY(!before.isEmpty());
        QVERIFY_THROWS_EXCEPTION(DatabaseError, LoadDatabase(module->table, path(name)));
        QCOMPARE(module->table.recordCount(), 3);
        QCOMPARE(contents(path(name)), before);
    }

    // What a file claims (a ratio far beyond what the save writes, counts, a size) is checked before the memory
    // is taken: each is refused by a loader that may grow by 64 MB, where the half-gigabyte stream alone would not
    // fit, and the 4 GB file would not be read.
    void craftedFilesAreRefusedWithLittleMemory_data()
    {
        QTest::addColumn<QString>("file");
        // 512 MiB of zeros at level 9 becomes about half a megabyte, a ratio the loader refuses.
        writeFile(QStringLiteral("bomb.qvd"), zeroBomb(qsizetype(512) << 20));
        QFile huge(path(QStringLiteral("huge.qvd")));
        // resize makes a sparse 4 GiB file, so the disk is not filled.
        QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(qint64(4) << 30)); // sparse: no disk taken
        QTest::newRow("half a gigabyte of zeros in half a megabyte") << path(QStringLiteral("bomb.qvd"));
        QTest::newRow("a file of 4 GB") << path(QStringLiteral("huge.qvd"));
        QTest::newRow("field count 2^40") << fixture(QStringLiteral("field-count-2p40.qvd"));
        QTest::newRow("20,000 empty fields and 20,000 records in 117 bytes")
            << fixture(QStringLiteral("empty-fields-20000-records-20000.qvd"));
    }
    void craftedFilesAreRefusedWithLittleMemory()
    {
#ifdef ADDRESS_SANITIZER_BUILD
        QSKIP("AddressSanitizer reserves far more address space than the limit lets the child have");
#endif
        QFETCH(QString, file);
        // 64 MiB of extra address space is far less than the inflated content of the bomb or the
        // huge file would need.
        QVERIFY(!refusalWithin(file, qsizetype(64) << 20).isEmpty());
    }

    // A content beyond what any collection holds is refused before its memory is taken, and a load that runs out
    // of memory all the same is a load error, with the file left as it was.
    void oversizedContentIsRefusedWithLittleMemory_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<qsizetype>("extra");
        QTest::addColumn<QString>("reason");
        // At the save's own level 1, so that the file passes the check of its packing ratio.
        writeFile(QStringLiteral("gigabyte.qvd"),
                  packedRun(headOfLongAbstract(qsizetype(1) << 30), 'a', qsizetype(1) << 30, 1));
        writeFile(QStringLiteral("100mb.qvd"),
                  packedRun(headOfLongAbstract(qsizetype(100) << 20), 'a', qsizetype(100) << 20, 1));
        writeFile(QStringLiteral("40mb.qvd"),
                  packedRun(headOfLongAbstract(qsizetype(40) << 20), 'a', qsizetype(40) << 20, 1));
        // Each row fails in its own way: the size of the whole inflated stream, the size of one
        // value, and finally real memory running out under a 64 MiB limit.
        QTest::newRow("one value of 1 GB in 5 MB") << path(QStringLiteral("gigabyte.qvd")) << (qsizetype(128) << 20)
                                                   << QStringLiteral("inflates to more than 1024 MB");
        QTest::newRow("one value of 100 MB")
            << path(QStringLiteral("100mb.qvd")) << (qsizetype(256) << 20) << QStringLiteral("a value of 100 MB");
        QTest::newRow("a value of 40 MB with 64 MB to spare")
            << path(QStringLiteral("40mb.qvd")) << (qsizetype(64) << 20) << QStringLiteral("not enough memory");
    }
    void oversizedContentIsRefusedWithLittleMemory()
    {
#ifdef ADDRESS_SANITIZER_BUILD
        QSKIP("AddressSanitizer reserves far more address space than the limit lets the child have");
#endif
        QFETCH(QString, file);
        QFETCH(qsizetype, extra);
        QFETCH(QString, reason);
        const QByteArray before = contents(file);
        const QString refusal = refusalWithin(file, extra);
        QVERIFY2(refusal.contains(reason), qPrintable(refusal));
        // Even when memory runs out, the file must keep its bytes.
        QCOMPARE(contents(file), before);
    }
    void theStandardFieldsAreChecked_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        DataModule standard;
        DataModule::createSchema(standard.table);
        const QList<FieldDef> fields = standard.table.fields();
        QList<FieldDef> renamed = fields;
        renamed[Field::Autor].name = QStringLiteral("Writer");
        QList<FieldDef> retyped = fields;
        retyped[Field::Datum].type = FieldType::Text;
        QList<FieldDef> twice = fields;
        twice << FieldDef{QStringLiteral("Stars"), FieldType::Text, 5}
              << FieldDef{QStringLiteral("STARS"), FieldType::Text, 5};
        QList<FieldDef> dated = fields;
        dated << FieldDef{QStringLiteral("When"), FieldType::Date, 0};
        QList<FieldDef> unnamed = fields;
        unnamed << FieldDef{QString(), FieldType::Text, 5};
        // Each row breaks one rule: too few fields, a standard field renamed or retyped, an
        // optional field given twice (case ignored), an optional field of type Date, or an
        // optional field with no name.
        QTest::newRow("three fields") << packedTable(fields.mid(0, 3));
        QTest::newRow("a standard field renamed") << packedTable(renamed);
        QTest::newRow("Datum as text") << packedTable(retyped);
        QTest::newRow("an optional field twice") << packedTable(twice);
        QTest::newRow("an optional date field") << packedTable(dated);
        QTest::newRow("an optional field without a name") << packedTable(unnamed);
    }
    void theStandardFieldsAreChecked()
    {
        QFETCH(QByteArray, bytes);
        writeFile("fields.qvd", bytes);
        QVERIFY_THROWS_EXCEPTION(DatabaseError, LoadDatabase(module->table, path("fields.qvd")));
        // After a refusal the table keeps the standard schema from init, not the refused field
        // list.
        QCOMPARE(module->table.fieldCount(), StandardFieldCount);
    }

    void aStreamThatInflatesFarBeyondItsFileIsRefused()
    {
        // zlib's best packing; our own level 1 never comes near this ratio.
        const QByteArray zeros(16 << 20, '\0');
        // compressBound gives the largest output size possible. The buffer is truncated afterwards
        // to the size compress2 reports.
        uLongf size = compressBound(uLong(zeros.size()));
        QByteArray bomb(qsizetype(size), Qt::Uninitialized);
        QCOMPARE(compress2(reinterpret_cast<Bytef*>(bomb.data()), &size,
                           reinterpret_cast<const Bytef*>(zeros.constData()), uLong(zeros.size()), 9),
                 Z_OK);
        bomb.truncate(qsizetype(size));
        writeFile("bomb.qvd", bomb);
        QVERIFY_THROWS_EXCEPTION(DatabaseError, LoadDatabase(module->table, path("bomb.qvd")));
    }

    void longValuesComeBackWhole()
    {
        fillSample(module->table);
        module->table.first();
        const QString series = QStringLiteral("Lecture Notes in Computer Science");
        // 40,000 letters followed by one character outside the BMP, which QString stores as a
        // surrogate pair.
        const QString abstract = QString(40000, u'a') + QStringLiteral("\U0001D4D0");
        module->table.setText(Field::Serie, series);
        module->table.setText(Field::Abstrakt, abstract);
        module->table.setText(Field::Kuerzel, QString(60, u'k'));
        QVERIFY(module->table.post());
        SaveDatabase(module->table, path("long.qvd"));

        DataModule other;
        LoadDatabase(other.table, path("long.qvd"));
        // The record is found by its 60-character key, because after loading the records come back
        // in index order.
        QVERIFY(other.table.locate(Field::Kuerzel, QString(60, u'k')));
        QCOMPARE(other.table.text(Field::Serie), series);
        QCOMPARE(other.table.text(Field::Abstrakt), abstract);
    }

    // The save and the load agree on the largest value: what is saved can be opened again, and a value beyond
    // (counted in UTF-8 bytes, as the file holds it) is refused with the file left as it was.
    void aValueTheLoadWouldRefuseIsNotSaved_data()
    {
        QTest::addColumn<char16_t>("letter");
        QTest::addColumn<qsizetype>("length");
        QTest::addColumn<bool>("saved");
        QTest::newRow("64 MB") << u'a' << (qsizetype(64) << 20) << true;
        QTest::newRow("one byte more") << u'a' << (qsizetype(64) << 20) + 1 << false;
        // ü is two bytes in UTF-8, so 32 MiB + 1 letters make 64 MiB + 2 bytes. That is over the
        // limit with fewer letters than the first row.
        QTest::newRow("fewer letters than bytes") << u'ü' << (qsizetype(32) << 20) + 1 << false;
    }
    void aValueTheLoadWouldRefuseIsNotSaved()
    {
        QFETCH(char16_t, letter);
        QFETCH(qsizetype, length);
        QFETCH(bool, saved);
        fillSample(module->table);
        const QString file = path(QStringLiteral("limit.qvd"));
        SaveDatabase(module->table, file);
        const QByteArray before = contents(file);
        QVERIFY(module->table.locate(Field::Kuerzel, QStringLiteral("mu")));
        module->table.setText(Field::Abstrakt, QString(length, QChar(letter)));
        QVERIFY(module->table.post());

        if (saved) {
            SaveDatabase(module->table, file);
            Table loaded;
            LoadDatabase(loaded, file);
            QVERIFY(loaded.locate(Field::Kuerzel, QStringLiteral("mu")));
            QCOMPARE(loaded.text(Field::Abstrakt).size(), length);
            return;
        }
        try {
            SaveDatabase(module->table, file);
            QFAIL("the save wrote a value that the load refuses");
        } catch (const DatabaseError& error) {
            // The message must name the field, the record's key and the 64 MB limit.
            const QString message = QString::fromUtf8(error.what());
            QVERIFY2(message.contains(QStringLiteral("Abstrakt")) && message.contains(QStringLiteral("mu"))
                         && message.contains(QStringLiteral("64 MB")),
                     qPrintable(message));
        }
        // The failed save leaves the earlier file untouched.
        QCOMPARE(contents(file), before);
    }

    void exitSavesOnlyWhereNoOtherDatabaseIsReplaced_data()
    {
        QTest::addColumn<QString>("runFile");
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("expected");
        // The arguments are the run's file, the configured file and the default file. Each row
        // creates the files in existing and expects the target, where empty means no exit save.
        QTest::newRow("the run's file, even when gone") << "mine.qvd" << QStringList{"quorvel.qvd"} << "mine.qvd";
        QTest::newRow("configured file missing, default free") << "" << QStringList{} << "quorvel.qvd";
        QTest::newRow("configured file missing, default holds another") << "" << QStringList{"quorvel.qvd"} << "";
        QTest::newRow("configured file appeared during the run") << "" << QStringList{"mine.qvd"} << "";
    }
    void exitSavesOnlyWhereNoOtherDatabaseIsReplaced()
    {
        QFETCH(QString, runFile);
        QFETCH(QStringList, existing);
        QFETCH(QString, expected);
        QTemporaryDir folder;
        for (const QString& name : existing) {
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // An empty name stays an empty QString, so "no target" compares equal, not as a path to
        // the folder.
        const auto in = [&folder](const QString& name) { return name.isEmpty() ? QString() : folder.filePath(name); };
        QCOMPARE(ExitSaveTarget(in(runFile), in("mine.qvd"), in("quorvel.qvd")), in(expected));
    }

    void startupFallsBackToAnEmptyStandardTable_data()
    {
        QTest::addColumn<bool>("firstRun");
        QTest::newRow("first run: silent") << true;
        QTest::newRow("configured file missing: said at once") << false;
    }
    void startupFallsBackToAnEmptyStandardTable()
    {
        QFETCH(bool, firstRun);
        ScriptedServices script;
        // A first run points at the default path. A missing configured file must be reported with
        // its path.
        DatabasePath = firstRun ? DefaultDatabasePath() : path("nothing-here.qvd");
        fillSample(module->table);
        const StartupLoad load = LoadDatabaseAtStartup(*module);
        QVERIFY(!load.loaded);
        QCOMPARE(load.problem.isEmpty(), firstRun);
        QVERIFY2(firstRun || load.problem.contains(DatabasePath), qPrintable(load.problem));
        // The problem comes back in the result, and no dialog is shown.
        QVERIFY(script.calls.isEmpty());
        // The sample's 46th field is gone: the fallback is the 45 standard fields, no records, and
        // the Kuerzel index.
        QCOMPARE(module->table.fieldCount(), 45);
        QCOMPARE(module->table.recordCount(), 0);
        QCOMPARE(module->table.activeIndex(), QStringLiteral("index_Kuerzel"));
        QCOMPARE(module->bibFieldNames.size(), 45);
    }

    // Both messages are in the language of the interface.
    void unreadableFileIsMovedAsideBeforeTheFirstSave_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("startsEmpty");
        QTest::addColumn<QString>("kept");
        QTest::newRow("German") << 0 << "leeren Tabelle"
                                << "unver\u00e4ndert als";
        QTest::newRow("English") << 1000 << "empty table"
                                 << "kept unchanged as";
        QTest::newRow("French") << 2000 << "table vide"
                                << "telle quelle sous le nom";
        QTest::newRow("Spanish") << 3000 << "tabla vac\u00eda"
                                 << "sin cambios como";
    }
    void unreadableFileIsMovedAsideBeforeTheFirstSave()
    {
        QFETCH(int, language);
        QFETCH(QString, startsEmpty);
        QFETCH(QString, kept);
        LanguageOffset = language;
        // home is shared by all rows, so backups left by earlier rows are removed first, and the
        // count of 1 below holds.
        for (const QString& earlier : QDir(home.path()).entryList({"precious.unreadable-*.qvd"}))
            QFile::remove(path(earlier));
        ScriptedServices script;
        writeFile("precious.qvd", "not a database but the user's only copy");
        DatabasePath = path("precious.qvd");
        const StartupLoad load = LoadDatabaseAtStartup(*module);
        QCOMPARE(module->table.recordCount(), 0);
        // Before the first save, the exit target is still the unreadable file, because the save
        // moves it aside before writing.
        QCOMPARE(ExitSaveTarget({}, DatabasePath, path("other.qvd")), DatabasePath); // it is moved aside first

        // SaveDatabase returns a notice when it moved a file aside. The second save below returns
        // an empty one.
        const QString notice = SaveDatabase(module->table, DatabasePath);
        const QStringList backups = QDir(home.path()).entryList({"precious.unreadable-*.qvd"});
        QCOMPARE(backups.size(), 1);
        QFile backup(path(backups.first()));
        QVERIFY(backup.open(QIODevice::ReadOnly));
        QCOMPARE(backup.readAll(), QByteArray("not a database but the user's only copy"));
        // one problem at start-up, naming the file and the reason, and one notice when the file was moved aside
        QVERIFY(load.problem.contains(path("precious.qvd")));
        QVERIFY(load.problem.contains(QStringLiteral("not a complete zlib stream")));
        QVERIFY2(notice.contains(backups.first()), qPrintable(notice));
        QVERIFY2(load.problem.contains(startsEmpty), qPrintable(load.problem));
        QVERIFY2(notice.contains(kept), qPrintable(notice));
        // The next tests expect English, so the offset is reset here, before the checks below.
        LanguageOffset = 1000;

        // the new file is ours now: saving again moves nothing
        QCOMPARE(SaveDatabase(module->table, DatabasePath), QString());
        QCOMPARE(QDir(home.path()).entryList({"precious.unreadable-*.qvd"}).size(), 1);
        QVERIFY(script.calls.isEmpty());
    }

    void optionalFieldSettingsFollowTheOpenedTable()
    {
        IniFile& settings = SettingsFile();
        // Before the reconcile: one optional field, ONE at OptFeld0. The names now add TWO and
        // THREE at indexes 46 and 47.
        settings.writeInteger("OptFelder", "AnzOptFelder", 1);
        settings.writeString("OptFelder", "OptFeld0", "ONE");
        module->refreshBibFieldNames();
        QStringList names = module->bibFieldNames;
        names << "ONE"
              << "TWO"
              << "THREE";
        ReconcileOptionalFieldSettings(settings, names);
        QCOMPARE(settings.readString("OptFelder", "OptFeld1", ""), QStringLiteral("TWO"));
        QCOMPARE(settings.readString("OptFelder", "OptFeld2", ""), QStringLiteral("THREE"));
        // The new fields get ListView entries of "0". Field[45], which belonged to ONE, is left
        // absent.
        QVERIFY(!settings.valueExists("ListView", "Field[45]"));
        QCOMPARE(settings.readString("ListView", "Field[46]", ""), QStringLiteral("0"));
        QCOMPARE(settings.readString("ListView", "Field[47]", ""), QStringLiteral("0"));
        QCOMPARE(settings.readInteger("OptFelder", "AnzOptFelder", -1), 3);

        // With an old count of 2 and only standard names, OptFeld0 and OptFeld1 and the ListView
        // keys 45 and 46 are removed, and the count becomes 0.
        settings.writeInteger("OptFelder", "AnzOptFelder", 2);
        settings.writeBool("ListView", "Field[45]", true);
        ReconcileOptionalFieldSettings(settings, module->bibFieldNames);
        QVERIFY(!settings.valueExists("OptFelder", "OptFeld0"));
        QVERIFY(!settings.valueExists("OptFelder", "OptFeld1"));
        QVERIFY(!settings.valueExists("ListView", "Field[45]"));
        QVERIFY(!settings.valueExists("ListView", "Field[46]"));
        QVERIFY(settings.valueExists("OptFelder", "OptFeld2")); // beyond the old count: not touched
        QCOMPARE(settings.readInteger("OptFelder", "AnzOptFelder", -1), 0);
    }

    void optionalFieldCountOutOfRange_data()
    {
        QTest::addColumn<QString>("count");
        QTest::newRow("negative") << QStringLiteral("-7");
        QTest::newRow("largest integer") << QStringLiteral("2147483647");
        QTest::newRow("more than a table can have") << QStringLiteral("100000");
    }

    // A hand-edited count neither reaches before the standard fields nor walks through billions of keys.
    void optionalFieldCountOutOfRange()
    {
        QFETCH(QString, count);
        IniFile& settings = SettingsFile();
        // Negative, huge and over-large counts all end as 1, the one name that matches, and
        // OptFeld0 is kept.
        settings.writeString("OptFelder", "AnzOptFelder", count);
        settings.writeString("OptFelder", "OptFeld0", "ONE");
        module->refreshBibFieldNames();
        QStringList names = module->bibFieldNames;
        names << "ONE";
        ReconcileOptionalFieldSettings(settings, names);
        QCOMPARE(settings.readInteger("OptFelder", "AnzOptFelder", -1), 1);
        QCOMPARE(settings.readString("OptFelder", "OptFeld0", ""), QStringLiteral("ONE"));
    }
};

QTEST_GUILESS_MAIN(DatabaseFileTest)
#include "tst_databasefile.moc"
