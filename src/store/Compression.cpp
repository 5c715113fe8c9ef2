// zlib packing of buffers, whole or piece by piece.
#include "store/Compression.h"

#include <QString>
#include <algorithm>
#include <cstring>
#include <vector>
#include <zlib.h>

StreamCompressor::StreamCompressor()
    : z_(std::make_unique<z_stream_s>())
{
    // Level 1 is zlib's fastest setting. A failed start throws from the constructor, so the
    // destructor's deflateEnd only ever meets a stream that started.
    if (deflateInit(z_.get(), 1) != Z_OK)
        throw PackError("compression could not start");
}

StreamCompressor::~StreamCompressor()
{
    deflateEnd(z_.get());
}

void StreamCompressor::add(QByteArrayView piece)
{
    deflateInto(piece, Z_NO_FLUSH);
}

QByteArray StreamCompressor::finish()
{
    // With no input, Z_FINISH drains what deflate still holds. packed_ grows in steps ahead of
    // use, so it is then cut to the used_ bytes before being handed out.
    deflateInto({}, Z_FINISH);
    packed_.truncate(used_);
    return std::move(packed_);
}

void StreamCompressor::deflateInto(QByteArrayView piece, int flush)
{
    z_->next_in = reinterpret_cast<Bytef*>(const_cast<char*>(piece.data()));
    z_->avail_in = uInt(piece.size());
    int result = Z_OK;
    // The loop runs until deflate has taken all the input and, when finishing, until it reports
    // the stream's end. A full output buffer only means another round with more room.
    do {
        // Growth doubles the buffer, but always to at least 1 MiB past used_. An empty buffer
        // becomes 1 MiB; a nearly full 3 MiB buffer becomes 6 MiB.
        if (packed_.size() - used_ < 4096)
            packed_.resize(std::max<qsizetype>(packed_.size() * 2, used_ + (qsizetype(1) << 20)));
        // avail_out is a 32-bit uInt, so one call is offered at most 1 GiB of the free room; the
        // loop covers the rest.
        const uInt room = uInt(std::min<qsizetype>(packed_.size() - used_, 1 << 30));
        z_->next_out = reinterpret_cast<Bytef*>(packed_.data() + used_);
        z_->avail_out = room;
        result = deflate(z_.get(), flush);
        used_ += room - z_->avail_out;
        // Z_BUF_ERROR, meaning a round made no progress, ends nothing here; only Z_STREAM_ERROR
        // counts as failure.
        if (result == Z_STREAM_ERROR)
            throw PackError("compression failed");
    } while (z_->avail_in > 0 || (flush == Z_FINISH && result != Z_STREAM_END));
}

// The thread starts at once and runs on this object's members. thread_ is declared last, so the
// mutex, queue and compressor already exist when it starts.
BackgroundCompressor::BackgroundCompressor()
    : thread_([this] { compressPieces(); })
{}

BackgroundCompressor::~BackgroundCompressor()
{
    // stop joins the thread before the members it uses are destroyed. After finish() it returns at
    // once, since the thread is no longer joinable.
    stop();
}

void BackgroundCompressor::add(QByteArrayView piece)
{
    // Two pieces waiting at most, so that a slow thread never makes the whole data pile up.
    constexpr size_t Waiting = 2;
    std::unique_lock lock(mutex_);
    // The caller blocks while two pieces already wait, which holds the producer to the compressing
    // thread's pace.
    changed_.wait(lock, [this] { return pieces_.size() < Waiting; });
    // The bytes are copied, because the view belongs to the caller and may change once add
    // returns.
    pieces_.emplace_back(piece.data(), piece.size());
    changed_.notify_all();
}

void BackgroundCompressor::compressPieces()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        // The thread ends only when finishing_ is set and the queue is empty, so pieces queued
        // before stop() are still compressed.
        changed_.wait(lock, [this] { return !pieces_.empty() || finishing_; });
        if (pieces_.empty())
            return;
        const QByteArray piece = std::move(pieces_.front());
        pieces_.pop_front();
        // Frees an add() that is waiting for a slot, since both sides wait on the same condition
        // variable.
        changed_.notify_all();
        // Compressing runs unlocked so add can queue the next piece meanwhile. compressor_ and
        // error_ are touched only by this thread until stop() has joined it.
        lock.unlock();
        try {
            if (!error_)
                compressor_.add(piece);
        } catch (...) {
            // Out of memory as well as a zlib error: thrown by finish() as on the caller's own thread, never
            // ending the program; the pieces still coming are passed over.
            error_ = std::current_exception();
        }
        lock.lock();
    }
}

