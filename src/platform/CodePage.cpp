// The Windows-1252 codec and the text-file reading and writing rules.
#include "platform/CodePage.h"

#include "platform/FileReplace.h"

#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <sys/mman.h>
#include <unistd.h>

// The characters of bytes 0x80 to 0x9F; the undefined ones keep their own number.
static constexpr std::array<char16_t, 32> HighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Built at compile time: bytes 0x80 to 0x9F take their character from HighControls, and every
// other byte maps to the code point of the same number.
static constexpr std::array<char16_t, 256> makeDecodeTable()
{
    std::array<char16_t, 256> table{};
    for (int b = 0; b < 256; ++b)
        table[b] = (b >= 0x80 && b < 0xA0) ? HighControls[b - 0x80] : char16_t(b);
    return table;
}

// Decoding is then one lookup per byte, with no branch on the byte's range.
static constexpr std::array<char16_t, 256> DecodeTable = makeDecodeTable();

// The byte of a character, or -1 when Windows-1252 has none.
static int windows1252Byte(char16_t c)
{
    // Below 0x80 and from 0xA0 to 0xFF the byte equals the code point. Anything else is searched
    // for among the 32 entries: a character at HighControls[5] gives 0x85, and one found nowhere
    // gives -1.
    if (c < 0x80 || (c >= 0xA0 && c < 0x100))
        return c;
    for (int i = 0; i < int(HighControls.size()); ++i)
        if (HighControls[i] == c)
            return 0x80 + i;
    return -1;
}

// A large buffer filled at once asks for huge pages: with a page fault every 4 KiB, faulting the pages in would take
// longer than filling them. Only a hint; where it is refused nothing else changes.
static void preferHugePages(void* data, qsizetype size)
{
    // Buffers under 4 MiB are left alone.
    constexpr qsizetype Large = qsizetype(4) << 20;
    if (size < Large)
        return;
    const quintptr page = quintptr(sysconf(_SC_PAGESIZE));
    // madvise needs whole pages, so begin is rounded up and end rounded down. With 4096-byte
    // pages, data at 0x1010 and 8 MiB, that gives 0x2000 to 0x801000; a buffer covering no whole
    // page is skipped.
    const quintptr begin = (quintptr(data) + page - 1) & ~(page - 1);
    const quintptr end = (quintptr(data) + quintptr(size)) & ~(page - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

QString DecodeWindows1252(const QByteArray& bytes)
{
    // Every decoded character is below 0x10000, so the text has exactly one UTF-16 unit per byte.
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    preferHugePages(out, text.size() * qsizetype(sizeof(char16_t)));
    for (const char byte : bytes)
        *out++ = DecodeTable[uchar(byte)];
    return text;
}

QByteArray EncodeWindows1252(const QString& text, bool* ok)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    bool fits = true;
    for (const QChar c : text) {
        const int byte = windows1252Byte(c.unicode());
        // Once false, fits stays false, but the loop goes on so that every character is still
        // written.
        fits = fits && byte >= 0;
        *out++ = byte >= 0 ? char(byte) : '?';
    }
    if (ok)
        *ok = fits;
    return bytes;
}

bool FitsWindows1252(const QString& text)
{
    for (const QChar c : text)
        if (windows1252Byte(c.unicode()) < 0)
            return false;
    return true;
}

// The first pass counts line ends that need one unit added: a lone LF or a lone CR. "a\nb\r\nc\r"
// counts 2.
QString ToCrLf(const QString& text)
{
    const qsizetype n = text.size();
    const QChar* s = text.constData();
    qsizetype lone = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (s[i] == u'\n' && (i == 0 || s[i - 1] != u'\r'))
            ++lone;
        else if (s[i] == u'\r' && (i + 1 == n || s[i + 1] != u'\n'))
            ++lone;
    }
    // Text already in CR LF form comes back as it is.
    if (lone == 0)
        return text;

    QString result;
    // Each lone end grows the text by exactly one unit, so this reservation is exact.
    result.reserve(n + lone);
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (s[i] != u'\r' && s[i] != u'\n')
            continue;
        result.append(s + start, i - start).append(u"\r\n");
        // A CR LF pair is consumed as one end so that it is not doubled. In "a\rb", the CR is
        // followed by b, so the result is "a\r\nb".
        if (s[i] == u'\r' && i + 1 < n && s[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // The text after the last line end.
    result.append(s + start, n - start);
    return result;
}

static QString decodeWith(QStringConverter::Encoding encoding, QByteArrayView bytes,
                          QStringConverter::Flags flags = QStringConverter::Flag::Stateless)
{
    QStringDecoder decoder(encoding, flags);
    // requiredSpace is an upper bound; the text is cut back to where appendToBuffer stopped.
    QString text(decoder.requiredSpace(bytes.size()), Qt::Uninitialized);
    preferHugePages(text.data(), text.size() * qsizetype(sizeof(char16_t)));
    const QChar* end = decoder.appendToBuffer(text.data(), bytes);
    text.truncate(end - text.constData());
    return text;
}

// As QString::fromUtf8 reads it: a byte-order mark after the one already taken off stays a character.
static QString decodeUtf8(QByteArrayView bytes)
{
    return decodeWith(QStringConverter::Utf8, bytes,
                      QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
}

QString DecodeText(const QByteArray& bytes)
{
    // Marks are checked before content, and each mark is cut off. An empty array is valid UTF-8
    // and gives an empty string.
    const QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        return decodeUtf8(view.sliced(3));
    if (view.startsWith("\xFF\xFE"))
        return decodeWith(QStringConverter::Utf16LE, view.sliced(2));
    if (view.startsWith("\xFE\xFF"))
        return decodeWith(QStringConverter::Utf16BE, view.sliced(2));
    if (view.isValidUtf8())
        return decodeUtf8(view);
    return DecodeWindows1252(bytes);
}

QString ReadTextFile(const QString& path, bool* ok)
{
    QFile file(path);
    // The size is checked only after a successful open, and a file of exactly MaxTextFileBytes is
    // read; ok does not tell the two failures apart.
    const bool opened = file.open(QIODevice::ReadOnly) && file.size() <= MaxTextFileBytes;
    if (ok)
        *ok = opened;
    return opened ? DecodeText(ReadRestOfFile(file)) : QString();
}

QByteArray ReadRestOfFile(QFile& file)
{
    // Pipes and other sequential devices, or nothing left to read, fall back to readAll.
    const qint64 size = file.size() - file.pos();
    if (file.isSequential() || size <= 0)
        return file.readAll();
    QByteArray bytes(size, Qt::Uninitialized);
    preferHugePages(bytes.data(), size);
    // A read of -1 leaves an empty array; a short read shrinks the array to what arrived.
    bytes.resize(std::max<qint64>(file.read(bytes.data(), size), 0));
    return bytes;
}

QByteArray EncodeText(const QString& text)
{
    // The fit is tested on the converted text, the same text that is then encoded.
    const QString crlf = ToCrLf(text);
    return FitsWindows1252(crlf) ? EncodeWindows1252(crlf) : crlf.toUtf8();
}

bool WriteTextFile(const QString& path, const QString& text)
{
    // The error text of the replacement is not asked for; only success is returned.
    return ReplaceFileContents(path, EncodeText(text));
}
