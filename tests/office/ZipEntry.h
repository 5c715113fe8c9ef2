// One file out of a zip archive (a saved .odt or .docx), read through its central directory.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QtEndian>
#include <zlib.h>

// Returns the named entry's bytes, or empty bytes if the archive or the entry cannot be read.
inline QByteArray ZipEntry(const QString& archive, const QByteArray& name)
{
    QFile file(archive);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray zip = file.readAll();
    const auto u16 = [&zip](qsizetype at) { return qFromLittleEndian<quint16>(zip.constData() + at); };
    const auto u32 = [&zip](qsizetype at) { return qFromLittleEndian<quint32>(zip.constData() + at); };
    // The end-of-central-directory record starts with PK\5\6 and is at least 22 bytes. Searching
    // from the back skips any such bytes earlier in the archive.
    const qsizetype end = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (end < 0 || end + 22 > zip.size())
        return {};
    // Offset 16 of that record holds where the central directory starts, and offset 10 holds the
    // number of entries.
    qsizetype entry = u32(end + 16);
    for (int i = 0; i < u16(end + 10) && entry + 46 <= zip.size(); ++i) {
        // Each central header has 46 fixed bytes, then the name whose length is at offset 28.
        const quint16 nameSize = u16(entry + 28);
        if (zip.mid(entry + 46, nameSize) == name) {
            const qsizetype local = u32(entry + 42);
            // The data follows the entry's local header: 30 fixed bytes, then the name and extra
            // fields whose lengths are at offsets 26 and 28. The packed size is at offset 20 of
            // the central header.
            const QByteArray packed = zip.mid(local + 30 + u16(local + 26) + u16(local + 28), u32(entry + 20));
            // Compression method 0 means the entry is stored as it is.
            if (u16(entry + 10) == 0)
                return packed;
            // The buffer is sized to the unpacked size at offset 24, and Z_FINISH must end the
            // stream within it.
            QByteArray plain(qsizetype(u32(entry + 24)), '\0');
            z_stream stream{};
            inflateInit2(&stream, -MAX_WBITS); // raw deflate, as zip stores it
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
            stream.avail_in = uInt(packed.size());
            stream.next_out = reinterpret_cast<Bytef*>(plain.data());
            stream.avail_out = uInt(plain.size());
            const int result = inflate(&stream, Z_FINISH);
            inflateEnd(&stream);
            return result == Z_STREAM_END ? plain : QByteArray();
        }
        // Skips to the next header past the name, extra field and comment, whose lengths are at
        // offsets 28, 30 and 32.
        entry += 46 + nameSize + u16(entry + 30) + u16(entry + 32);
    }
    return {};
}
