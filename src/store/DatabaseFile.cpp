// Reading and writing the database file.
#include "store/DatabaseFile.h"

#include "platform/FileReplace.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "store/Catalog.h"
#include "store/Compression.h"
#include "store/DataModule.h"
#include "store/DatabaseFileName.h"
#include "store/DatabaseFiles.h"
#include "store/OptionalFields.h"
#include "store/Table.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringEncoder>
#include <algorithm>
#include <cstring>
#include <limits>
#include <system_error>

static const QByteArray Magic("QVDB");
static constexpr quint32 FormatVersion = 1;

// Paths of files that existed at start-up but could not be read.
static QStringList unreadableAtStartup;

namespace {

// Writes into a buffer of its own and hands it to the sink whenever it fills, and at the end.
class Writer {
public:
    explicit Writer(const std::function<void(QByteArrayView)>& sink)
        : sink_(sink)
    {
        out_.resize(1 << 20);
    }
    void finish() { flush(); }
    void raw(const QByteArray& bytes)
    {
        std::memcpy(room(bytes.size()), bytes.constData(), size_t(bytes.size()));
        used_ += bytes.size();
    }
    void byte(quint8 value)
    {
        *room(1) = char(value);
        ++used_;
    }
    void number(quint64 value) { used_ += putNumber(room(10), value); }
    void text(QStringView value)
    {
        if (asciiText(value))
            return;
        // The length goes before the bytes but is known only after encoding: encode behind the widest
        // length a field can need, then move the bytes up to the length actually written.
        constexpr qsizetype LengthRoom = 5;
        char* start = room(LengthRoom + qsizetype(encoder_.requiredSpace(value.size())));
        char* end = encoder_.appendToBuffer(start + LengthRoom, value);
        const qsizetype size = end - (start + LengthRoom);
        const qsizetype lengthSize = putNumber(start, quint64(size));
        std::memmove(start + lengthSize, start + LengthRoom, size_t(size));
        used_ += lengthSize + size;
    }

private:
    // Nearly every value is ASCII: its length is known before its bytes, which are narrowed in one pass without the
    // general encoder's cost per call. False, with nothing written, for a value that is not ASCII.
    bool asciiText(QStringView value)
    {
        char* start = room(10 + value.size());
        char* out = start + putNumber(start, quint64(value.size()));
        const char16_t* text = value.utf16();
        for (qsizetype i = 0; i < value.size(); ++i) {
            if (text[i] >= 0x80)
                return false;
            *out++ = char(text[i]);
        }
        used_ += out - start;
        return true;
    }
    static qsizetype putNumber(char* at, quint64 value)
    {
        char* p = at;
        while (value >= 0x80) {
            *p++ = char(quint8(value | 0x80));
            value >>= 7;
        }
        *p++ = char(quint8(value));
        return p - at;
    }
    char* room(qsizetype size)
    {
        if (used_ + size > out_.size()) {
            flush();
            if (size > out_.size())
                out_.resize(size);
        }
        return out_.data() + used_;
    }
    void flush()
    {
        if (used_ > 0)
            sink_(QByteArrayView(out_.constData(), used_));
        used_ = 0;
    }

