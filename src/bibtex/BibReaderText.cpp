// The BibTeX reader's text: one read of the file, the code page decided on its bytes, one pass of preparation.
#include "bibtex/BibReaderText.h"

#include "bibtex/TexLetters.h"
#include "platform/CodePage.h"
#include "platform/PageMemory.h"
#include "platform/StrayBytes.h"

#include <QFile>
#include <QHash>
#include <algorithm>
#include <array>
#include <cstring>

namespace {
// The letter in the text's code page; empty when Windows-1252 has no byte for it, so that its command stays.
QByteArrayView encodedLetter(char16_t letter, bool utf8)
{
    thread_local QHash<char16_t, std::array<QByteArray, 2>> cache;
    auto found = cache.find(letter);
    if (found == cache.end()) {
        const QString text(QChar{letter});
        bool fits = false;
        const QByteArray windows1252 = EncodeWindows1252(text, &fits);
        found = cache.insert(letter, {fits ? windows1252 : QByteArray(), text.toUtf8()});
    }
    return QByteArrayView(found.value()[utf8 ? 1 : 0]);
}

// Valid UTF-8, checked eight bytes at a time while they are ASCII.
bool isValidUtf8(const char* data, qsizetype size)
{
    qsizetype at = 0;
    while (at < size) {
        if (at + 8 <= size) {
            quint64 word;
            std::memcpy(&word, data + at, 8);
            if ((word & 0x8080808080808080ULL) == 0) {
                at += 8;
                continue;
            }
        }
        const quint8 lead = quint8(data[at]);
        if (lead < 0x80) {
            ++at;
            continue;
        }
        const qsizetype length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        if (at + length > size || !QByteArrayView(data + at, length).isValidUtf8())
            return false;
        at += length;
    }
    return true;
}

// The position of the next byte c from `from` on; the size when there is none.
qsizetype nextOf(const char* data, qsizetype size, char c, qsizetype from)
{
    const void* found = std::memchr(data + from, c, size_t(size - from));
    return found ? static_cast<const char*>(found) - data : size;
}

// One pass in place, from one byte that needs a change to the next; returns the new size, never more than the
// old one, since every letter of the table takes at most two bytes and its command at least two.
qsizetype prepareInPlace(char* data, qsizetype size, qsizetype start, bool utf8)
{
    qsizetype backslash = nextOf(data, size, '\\', start);
    qsizetype tab = nextOf(data, size, '\t', start);
    qsizetype cr = nextOf(data, size, '\r', start);
    qsizetype read = start;
    qsizetype write = 0;
    for (;;) {
        const qsizetype at = std::min({backslash, tab, cr});
        if (write != read)
            std::memmove(data + write, data + read, size_t(at - read));
        write += at - read;
        read = at;
        if (at == size)
            return write;
        if (at == tab) {
            data[write++] = ' ';
            tab = nextOf(data, size, '\t', ++read);
        } else if (at == cr) {
            data[write++] = read + 1 < size && data[read + 1] == '\n' ? '\r' : '\n'; // a lone CR ends a line too
            cr = nextOf(data, size, '\r', ++read);
        } else {
            const SpelledLetter spelled = TexLetterAt(data, size, read);
            const QByteArrayView letter = spelled.letter ? encodedLetter(spelled.letter, utf8) : QByteArrayView();
            if (!letter.isEmpty()) {
                for (char byte : letter)
                    data[write++] = byte;
                read += spelled.length;
            } else {
                data[write++] = data[read++];
            }
            backslash = nextOf(data, size, '\\', read);
        }
    }
}

bool isUtf16(QByteArrayView bytes)
{
    return bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
}

// Decides the code page and prepares the bytes in place; the text views them, its caller keeps them alive.
BibText prepared(char* data, qsizetype size)
{
    const qsizetype start = QByteArrayView(data, size).startsWith("\xEF\xBB\xBF") ? 3 : 0;
    BibText text;
    text.utf8 = start > 0 || isValidUtf8(data, size);
    text.bytes = QByteArrayView(data, prepareInPlace(data, size, start, text.utf8));
    return text;
}

bool readWhole(QFile& file, char* data, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        const qint64 read = file.read(data + done, size - done);
        if (read <= 0)
            return false;
        done += read;
    }
    return true;
}
} // namespace

BibText PrepareBibText(QByteArray bytes)
{
    QList<int> strayByteLines;
    if (isUtf16(bytes))
        bytes = DecodeText(bytes).toUtf8(); // rare enough to be converted as a whole
    else if (std::optional<QByteArray> repaired = RepairedUtf8(bytes, &strayByteLines))
        bytes = std::move(*repaired);
    auto storage = std::make_shared<QByteArray>(std::move(bytes));
    BibText text = prepared(storage->data(), storage->size());
    text.strayByteLines = std::move(strayByteLines);
    text.storage = std::move(storage);
    return text;
}

QString ReaderText(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    bytes.truncate(prepareInPlace(bytes.data(), bytes.size(), 0, true));
    return ToCrLf(QString::fromUtf8(bytes));
}

BibText ReadBibText(const QString& path, bool* ok)
{
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly);
    if (!*ok)
        return {};
    const qint64 size = file.size();
    // The parts the reader has passed are given back as it goes, so that the text and the records it becomes are
    // not held whole at the same time.
    auto memory = std::make_shared<PageMemory>(size);
    if (!memory->data() || size < 2)
        return PrepareBibText(file.readAll());
    *ok = readWhole(file, memory->data(), size);
    if (!*ok)
        return {};
    if (isUtf16(QByteArrayView(memory->data(), size)))
        return PrepareBibText(QByteArray(memory->data(), size));
    // Rare enough to be repaired in a copy.
    QList<int> strayByteLines;
    if (std::optional<QByteArray> repaired = RepairedUtf8(QByteArrayView(memory->data(), size), &strayByteLines)) {
        BibText text = PrepareBibText(std::move(*repaired));
        text.strayByteLines = std::move(strayByteLines);
        return text;
    }
    BibText text = prepared(memory->data(), size);
    text.passed = [raw = memory.get()](qsizetype upTo) { raw->release(upTo); };
    text.storage = std::move(memory);
    return text;
}
