// zlib packing of whole in-memory buffers, as the database file uses it.
#pragma once

#include <QByteArray>
#include <stdexcept>

struct PackError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Replaces the buffer by its zlib stream, compressed at level 1 (fastest).
void CompressStream(QByteArray& stream);
// Replaces the zlib stream by its inflated content. Throws PackError when it is not one whole zlib stream (bytes
// after its end included) or when it would inflate to more than maxSize bytes.
void DecompressStream(QByteArray& stream, qsizetype maxSize);
