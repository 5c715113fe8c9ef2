// zlib packing of in-memory buffers, as the database file uses it.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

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

// The same stream as StreamCompressor's, compressed on a thread of its own: add() hands a copy of the piece over
// and returns, so that making the next piece and compressing this one overlap on a machine of two cores or more.
class BackgroundCompressor {
public:
    BackgroundCompressor();
    BackgroundCompressor(const BackgroundCompressor&) = delete;
    BackgroundCompressor& operator=(const BackgroundCompressor&) = delete;
    ~BackgroundCompressor();
    void add(QByteArrayView piece);
    QByteArray finish(); // throws what the thread met (PackError, std::bad_alloc)

private:
    void compressPieces();
    void stop();

    StreamCompressor compressor_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<QByteArray> pieces_;
    bool finishing_ = false;
    std::exception_ptr error_;
    std::thread thread_;
};

// Inflates a zlib stream read from a device piece by piece: neither the whole stream nor its whole content is held.
class StreamInflater {
public:
    // Refuses a stream that inflates to more than maxSize bytes.
    StreamInflater(QIODevice& device, qsizetype maxSize);
    StreamInflater(const StreamInflater&) = delete;
    StreamInflater& operator=(const StreamInflater&) = delete;
    ~StreamInflater();
    // Inflates up to room bytes into out; 0 once the stream has ended. Throws PackError when the data is not one
    // whole zlib stream (bytes after its end included) or inflates to more than maxSize bytes.
    qsizetype read(char* out, qsizetype room);
    qsizetype inflated() const { return inflated_; }
    qsizetype maxSize() const { return maxSize_; }
    int percentRead() const; // of the device

private:
    QIODevice& device_;
    std::unique_ptr<z_stream_s> z_;
    QByteArray input_;
    qsizetype inflated_ = 0;
    qsizetype maxSize_;
    bool ended_ = false;
};

// StreamInflater's stream inflated on a thread of its own a few pieces ahead of the reader, so that inflating and
// reading what came out overlap on a machine of two cores or more.
class BackgroundInflater {
public:
    BackgroundInflater(QIODevice& device, qsizetype maxSize);
    BackgroundInflater(const BackgroundInflater&) = delete;
    BackgroundInflater& operator=(const BackgroundInflater&) = delete;
    ~BackgroundInflater();
    // As StreamInflater::read; throws what the thread met (PackError, std::bad_alloc) where the stream met it.
    qsizetype read(char* out, qsizetype room);
    qsizetype maxSize() const { return inflater_.maxSize(); }
    int percentRead() const { return percent_; }

private:
    void inflatePieces();
    void stop();

    StreamInflater inflater_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<QByteArray> pieces_;
    QByteArray current_;
    qsizetype used_ = 0; // of current_
    bool ended_ = false;
    bool stopping_ = false;
    std::exception_ptr error_;
    std::atomic<int> percent_ = 0;
    std::thread thread_;
};

// Why a stream that would inflate to more than maxSize bytes is refused.
QString InflationLimitMessage(qsizetype maxSize);

// Replaces the buffer by its zlib stream, compressed at level 1 (fastest).
void CompressStream(QByteArray& stream);
// Replaces the zlib stream by its inflated content. Throws PackError when it is not one whole zlib stream (bytes
// after its end included) or when it would inflate to more than maxSize bytes.
void DecompressStream(QByteArray& stream, qsizetype maxSize);
