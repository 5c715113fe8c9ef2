// zlib packing of in-memory buffers, as the database file uses it.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <memory>
#include <stdexcept>

struct z_stream_s;

struct PackError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A zlib stream at level 1 (fastest), built from pieces as they come: the whole uncompressed data is never held.
class StreamCompressor {
public:
    StreamCompressor();
    StreamCompressor(const StreamCompressor&) = delete;
    StreamCompressor& operator=(const StreamCompressor&) = delete;
    ~StreamCompressor();
    void add(QByteArrayView piece);
    QByteArray finish(); // the whole zlib stream of every piece added

private:
    void deflateInto(QByteArrayView piece, int flush);

    std::unique_ptr<z_stream_s> z_;
    QByteArray packed_;
    qsizetype used_ = 0;
};

// Replaces the buffer by its zlib stream, compressed at level 1 (fastest).
void CompressStream(QByteArray& stream);
// Replaces the zlib stream by its inflated content. Throws PackError when it is not one whole zlib stream (bytes
// after its end included) or when it would inflate to more than maxSize bytes.
void DecompressStream(QByteArray& stream, qsizetype maxSize);