    const std::function<void(QByteArrayView)>& sink_;
    QByteArray out_;
    qsizetype used_ = 0;
    QStringEncoder encoder_{QStringEncoder::Utf8};
};

// Bounds no real collection reaches (a long abstract is some ten kilobytes, 100,000 records some hundred megabytes):
// a file beyond them is crafted or damaged, and is refused before it takes the memory it asks for.
constexpr qsizetype MaxValueBytes = qsizetype(64) << 20;
constexpr qsizetype MaxInflatedBytes = qsizetype(1) << 30;

// Reads the inner layer as it comes, holding only what is not yet parsed (and a value whole).
class Reader {
public:
    // fill(out, room) puts the next bytes of the inner layer into out and returns how many, 0 at its end; the whole
    // layer may hold at most limit bytes. advanced is called after each piece taken in.
    using Fill = std::function<qsizetype(char* out, qsizetype room)>;
    Reader(Fill fill, qsizetype limit, std::function<void()> advanced = {})
        : fill_(std::move(fill))
        , advanced_(std::move(advanced))
        , limit_(limit)
        , buffer_(PieceSize, Qt::Uninitialized)
    {}
    quint8 byte()
    {
        need(1);
        return quint8(buffer_[pos_++]);
    }
    quint64 number()
    {
        quint64 value = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const quint8 b = byte();
            value |= quint64(b & 0x7f) << shift;
            if (!(b & 0x80))
                return value;
        }
        throw DatabaseError("the database file holds a malformed number");
    }
    // A count of items that take at least itemSize bytes each, so that no count can ask for more than the layer holds.
    qsizetype count(qsizetype itemSize, const char* what)
    {
        const quint64 value = number();
        if (value > quint64(left() / itemSize))
            throw DatabaseError(std::string("the database file holds a malformed ") + what);
        return qsizetype(value);
    }
    QString text()
    {
        const quint64 size = number();
        if (size > quint64(left()))
            throw DatabaseError(InflationLimitMessage(limit_).toStdString());
        if (size > quint64(MaxValueBytes))
            throw DatabaseError(QStringLiteral("the database file holds a value of %1 MB, more than the %2 MB any "
                                               "database holds")
                                    .arg(size >> 20)
                                    .arg(MaxValueBytes >> 20)
                                    .toStdString());
        need(qsizetype(size));
        const QString value = QString::fromUtf8(buffer_.constData() + pos_, qsizetype(size));
        pos_ += qsizetype(size);
        return value;
    }
    QByteArray raw(qsizetype size)
    {
        need(size);
        QByteArray value(buffer_.constData() + pos_, size);
        pos_ += size;
        return value;
    }
    bool atEnd()
    {
        if (pos_ < end_)
            return false;
        keepUnparsed();
        return (end_ = fill_(buffer_.data(), buffer_.size())) == 0;
    }

private:
    static constexpr qsizetype PieceSize = qsizetype(1) << 20;

    // What the layer may still hold beyond the bytes parsed.
    qsizetype left() const { return limit_ - (parsed_ + pos_); }
    void keepUnparsed()
    {
        std::memmove(buffer_.data(), buffer_.constData() + pos_, size_t(end_ - pos_));
        parsed_ += pos_;
        end_ -= pos_;
        pos_ = 0;
    }
    void need(qsizetype size)
    {
        if (end_ - pos_ >= size)
            return;
        keepUnparsed();
        if (buffer_.size() < size)
            buffer_.resize(size);
        while (end_ < size) {
            const qsizetype got = fill_(buffer_.data() + end_, buffer_.size() - end_);
            if (got == 0)
                throw DatabaseError("the database file ends too early");
            end_ += got;
        }
        if (advanced_)
            advanced_();
    }

    Fill fill_;
    std::function<void()> advanced_;
    qsizetype limit_;
    QByteArray buffer_;
    qsizetype pos_ = 0;    // of the next byte to parse in buffer_
    qsizetype end_ = 0;    // of the bytes filled in buffer_
    qsizetype parsed_ = 0; // bytes of the layer parsed before buffer_'s first
};

// A value the load would refuse is never written: the database could not be opened again.
void CheckValueSize(const Table& table, Bookmark record, int field, QStringView value)
{
    // A UTF-16 unit takes at most three bytes in UTF-8: only a value near the limit is measured.
    if (value.size() * 3 <= MaxValueBytes)
        return;
    const qsizetype bytes = value.toUtf8().size();
    if (bytes <= MaxValueBytes)
        return;
    throw DatabaseError(QStringLiteral("The field %1 of the record %2 holds %3 bytes, more than the %4 MB a database "
                                       "can hold; nothing was saved. Shorten the value and save again.")
                            .arg(table.fields()[field].name, table.viewAt(record, Field::Kuerzel).toString())
                            .arg(bytes)
                            .arg(MaxValueBytes >> 20)
                            .toStdString());
}

// The 45 standard fields must stand first with their names and types, since code addresses them by number;
// optional fields are named text fields that no other field's name repeats. Sizes limit nothing and are not checked.
void CheckFields(const QList<FieldDef>& fields)
{
    if (fields.size() < StandardFieldCount)
        throw DatabaseError("the database file lacks standard fields");
    QSet<QString> names;
    for (int n = 0; n < fields.size(); ++n) {
        const FieldDef& field = fields[n];
        const bool fits = n < StandardFieldCount ? field.name == QLatin1String(StandardFields[n].name)
                                                       && field.type == StandardFields[n].type
                                                 : !field.name.trimmed().isEmpty() && field.type == FieldType::Text;
        if (!fits)
            throw DatabaseError(
                QStringLiteral("the database file holds a wrong definition of field %1").arg(n).toStdString());
        const QString folded = field.name.toCaseFolded();
        if (names.contains(folded))
            throw DatabaseError(
                QStringLiteral("the database file defines the field %1 twice").arg(field.name).toStdString());
        names.insert(folded);
    }
}

