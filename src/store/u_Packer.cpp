// zlib packing of buffers, whole or piece by piece.
#include "store/u_Packer.h"

#include <algorithm>
#include <zlib.h>

// The header only forward-declares z_stream_s, hence the pointer. make_unique value-initialises
// it, so zalloc, zfree and opaque are zero, which zlib requires before deflateInit and which makes
// it use its default allocators.
StreamCompressor::StreamCompressor()
    : z_(std::make_unique<z_stream_s>())
{
    if (deflateInit(z_.get(), 1) != Z_OK)
        throw PackError("compression could not start");
}

// This frees zlib's state whether finish ran or not.
StreamCompressor::~StreamCompressor() { deflateEnd(z_.get()); }

void StreamCompressor::add(QByteArrayView piece) { deflateInto(piece, Z_NO_FLUSH); }

QByteArray StreamCompressor::finish()
{
    // Z_FINISH makes deflate write out everything it still holds, plus the stream trailer.
    deflateInto({}, Z_FINISH);
    // The buffer is grown ahead of need, so only the first used_ bytes are output.
    packed_.truncate(used_);
    return std::move(packed_);
}

void StreamCompressor::deflateInto(QByteArrayView piece, int flush)
{
    z_->next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
    z_->avail_in = uInt(piece.size());
    int result = Z_OK;
    do {
        // The buffer grows once fewer than 4096 bytes are free, to the larger of double its size
        // and used_ plus 1 MiB. For example, an empty buffer grows to 1 MiB, and a 1 MiB buffer
        // with 1 MiB minus 100 bytes used grows to 2 MiB.
        if (packed_.size() - used_ < 4096)
            packed_.resize(std::max<qsizetype>(packed_.size() * 2, used_ + (qsizetype(1) << 20)));
        // avail_out is a uInt, so one call is given at most 1 GiB of room.
        const uInt room = uInt(std::min<qsizetype>(packed_.size() - used_, 1 << 30));
        z_->next_out = reinterpret_cast<Bytef*>(packed_.data() + used_);
        z_->avail_out = room;
        result = deflate(z_.get(), flush);
        used_ += room - z_->avail_out;
        if (result == Z_STREAM_ERROR)
            throw PackError("compression failed");
    } while (z_->avail_in > 0 || (flush == Z_FINISH && result != Z_STREAM_END));
}

void CompressStream(QByteArray& stream)
{
    StreamCompressor compressor;
    compressor.add(stream);
    stream = compressor.finish();
}

// The output starts at four times the input, with at least 4096 and at most maxSize plus 1 bytes.
// For example, a 1000-byte stream with maxSize 10000 starts at 4096 bytes and doubles while it is
// full, but never beyond maxSize plus 1.
void DecompressStream(QByteArray& stream, qsizetype maxSize)
{
    constexpr qsizetype BlockSize = 4096;
    // Value-initialising z zeroes the allocator fields, as inflateInit requires.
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
    // The loop stops on stream end, on any error, or once the output passes maxSize. In that last
    // case used is exactly maxSize plus 1, since the buffer is capped there.
    while (result == Z_OK && used <= maxSize) {
        if (used == unpacked.size())
            unpacked.resize(std::min(used * 2, capacity));
        const uInt room = uInt(std::min<qsizetype>(unpacked.size() - used, 1 << 30));
        z.next_out = reinterpret_cast<Bytef*>(unpacked.data() + used);
        z.avail_out = room;
        result = inflate(&z, Z_NO_FLUSH);
        used += room - z.avail_out;
    }
    // This is read before inflateEnd ends the stream, because it needs the state of z.
    const bool trailing = result == Z_STREAM_END && z.avail_in > 0;
    inflateEnd(&z);
    // The size limit is checked first, so an oversized stream is reported as too large even though
    // inflating it stopped early.
    if (used > maxSize)
        throw PackError("the data inflates to more than a database of its size can hold");
    if (result != Z_STREAM_END)
        throw PackError("the data is not a complete zlib stream");
    if (trailing)
        throw PackError("the data goes on after the end of its zlib stream");
    unpacked.truncate(used);
    stream = std::move(unpacked);
}
