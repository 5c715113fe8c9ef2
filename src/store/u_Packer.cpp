// zlib packing of whole buffers.
#include "store/u_Packer.h"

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

void DecompressStream(QByteArray& stream)
{
    constexpr int BlockSize = 4096;
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        throw PackError("decompression could not start");
    z.next_in = reinterpret_cast<Bytef*>(stream.data());
    z.avail_in = uInt(stream.size());
    QByteArray unpacked;
    unpacked.reserve(stream.size() * 4);
    int result = Z_OK;
    while (result == Z_OK) {
        const qsizetype used = unpacked.size();
        unpacked.resize(used + BlockSize);
        z.next_out = reinterpret_cast<Bytef*>(unpacked.data() + used);
        z.avail_out = BlockSize;
        result = inflate(&z, Z_NO_FLUSH);
        unpacked.resize(used + BlockSize - z.avail_out);
        if (result == Z_BUF_ERROR && z.avail_in == 0)
            break;
    }
    inflateEnd(&z);
    if (result != Z_STREAM_END)
        throw PackError("the data is not a complete zlib stream");
    stream = std::move(unpacked);
}
