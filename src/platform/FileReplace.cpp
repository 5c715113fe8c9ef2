// Whole-file replacement through QSaveFile, with every write and the flush checked before the commit.
#include "platform/FileReplace.h"

#include <QSaveFile>

bool ReplaceFileContents(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    // commit() does not check the flush of what QSaveFile still buffers: a full disk would leave a short file.
    const bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush()
                         && file.commit();
    if (!written && error)
        *error = file.errorString();
    return written;
}
