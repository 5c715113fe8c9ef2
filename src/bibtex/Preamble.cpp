// The preamble file and its backup.
#include "bibtex/Preamble.h"

#include "platform/CodePage.h"
#include "platform/FileReplace.h"

#include <QRegularExpression>

namespace {

QString ReadLines(const QString& path, bool* ok)
{
    QString text = ReadTextFile(path, ok);
    // The CR LF pair comes first in the pattern, so it becomes one "\n" rather than two; a lone CR
    // becomes "\n" too.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r"));
    text.replace(lineEnd, QStringLiteral("\n"));
    // The last line's end belongs to the file, not to the text.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

} // namespace

QString PreambleFilePath(const QString& dataFolder)
{
    return dataFolder + QStringLiteral("quorvel.pre");
}

QString PreambleBackupPath(const QString& dataFolder)
{
    return dataFolder + QStringLiteral("preambel.bak");
}

QString ReadPreambleFile(const QString& dataFolder)
{
    return ReadLines(PreambleFilePath(dataFolder), nullptr);
}

QString ReadPreambleBackup(const QString& dataFolder, bool* exists)
{
    return ReadLines(PreambleBackupPath(dataFolder), exists);
}

QByteArray PreambleFileBytes(const QString& text)
{
    // A text that already ends in a line end is passed on unchanged; any other non-empty text gets
    // one "\n" added, so its last line is closed. The empty text stays empty.
    const bool closed = text.isEmpty() || text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r'));
    return EncodeText(closed ? text : text + QLatin1Char('\n'));
}

bool WritePreambleFile(const QString& dataFolder, const QString& text)
{
    return ReplaceFileContents(PreambleFilePath(dataFolder), PreambleFileBytes(text));
}