void BackgroundCompressor::stop()
{
    // The early return lets stop run twice, from finish() and again from the destructor.
    if (!thread_.joinable())
        return;
    {
        const std::lock_guard lock(mutex_);
        // finishing_ is set under the mutex, so the thread cannot miss the wakeup between testing
        // its predicate and waiting.
        finishing_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

QByteArray BackgroundCompressor::finish()
{
    stop();
    // error_ is read only after the join, when no thread writes it any more.
    if (error_)
        std::rethrow_exception(error_);
    return compressor_.finish();
}

void CompressStream(QByteArray& stream)
{
    // stream is assigned only after finish() succeeded, so on a throw the caller keeps the
    // original bytes.
    StreamCompressor compressor;
    compressor.add(stream);
    stream = compressor.finish();
}

QString InflationLimitMessage(qsizetype maxSize)
{
    // The limit is rounded up to whole MiB: 1 byte and 1,048,576 bytes both give 1, while
    // 1,048,577 bytes gives 2.
    return QStringLiteral("the data inflates to more than %1 MB, more than a database of its size holds")
        .arg((maxSize + (1 << 20) - 1) >> 20);
}

StreamInflater::StreamInflater(QIODevice& device, qsizetype maxSize)
    : device_(device)
    , z_(std::make_unique<z_stream_s>())
    , input_(qsizetype(1) << 18, Qt::Uninitialized)
    , maxSize_(maxSize)
{
    if (inflateInit(z_.get()) != Z_OK)
        throw PackError("decompression could not start");
}

StreamInflater::~StreamInflater()
{
    inflateEnd(z_.get());
}

int StreamInflater::percentRead() const
{
    const qint64 size = device_.size();
    // Only bytes inflate has taken count: the device position less what still waits in input_. At
    // position 512 KiB with 100 KiB unused in a 1 MiB file, this gives 40. An empty or unknown
    // size gives 0.
    return size > 0 ? int((device_.pos() - z_->avail_in) * 100 / size) : 0;
}

qsizetype StreamInflater::read(char* out, qsizetype room)
{
    // After Z_STREAM_END every later call returns 0 without touching zlib.
    if (ended_)
        return 0;
    z_->next_out = reinterpret_cast<Bytef*>(out);
    z_->avail_out = uInt(std::min<qsizetype>(room, 1 << 30));
    const uInt space = z_->avail_out;
    // The loop runs until out is full or the stream ends. The device is read again only once zlib
    // has taken all of the previous read.
    while (z_->avail_out > 0) {
        if (z_->avail_in == 0) {
            const qint64 got = device_.read(input_.data(), input_.size());
            if (got < 0)
                throw PackError(
                    QStringLiteral("the file could not be read: %1").arg(device_.errorString()).toStdString());
            if (got == 0)
                throw PackError("the data is not a complete zlib stream");
            z_->next_in = reinterpret_cast<Bytef*>(input_.data());
            z_->avail_in = uInt(got);
        }
        const int result = inflate(z_.get(), Z_NO_FLUSH);
        if (result == Z_STREAM_END) {
            ended_ = true;
            // Bytes left in input_ or on the device after the stream's end make the whole data
            // invalid.
            if (z_->avail_in > 0 || !device_.atEnd())
                throw PackError("the data goes on after the end of its zlib stream");
            break;
        }
        // Z_BUF_ERROR only means no progress this round; any other result, such as Z_DATA_ERROR,
        // is damaged data.
        if (result != Z_OK && result != Z_BUF_ERROR)
            throw PackError("the data is not a complete zlib stream");
    }
    const qsizetype produced = space - z_->avail_out;
    inflated_ += produced;
    // The total is checked after each call, so the call that carries it past maxSize throws.
    if (inflated_ > maxSize_)
        throw PackError(InflationLimitMessage(maxSize_).toStdString());
    return produced;
}

BackgroundInflater::BackgroundInflater(QIODevice& device, qsizetype maxSize)
    : inflater_(device, maxSize)
    , thread_([this] { inflatePieces(); })
{}

BackgroundInflater::~BackgroundInflater()
{
    stop();
}

void BackgroundInflater::stop()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void BackgroundInflater::inflatePieces()
{
    constexpr qsizetype PieceSize = qsizetype(1) << 20;
    // Two pieces waiting at most, so that a slow reader never makes the whole content pile up.
    constexpr size_t Waiting = 2;
    for (;;) {
        QByteArray piece;
        std::exception_ptr error;
        // Inflating runs outside the lock. Any exception, bad_alloc included, is caught and handed
        // to the reader, since one escaping the thread function would end the program.
        try {
            piece.resize(PieceSize);
            piece.truncate(inflater_.read(piece.data(), piece.size()));
            // percent_ is atomic because percentRead() reads it from the reader's thread.
            percent_ = inflater_.percentRead();
        } catch (...) {
            error = std::current_exception();
        }
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return pieces_.size() < Waiting || stopping_; });
        // When stop() was called, the piece just made is dropped.
        if (stopping_)
            return;
        // An empty piece is the stream's end. ended_ tells read() that no more pieces follow, with
        // error_ set when the thread failed.
        if (error || piece.isEmpty()) {
            error_ = error;
            ended_ = true;
            changed_.notify_all();
            return;
        }
        pieces_.push_back(std::move(piece));
        changed_.notify_all();
    }
}

