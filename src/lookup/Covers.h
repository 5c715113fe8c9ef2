// Cover pictures: files "covers/<13 digits>.jpg" in the data folder, written only when they hold a picture.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Pictures larger than this are not taken as covers.
constexpr qsizetype MaxCoverBytes = 10 * 1024 * 1024;

// The cover file of a number, or empty when the number (cleaned of "-" and spaces) is not 13 digits: only those
// digits ever name a file.
QString CoverFilePath(const QString& dataFolder, const QString& ean);

// Failed: no picture could be had; NotWritten: the picture could not be written (the user must hear of that).
enum class CoverSaving { Saved, BadNumber, NotAPicture, Failed, NotWritten };

// Writes the picture as the number's cover when it decodes as a complete JPEG or PNG image (not cut off) of at
// most MaxCoverBytes (a PNG is written as JPEG). The file is written beside its place and renamed over it, so a failure
// leaves the old cover or none, never a broken one.
CoverSaving SaveCover(const QByteArray& picture, const QString& dataFolder, const QString& ean);
// The same with a picture file from disk.
CoverSaving CopyCoverFile(const QString& pictureFile, const QString& dataFolder, const QString& ean);

// The number's cover picture; a null image when there is none or it does not decode.
QImage LoadCover(const QString& dataFolder, const QString& ean);