// Level 1 packs even a run of one byte only about 230 times, so no file we wrote claims more than 256 times its
// size; one that does is crafted or damaged, and is refused before it takes the memory it asks for.
// zlib takes at most this many bytes in one piece; no database we write comes near it.
constexpr qint64 MaxDatabaseFileBytes = (qint64(1) << 32) - 1;

qsizetype MaxInnerSize(qsizetype fileSize)
{
    constexpr qsizetype Floor = qsizetype(1) << 20;
    constexpr qsizetype Multiple = 256;
    return std::min(Floor + fileSize * Multiple, MaxInflatedBytes);
}

} // namespace

QByteArray SerializeTable(const Table& table)
{
    QByteArray whole;
    SerializeTable(table, [&whole](QByteArrayView piece) { whole += piece; });
    return whole;
}

void SerializeTable(const Table& table, const std::function<void(QByteArrayView)>& sink)
{
    Writer writer(sink);
    writer.raw(Magic);
    writer.number(FormatVersion);
    writer.number(quint64(table.fieldCount()));
    for (const FieldDef& field : table.fields()) {
        writer.text(field.name);
        writer.byte(field.type == FieldType::Date ? 1 : 0);
        writer.number(quint64(field.size));
    }
    const std::vector<Bookmark> records = table.allInOrder();
    writer.number(records.size());
    for (Bookmark record : records) {
        writer.number(quint64(table.filledCount(record)));
        table.visitFilled(record, [&](int field, QStringView value) {
            CheckValueSize(table, record, field, value);
            writer.number(quint64(field));
            writer.text(value);
        });
    }
    writer.finish();
}

QByteArray PackTable(const Table& table)
{
    BackgroundCompressor compressor;
    SerializeTable(table, [&compressor](QByteArrayView piece) { compressor.add(piece); });
    return compressor.finish();
}

namespace {

void ReadTable(Table& table, Reader& reader)
{
    if (reader.raw(Magic.size()) != Magic)
        throw DatabaseError("the file is not a Quorvel database");
    if (reader.number() != FormatVersion)
        throw DatabaseError("the database file was written by a newer version");
    // A field definition takes at least three bytes (name length, type, size), a record one, a filled field two.
    // Lists grow as their items are read: a count only bounds them.
    const qsizetype fieldCount = reader.count(3, "field count");
    QList<FieldDef> fields;
    for (qsizetype n = 0; n < fieldCount; ++n) {
        FieldDef field;
        field.name = reader.text();
        field.type = reader.byte() == 1 ? FieldType::Date : FieldType::Text;
        field.size = int(std::min<quint64>(reader.number(), std::numeric_limits<int>::max()));
        fields << field;
    }
    CheckFields(fields);
    const qsizetype count = reader.count(1, "record count");
    Table loaded;
    loaded.setFields(fields);
    for (qsizetype record = 0; record < count; ++record) {
        const qsizetype filled = reader.count(2, "field count of a record");
        if (filled > fields.size())
            throw DatabaseError("the database file names a field that does not exist or names it twice");
        std::vector<Table::Cell> cells(static_cast<size_t>(filled));
        int previous = -1;
        for (Table::Cell& cell : cells) {
            const quint64 field = reader.number();
            if (field >= quint64(fields.size()) || int(field) <= previous)
                throw DatabaseError("the database file names a field that does not exist or names it twice");
            previous = cell.field = int(field);
            cell.value = reader.text();
        }
        loaded.loadRecord(std::move(cells));
    }
    if (!reader.atEnd())
        throw DatabaseError("the database file holds data after its records");
    table.adoptContents(loaded);
}

} // namespace

void DeserializeTable(Table& table, const QByteArray& data)
{
    qsizetype offset = 0;
    Reader reader(
        [&data, &offset](char* out, qsizetype room) {
            const qsizetype size = std::min(room, data.size() - offset);
            std::memcpy(out, data.constData() + offset, size_t(size));
            offset += size;
            return size;
        },
        data.size());
    ReadTable(table, reader);
}

QString SaveDatabase(Table& table, const QString& path)
{
    table.checkBrowseMode();
    const QByteArray packed = PackTable(table);
    const QString notice = ProtectUnreadableDatabase(path);
    QString error;
    if (!ReplaceFileContents(path, packed, &error))
        throw DatabaseError(QStringLiteral("Cannot write %1: %2").arg(path, error).toStdString());
    return notice;
}

