// Reading one member of a zip file: the central directory, then the member inflated with zlib.
#include "exchange/ZipEntry.h"

#include <QFile>
#include <QtEndian>
#include <zlib.h>

namespace {
// Signatures of the three zip records this reader uses, each compared as a little-endian 32-bit
// word read at the record's first byte.
constexpr quint32 EndOfDirectory = 0x06054b50;
constexpr quint32 DirectoryEntry = 0x02014b50;
constexpr quint32 LocalHeader = 0x04034b50;
// Size of the end-of-directory record without its trailing comment; the backward search starts
// this far from the file's end, so a file shorter than this gives a negative start and no result.
constexpr qsizetype EndOfDirectorySize = 22;

// Little-endian field readers at a byte offset; they do no bounds checking of their own.
quint16 u16(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}
quint32 u32(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

// Inflates raw deflate data (negative window bits, so no zlib header is expected) into a buffer of
// exactly the size the directory declares. The result counts only when the stream ends and exactly
// fills that buffer, so a member that inflates shorter or longer than declared gives none.
std::optional<QByteArray> inflateRaw(QByteArrayView packed, qsizetype size)
{
    QByteArray out(size, Qt::Uninitialized);
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = uInt(packed.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(size);
    // With Z_FINISH and all input and output supplied at once, this one call must finish the
    // stream.
    const int status = inflate(&stream, Z_FINISH);
    const bool whole = status == Z_STREAM_END && qsizetype(stream.total_out) == size;
    inflateEnd(&stream);
    return whole ? std::optional(out) : std::nullopt;
}
} // namespace

std::optional<QByteArray> ReadZipEntry(const QString& zipPath, const QString& name)
{
    QFile file(zipPath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray zip = file.readAll();
    // Searches backwards from the last place an end record fits, so an archive comment after it is
    // passed over; the match nearest the file's end is taken.
    qsizetype end = zip.size() - EndOfDirectorySize;
    while (end >= 0 && u32(zip, end) != EndOfDirectory)
        --end;
    if (end < 0)
        return std::nullopt;
    // In the end record, the total entry count sits at offset 10 and the directory's start offset
    // at 16.
    const int entries = u16(zip, end + 10);
    qsizetype at = u32(zip, end + 16);
    const QByteArray wanted = name.toUtf8();
    for (int entry = 0; entry < entries; ++entry) {
        // Each directory entry has 46 fixed bytes before its name; an entry that would reach into
        // the end record, or that lacks its signature, ends the search with nothing.
        if (at + 46 > end || u32(zip, at) != DirectoryEntry)
            return std::nullopt;
        const quint16 method = u16(zip, at + 10);
        const quint32 checksum = u32(zip, at + 16);
        const qsizetype packedSize = u32(zip, at + 20);
        const qsizetype size = u32(zip, at + 24);
        const qsizetype nameLength = u16(zip, at + 28);
        const qsizetype local = u32(zip, at + 42);
        // Names compare as exact UTF-8 bytes, case included, with the slice capped at the end
        // record. On a mismatch the walk skips 46 bytes plus the name, extra (length at offset 30)
        // and comment (offset 32): a 10-byte name with no extra or comment advances by 56.
        if (zip.sliced(at + 46, std::min(nameLength, end - at - 46)) != wanted) {
            at += 46 + nameLength + u16(zip, at + 30) + u16(zip, at + 32);
            continue;
        }
        if (local + 30 > end || u32(zip, local) != LocalHeader)
            return std::nullopt;
        // The data follows the local header's 30 bytes and its own name and extra lengths (offsets
        // 26 and 28), which are read here rather than taken from the directory entry.
        const qsizetype data = local + 30 + u16(zip, local + 26) + u16(zip, local + 28);
        if (data + packedSize > end)
            return std::nullopt;
        const QByteArrayView packed(zip.constData() + data, packedSize);
        // Method 0 (stored) must have equal packed and unpacked sizes, and method 8 is inflated;
        // any other method gives none.
        const std::optional<QByteArray> bytes =
            method == 0   ? (packedSize == size ? std::optional(packed.toByteArray()) : std::nullopt)
            : method == 8 ? inflateRaw(packed, size)
                          : std::nullopt;
        // The CRC-32 of the produced bytes must equal the directory's checksum before they are
        // returned.
        if (!bytes || crc32(0, reinterpret_cast<const Bytef*>(bytes->constData()), uInt(bytes->size())) != checksum)
            return std::nullopt;
        return bytes;
    }
    return std::nullopt;
}
