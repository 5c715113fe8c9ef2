// Cover pictures in the data folder.
#include "lookup/Covers.h"

#include "lookup/Numbers.h"
#include "platform/FileReplace.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QImageReader>

namespace {
bool ThirteenDigits(const QString& number)
{
    if (number.size() != 13)
        return false;
    for (QChar c : number)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}
} // namespace

QString CoverFilePath(const QString& dataFolder, const QString& ean)
{
    const QString digits = CleanNumber(ean);
    return ThirteenDigits(digits) ? QDir(dataFolder).filePath(QStringLiteral("covers/") + digits + QStringLiteral(".jpg"))
                                  : QString();
}

CoverSaving SaveCover(const QByteArray& picture, const QString& dataFolder, const QString& ean)
{
    const QString path = CoverFilePath(dataFolder, ean);
    if (path.isEmpty())
        return CoverSaving::BadNumber;
    if (picture.size() > MaxCoverBytes)
        return CoverSaving::NotAPicture;
    QBuffer buffer;
    buffer.setData(picture);
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    const QImage image = reader.read();
    if (image.isNull() || (format != "jpeg" && format != "png"))
        return CoverSaving::NotAPicture;
    QBuffer jpeg;
    if (format != "jpeg" && !(jpeg.open(QIODevice::WriteOnly) && image.save(&jpeg, "JPEG")))
        return CoverSaving::NotAPicture;
    const bool written = QDir().mkpath(QFileInfo(path).absolutePath())
                         && ReplaceFileContents(path, format == "jpeg" ? picture : jpeg.data());
    return written ? CoverSaving::Saved : CoverSaving::NotWritten;
}

CoverSaving CopyCoverFile(const QString& pictureFile, const QString& dataFolder, const QString& ean)
{
    QFile file(pictureFile);
    if (file.size() > MaxCoverBytes)
        return CoverSaving::NotAPicture;
    if (!file.open(QIODevice::ReadOnly))
        return CoverSaving::Failed;
    return SaveCover(file.readAll(), dataFolder, ean);
}

QImage LoadCover(const QString& dataFolder, const QString& ean)
{
    const QString path = CoverFilePath(dataFolder, ean);
    return path.isEmpty() ? QImage() : QImage(path);
}
