// The abbreviations file strings.qvs: reading, writing, sorting and the lookup by name.
#include "bibtex/Strings.h"

#include "platform/CodePage.h"
#include "platform/FileReplace.h"
#include "platform/Paths.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>

QString PickedAbbreviation;

QString StringsFilePath()
{
    return DataFolder + QStringLiteral("strings.qvs");
}

// While this holds a list, CurrentAbbreviations returns it instead of reading strings.qvs.
std::optional<QList<Abbreviation>> UnsavedAbbreviations;

QList<Abbreviation> CurrentAbbreviations(const QString& dataFolder, bool* ok)
{
    if (!UnsavedAbbreviations)
        return ReadStringsFile(dataFolder + QStringLiteral("strings.qvs"), ok);
    // A list held in memory always counts as read.
    if (ok)
        *ok = true;
    return *UnsavedAbbreviations;
}

Abbreviation SplitAbbreviationLine(const QString& line)
{
    // The split is at the first '='. For example, "a=b=c" gives name "a" and value "b=c"; a line
    // with no '=' gives an empty Abbreviation.
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals < 0)
        return {};
    return {line.left(equals), line.mid(equals + 1)};
}

QList<Abbreviation> ReadStringsFile(const QString& path, bool* ok)
{
    const QString text = ReadTextFile(path, ok);
    // CR LF comes first in the pattern, so it splits once; lone CR and lone LF end lines too.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineEnd);
    // A line end closes its line; it does not open an empty one after it.
    if (lines.last().isEmpty())
        lines.removeLast();
    QList<Abbreviation> items;
    items.reserve(lines.size());
    for (const QString& line : std::as_const(lines))
        items.append(SplitAbbreviationLine(line));
    return items;
}

QByteArray StringsFileBytes(const QList<Abbreviation>& items)
{
    QString text;
    for (const Abbreviation& item : items)
        text += item.name + QLatin1Char('=') + item.value + QLatin1String("\r\n");
    return EncodeText(text);
}

bool WriteStringsFile(const QString& path, const QList<Abbreviation>& items)
{
    return ReplaceFileContents(path, StringsFileBytes(items));
}

void MergeAbbreviations(QList<Abbreviation>& rows, const QList<Abbreviation>& added)
{
    // Names are matched case-sensitively here, unlike IndexOfAbbreviation.
    QHash<QString, qsizetype> rowOfName;
    for (qsizetype i = 0; i < rows.size(); ++i)
        rowOfName.insert(rows[i].name, i); // of equal names the last, whose definition BibTeX keeps
    for (const Abbreviation& item : added) {
        const auto found = rowOfName.constFind(item.name);
        if (found != rowOfName.constEnd()) {
            // A known name keeps its row and position and only its value changes. New names are
            // appended in order and recorded, so a later duplicate within added overwrites the
            // earlier one. For example, rows [a=1] with added [b=2, a=3, b=4] give [a=3, b=4].
            rows[found.value()].value = item.value;
        } else {
            rowOfName.insert(item.name, rows.size());
            rows.append(item);
        }
    }
}

std::optional<QList<Abbreviation>> MergedStringsFile(const QString& path, const QList<Abbreviation>& added)
{
    bool read = false;
    QList<Abbreviation> rows = ReadStringsFile(path, &read);
    // A file that exists but cannot be read gives nullopt, so it is never replaced by a merge. A
    // missing file is merged as an empty list.
    if (!read && QFileInfo::exists(path))
        return std::nullopt;
    MergeAbbreviations(rows, added);
    return rows;
}

bool MergeStringsFile(const QString& path, const QList<Abbreviation>& added)
{
    const std::optional<QList<Abbreviation>> rows = MergedStringsFile(path, added);
    // Nothing is written when the merge was refused.
    return rows && WriteStringsFile(path, *rows);
}

void SortAbbreviations(QList<Abbreviation>& items)
{
    // Items are ordered by their whole "name=value" line, ignoring case. The sort is stable, so
    // lines that compare equal keep their order.
    const auto line = [](const Abbreviation& item) { return item.name + QLatin1Char('=') + item.value; };
    std::stable_sort(items.begin(), items.end(), [&](const Abbreviation& a, const Abbreviation& b) {
        return line(a).compare(line(b), Qt::CaseInsensitive) < 0;
    });
}

qsizetype IndexOfAbbreviation(const QList<Abbreviation>& items, const QString& name)
{
    // The search ignores case and stops at the first match in list order.
    const auto found = std::find_if(items.begin(), items.end(), [&](const Abbreviation& item) {
        return item.name.compare(name, Qt::CaseInsensitive) == 0;
    });
    return found == items.end() ? -1 : found - items.begin();
}

QString LookupAbbreviation(const QList<Abbreviation>& items, const QString& name)
{
    const qsizetype index = IndexOfAbbreviation(items, name);
    // A missing name gives an empty string, the same as a name whose value is empty.
    return index < 0 ? QString() : items[index].value;
}
