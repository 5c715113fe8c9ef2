// The table of texts written by the office into a document of its own, then put in place through the file layer.
#include "office/TableDocument.h"

#include "office/Office.h"
#include "office/OfficeThread.h"
#include "platform/FileReplace.h"

#include <QFileInfo>
#include <QTemporaryDir>

QString WriteTableDocument(const QList<QStringList>& rows, const QString& path)
{
    const QFileInfo target(path);
    QTemporaryDir folder(target.absolutePath() + QStringLiteral("/.quorvel-XXXXXX"));
    if (!folder.isValid())
        return QStringLiteral("%1: %2").arg(path, QStringLiteral("the folder cannot be written"));
    // The office picks the format by the extension; a new file gets the permissions of any new file.
    const QString written = folder.filePath(QStringLiteral("table.") + target.suffix());
    const QString failure = RunInOffice([&] {
        ConnectOffice(ReadOfficeAddress(), OfficeStart::Visible);
        WriterDocument document = NewWriterDocument(OfficeStart::Headless);
        // A hidden document left open would later be taken for the user's document.
        try {
            {
                WriterDocument::ViewLock lock(document);
                document.insertTable(rows);
            }
            document.saveAs(written);
        } catch (...) {
            document.close();
            throw;
        }
        document.close();
    });
    if (!failure.isEmpty())
        return failure;
    QString error;
    return ReplaceFileWithCopy(path, written, &error) ? QString() : QStringLiteral("%1: %2").arg(path, error);
}