qsizetype BackgroundInflater::read(char* out, qsizetype room)
{
    // A new piece is fetched only when the current one is used up, so most calls copy without
    // locking.
    if (used_ == current_.size()) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !pieces_.empty() || ended_; });
        // Pieces queued before an end or error are all delivered first, so the error surfaces
        // where the stream met it.
        if (pieces_.empty()) {
            if (error_)
                std::rethrow_exception(error_);
            return 0;
        }
        current_ = std::move(pieces_.front());
        pieces_.pop_front();
        used_ = 0;
        changed_.notify_all();
    }
    // A call never spans two pieces, so it may return fewer than room bytes before the end.
    const qsizetype size = std::min(room, current_.size() - used_);
    std::memcpy(out, current_.constData() + used_, size_t(size));
    used_ += size;
    return size;
}

namespace {
struct Inflation {
    qsizetype size = 0; // every byte inflated, stored or only counted
    int result = Z_OK;
    bool trailing = false; // bytes follow the end of the zlib stream
};

// Inflates the stream into out (room bytes), and what does not fit there through a small block that only counts,
// until the stream ends or more than limit bytes came out: a stream that inflates beyond its bounds costs time,
// never the memory it claims.
Inflation inflateStream(const QByteArray& stream, char* out, qsizetype room, qsizetype limit)
{
    constexpr qsizetype BlockSize = 1 << 16;
    std::vector<char> counting;
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        throw PackError("decompression could not start");
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
    z.avail_in = uInt(stream.size());
    Inflation done;
    // The loop stops on any result but Z_OK, such as Z_BUF_ERROR once input runs out, or as soon
    // as more than limit bytes came out.
    while (done.result == Z_OK && done.size <= limit) {
        // Output fills out exactly to room, then goes into the counting block, which is
        // overwritten each round. With room 10 and 25 bytes of content, 10 are stored, 15 counted,
        // and size is 25.
        const bool stored = done.size < room;
        if (!stored && counting.empty())
            counting.resize(BlockSize);
        const qsizetype space = stored ? std::min<qsizetype>(room - done.size, 1 << 30) : BlockSize;
        z.next_out = reinterpret_cast<Bytef*>(stored ? out + done.size : counting.data());
        z.avail_out = uInt(space);
        done.result = inflate(&z, Z_NO_FLUSH);
        done.size += space - z.avail_out;
    }
    // Input left over counts as trailing only after a clean end.
    done.trailing = done.result == Z_STREAM_END && z.avail_in > 0;
    inflateEnd(&z);
    return done;
}
} // namespace

void DecompressStream(QByteArray& stream, qsizetype maxSize)
{
    // Room for what an ordinary database inflates to; a stream that needs more is measured first and inflated
    // again into the room it turned out to need. One byte beyond tells a stream that goes on from one that ends.
    const qsizetype ordinary = std::min(maxSize, (qsizetype(1) << 20) + stream.size() * 16) + 1;
    QByteArray unpacked(ordinary, Qt::Uninitialized);
    Inflation done = inflateStream(stream, unpacked.data(), unpacked.size(), maxSize);
    // The size is checked first: a stream cut off at the limit stops with Z_OK and would otherwise
    // be reported as incomplete.
    if (done.size > maxSize)
        throw PackError(InflationLimitMessage(maxSize).toStdString());
    if (done.result != Z_STREAM_END)
        throw PackError("the data is not a complete zlib stream");
    if (done.trailing)
        throw PackError("the data goes on after the end of its zlib stream");
    // Only a stream larger than the first room is inflated twice. The second pass has room for
    // exactly done.size bytes of a stream already known to end cleanly.
    if (done.size > unpacked.size()) {
        unpacked = QByteArray(done.size, Qt::Uninitialized);
        done = inflateStream(stream, unpacked.data(), unpacked.size(), maxSize);
    }
    unpacked.truncate(done.size);
    stream = std::move(unpacked);
}
