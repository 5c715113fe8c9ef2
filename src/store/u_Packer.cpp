// zlib packing of whole buffers.
#include "store/u_Packer.h"

#include <algorithm>
#include <zlib.h>

void CompressStream(QByteArray& stream)
{
    uLongf size = compressBound(uLong(stream.size()));
    QByteArray packed(qsizetype(size), Qt::Uninitialized);
    const int result = compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                                 reinterpret_cast<const Bytef*>(stream.constData()), uLong(stream.size()), 1);
    if (result != Z_OK)
        throw PackError("compression failed");
    packed.truncate(qsizetype(size));
    stream = std::move(packed);
}

void DecompressStream(QByteArray& stream, qsizetype maxSize)
{
    constexpr qsizetype BlockSize = 4096;
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        throw PackError("decompression could not start");
    z.next_in = reinterpret_cast<Bytef*>(stream.data());
    z.avail_in = uInt(stream.size());
    // One byte of room beyond the limit tells a stream that goes on from one that ends at the limit.
    const qsizetype capacity = maxSize + 1;
    QByteArray unpacked(std::min(std::max(stream.size() * 4, BlockSize), capacity), Qt::Uninitialized);
    qsizetype used = 0;
    int result = Z_OK;
    while (result == Z_OK && used <= maxSize) {
        if (used == unpacked.size())
            unpacked.resize(std::min(used * 2, capacity));
        const uInt room = uInt(std::min<qsizetype>(unpacked.size() - used, 1 << 30));
        z.next_out = reinterpret_cast<Bytef*>(unpacked.data() + used);
        z.avail_out = room;
        result = inflate(&z, Z_NO_FLUSH);
        used += room - z.avail_out;
    }
    const bool trailing = result == Z_STREAM_END && z.avail_in > 0;
    inflateEnd(&z);
    if (used > maxSize)
        throw PackError("the data inflates to more than a database of its size can hold");
    if (result != Z_STREAM_END)
        throw PackError("the data is not a complete zlib stream");
    if (trailing)
        throw PackError("the data goes on after the end of its zlib stream");
    unpacked.truncate(used);
    stream = std::move(unpacked);
}
