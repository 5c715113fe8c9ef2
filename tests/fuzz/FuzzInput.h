// What the fuzz targets share: a private home folder for the program's files and the input written to a file there.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

// A folder of this process (removed at exit), set as QUORVEL_HOME on first use so that no run touches the user's files.
QString FuzzFolder();
// The input written to the file of that name in FuzzFolder(), replacing the previous run's; its path.
QString FuzzInputFile(const uint8_t* data, size_t size, const QString& name);
// A QGuiApplication on the offscreen platform, made on first use, for the readers that fill a QTextDocument.
void FuzzGuiApplication();
inline QByteArray FuzzBytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}
