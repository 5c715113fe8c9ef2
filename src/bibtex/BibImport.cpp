// The BibTeX import around the reader: temporary copy, preparation, line-end check, messages and wrap-up.
#include "bibtex/BibImport.h"

#include "bibtex/Strings.h"
#include "platform/CodePage.h"
#include "platform/Dialogs.h"
#include "store/Catalog.h"
#include "store/Unit3.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <utility>

QString BibTempPath(const QString& path)
{
    const QFileInfo info(path);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".tmp"));
}

// The twelve accent forms \"{u} \"{a} \"{o} \"u \"a \"o and their capitals become umlauts, in place; the
// braced form is tried first at each place, which gives what replacing the forms one after the other gives.
static void ReplaceAccents(QString& text)
{
    const auto umlaut = [](QChar letter) -> QChar {
        switch (letter.unicode()) {
        case u'u': return u'ü';
        case u'a': return u'ä';
        case u'o': return u'ö';
        case u'U': return u'Ü';
        case u'A': return u'Ä';
        case u'O': return u'Ö';
        default: return {};
        }
    };
    qsizetype read = text.indexOf(u"\\\"");
    if (read < 0)
        return;
    QChar* data = text.data();
    const qsizetype size = text.size();
    qsizetype write = read;
    while (read < size) {
        if (data[read] == u'\\' && read + 2 < size && data[read + 1] == u'"') {
            const bool braced = read + 4 < size && data[read + 2] == u'{' && data[read + 4] == u'}'
                                && !umlaut(data[read + 3]).isNull();
            if (braced || !umlaut(data[read + 2]).isNull()) {
                data[write++] = umlaut(data[read + (braced ? 3 : 2)]);
                read += braced ? 5 : 3;
                continue;
            }
        }
        data[write++] = data[read++];
    }
    text.truncate(write);
}

QString PrepareBibText(QString text)
{
    QString prepared = ToCrLf(text);
    text.clear(); // the prepared text is then the only holder, so the passes below change it in place
    if (!prepared.isEmpty() && !prepared.endsWith(u"\r\n"))
        prepared += u"\r\n";
    prepared.replace(u'\t', u' ');
    ReplaceAccents(prepared);
    return prepared;
}

// The first line and three characters after it must hold a carriage return.
static bool hasWindowsLineEnds(const QString& text)
{
    const qsizetype lineEnd = text.indexOf(u'\n');
    const qsizetype checked = lineEnd < 0 ? text.size() : std::min(text.size(), lineEnd + 4);
    return QStringView(text).first(checked).contains(u'\r');
}

QString IgnoredFieldsMessage(const QMap<QString, int>& ignoredFields)
{
    QList<std::pair<QString, int>> byCount(ignoredFields.keyValueBegin(), ignoredFields.keyValueEnd());
    std::stable_sort(byCount.begin(), byCount.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    QStringList named;
    for (const auto& [name, count] : byCount)
        named << QStringLiteral("%1 (%2)").arg(name).arg(count);
    if (LanguageOffset == 0)
        return QStringLiteral("Diese Felder wurden nicht importiert: %1.\nUm sie zu behalten, legen Sie sie vor dem "
                              "Import als optionale Felder an.")
            .arg(named.join(QStringLiteral(", ")));
    return QStringLiteral("These fields were not imported: %1.\nTo keep them, add them as optional fields before "
                          "importing.")
        .arg(named.join(QStringLiteral(", ")));
}

BibImportResult ImportBib(TDataModule1& module, const QString& path, const QString& dataFolder,
                          const BibProgress& progress)
{
    BibImportResult result;
    bool readable = false;
    QString original = ReadTextFile(path, &readable);
    if (!readable)
        return result;
    const QString tempPath = BibTempPath(path);
    const bool tempCreated = QFileInfo(tempPath).absoluteFilePath() != QFileInfo(path).absoluteFilePath()
                             && (QFile::remove(tempPath), QFile::copy(path, tempPath));
    const QString text = PrepareBibText(std::move(original));
    if (!hasWindowsLineEnds(text)) {
        dialogs().message(CatalogText(75), Buttons::Ok, Beep::Information);
        if (tempCreated)
            QFile::remove(tempPath);
        return result;
    }
    if (progress.status)
        progress.status(CatalogText(3));

    Table& table = module.Main;
    table.disableControls();
    result.read = BibReader(table, module.BibFieldNames, progress).read(text);
    table.enableControls();
    result.imported = true;

    if (result.read.renamedKeys > 0)
        dialogs().message(CatalogText(1), Buttons::Ok, Beep::Information);
    if (progress.progress)
        progress.progress(0, 0);
    if (tempCreated)
        QFile::remove(tempPath);
    if (!result.read.ignoredFields.isEmpty())
        dialogs().message(IgnoredFieldsMessage(result.read.ignoredFields), Buttons::Ok, Beep::Information);
    return result;
}

bool SaveImportedStrings(const BibImportResult& result, const QString& dataFolder)
{
    return !result.read.abbreviations
           || WriteStringsFile(dataFolder + QStringLiteral("strings.qvs"), *result.read.abbreviations);
}
