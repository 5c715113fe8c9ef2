// Cover pictures in the data folder.
#include "lookup/Covers.h"

#include "lookup/Numbers.h"
#include "platform/FileReplace.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace {
bool ThirteenDigits(const QString& number)
{
    // Exactly 13 ASCII digits are accepted; any other character or length gives no file name.
    if (number.size() != 13)
        return false;
    for (QChar c : number)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

bool IsMarkerWithoutLength(uchar marker)
{
    // The restart markers 0xD0–0xD7 and 0x01 stand alone, without a length field.
    return (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01;
}

// A JPEG's segments and scans run from its start marker to its end marker: the decoder fills a cut-off picture
// with grey and only warns.
bool JpegIsComplete(const QByteArray& picture)
{
    const auto byte = [&](qsizetype at) { return uchar(picture[at]); };
    const qsizetype size = picture.size();
    // A JPEG must start with the start-of-image marker FF D8 and hold at least four bytes.
    if (size < 4 || byte(0) != 0xFF || byte(1) != 0xD8)
        return false;
    qsizetype at = 2;
    while (at + 1 < size) {
        if (byte(at) != 0xFF)
            return false;
        const uchar marker = byte(at + 1);
        // Extra 0xFF bytes may pad a marker; each is skipped one at a time.
        if (marker == 0xFF) { // fill byte before a marker
            ++at;
            continue;
        }
        at += 2;
        // Reaching the end-of-image marker 0xD9 is the only way to return true.
        if (marker == 0xD9)
            return true;
        if (IsMarkerWithoutLength(marker))
            continue;
        if (at + 1 >= size)
            return false;
        // The length is big-endian and counts its own two bytes. Bytes 00 10 give 16, which moves
        // at past the whole segment; a value under 2 cannot be valid.
        const int length = byte(at) << 8 | byte(at + 1);
        if (length < 2)
            return false;
        at += length;
        // Only a start-of-scan segment (0xDA) is followed by coded data that has no length.
        if (marker != 0xDA)
            continue;
        // The scan's coded data ends at the first marker that is neither a stuffed 0xFF nor a restart marker.
        while (at + 1 < size && !(byte(at) == 0xFF && byte(at + 1) != 0 && !IsMarkerWithoutLength(byte(at + 1))))
            ++at;
    }
    // The data ran out before an end-of-image marker, so the picture was cut off.
    return false;
}
} // namespace

QString CoverFilePath(const QString& dataFolder, const QString& ean)
{
    const QString digits = CleanNumber(ean);
    // "978-3-16-148410-0" is cleaned to 9783161484100 and gives covers/9783161484100.jpg in the
    // data folder.
    return ThirteenDigits(digits)
               ? QDir(dataFolder).filePath(QStringLiteral("covers/") + digits + QStringLiteral(".jpg"))
               : QString();
}

CoverSaving SaveCover(const QByteArray& picture, const QString& dataFolder, const QString& ean)
{
    const QString path = CoverFilePath(dataFolder, ean);
    if (path.isEmpty())
        return CoverSaving::BadNumber;
    // The size is checked before anything is decoded.
    if (picture.size() > MaxCoverBytes)
        return CoverSaving::NotAPicture;
    QBuffer buffer;
    buffer.setData(picture);
    QImageReader reader(&buffer);
    // The format is detected from the data before read(), so it names what the bytes are, not what
    // a file name claims.
    const QByteArray format = reader.format();
    const QImage image = reader.read();
    if (image.isNull() || (format != "jpeg" && format != "png")
        || (format == "jpeg" && !JpegIsComplete(picture))) // the PNG reader already refuses a cut-off file
        return CoverSaving::NotAPicture;
    QBuffer jpeg;
    // A PNG is re-encoded to JPEG in memory, while a JPEG is written byte for byte as it arrived.
    if (format != "jpeg" && !(jpeg.open(QIODevice::WriteOnly) && image.save(&jpeg, "JPEG")))
        return CoverSaving::NotAPicture;
    // The covers folder is created on first use.
    const bool written = QDir().mkpath(QFileInfo(path).absolutePath())
                         && ReplaceFileContents(path, format == "jpeg" ? picture : jpeg.data());
    return written ? CoverSaving::Saved : CoverSaving::NotWritten;
}

CoverSaving CopyCoverFile(const QString& pictureFile, const QString& dataFolder, const QString& ean)
{
    QFile file(pictureFile);
    // A missing file has size 0, passes this check, and then fails to open, giving Failed.
    if (file.size() > MaxCoverBytes)
        return CoverSaving::NotAPicture;
    if (!file.open(QIODevice::ReadOnly))
        return CoverSaving::Failed;
    return SaveCover(file.readAll(), dataFolder, ean);
}

QImage LoadCover(const QString& dataFolder, const QString& ean)
{
    const QString path = CoverFilePath(dataFolder, ean);
    // QImage gives a null image when the file is missing or does not decode.
    return path.isEmpty() ? QImage() : QImage(path);
}