void LoadDatabase(Table& table, const QString& path, const LoadProgress& progress)
{
    const SideFilesLock sideFiles(path); // finishes a change of the database and its side files that a kill cut short
    if (!sideFiles.held())
        throw DatabaseError(sideFiles.error().toStdString());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DatabaseError(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()).toStdString());
    if (file.size() > MaxDatabaseFileBytes)
        throw DatabaseError(
            QStringLiteral("%1 is larger than 4 GB: not a database Quorvel wrote").arg(path).toStdString());
    try {
        BackgroundInflater inflater(file, MaxInnerSize(file.size()));
        int percent = -1;
        Reader reader([&inflater](char* out, qsizetype room) { return inflater.read(out, room); }, inflater.maxSize(),
                      [&inflater, &percent, &progress] {
                          if (progress && inflater.percentRead() != percent)
                              progress(percent = inflater.percentRead());
                      });
        ReadTable(table, reader);
    } catch (const PackError& error) {
        throw DatabaseError(error.what());
    } catch (const std::bad_alloc&) {
        throw DatabaseError(QStringLiteral("there is not enough memory to load %1 (%2 MB packed)")
                                .arg(path)
                                .arg(qMax<qint64>(file.size() >> 20, 1))
                                .toStdString());
    } catch (const std::system_error& error) {
        throw DatabaseError(
            QStringLiteral("%1 could not be loaded: %2").arg(path, QString::fromLocal8Bit(error.what())).toStdString());
    }
}

StartupLoad LoadDatabaseAtStartup(DataModule& module)
{
    StartupLoad result{true, {}};
    try {
        LoadDatabase(module.table, DatabasePath);
    } catch (const DatabaseError& error) {
        result.loaded = false;
        const QString path = QFileInfo(DatabasePath).absoluteFilePath();
        const bool exists = QFileInfo::exists(path);
        if (exists)
            unreadableAtStartup << path;
        // A missing default file is the first run; any other failure the user must hear of now, not at exit.
        if (exists || path != QFileInfo(DefaultDatabasePath()).absoluteFilePath())
            result.problem =
                CatalogText(660).arg(path, QString::fromUtf8(error.what()), exists ? CatalogText(661) : QString());
        DataModule::createSchema(module.table);
    }
    DataModule::definePrimaryIndex(module.table);
    module.refreshBibFieldNames();
    return result;
}

QString ExitSaveTarget(const QString& runFile, const QString& databasePath, const QString& defaultPath)
{
    if (!runFile.isEmpty())
        return runFile;
    const QString target = QFileInfo::exists(databasePath) ? databasePath : defaultPath;
    const QString absolute = QFileInfo(target).absoluteFilePath();
    return !QFileInfo::exists(absolute) || unreadableAtStartup.contains(absolute) ? target : QString();
}

QString ProtectUnreadableDatabase(const QString& path)
{
    const QString target = QFileInfo(path).absoluteFilePath();
    if (!unreadableAtStartup.removeAll(target) || !QFileInfo::exists(target))
        return {};
    const QFileInfo info(target);
    const QString backup =
        info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".unreadable-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")) + QLatin1Char('.') + info.suffix();
    if (!QFile::rename(target, backup))
        throw DatabaseError(CatalogText(663).arg(target).toStdString());
    return CatalogText(662).arg(target, backup);
}

void ReconcileOptionalFieldSettings(IniFile& settings, const QStringList& bibFieldNames)
{
    const QString section = QStringLiteral("OptFelder");
    const QString listView = QStringLiteral("ListView");
    // A count the program cannot have written (edited by hand or damaged) is taken as the nearest one it can.
    const int n = std::clamp(settings.readInteger(section, QStringLiteral("AnzOptFelder"), 0), 0, MaxOptionalFields);
    const int m = int(bibFieldNames.size()) - 1 - (StandardFieldCount - 1);
    const auto listKey = [](int f) { return QStringLiteral("Field[%1]").arg(f); };
    const auto optKey = [](int j) { return QStringLiteral("OptFeld%1").arg(j - 1); };
    for (int j = n + 1; j <= m; ++j) {
        const int f = StandardFieldCount - 1 + j;
        settings.writeBool(listView, listKey(f), false);
        settings.writeString(section, optKey(j), bibFieldNames[f]);
    }
    for (int j = m + 1; j <= n; ++j) {
        const int f = StandardFieldCount - 1 + j;
        settings.deleteKey(listView, listKey(f));
        settings.deleteKey(section, optKey(j));
    }
    settings.writeInteger(section, QStringLiteral("AnzOptFelder"), m);
}
