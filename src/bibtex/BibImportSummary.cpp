// The summary of a BibTeX import, in the language of the interface.
#include "bibtex/BibImportSummary.h"

#include "store/Catalog.h"

#include <QStringList>
#include <algorithm>
#include <utility>

namespace {

// The first names joined, and how many more there are.
QString namesOf(const QStringList& names)
{
    // At most SummaryNamesPerList names are joined; with 32 names the first 30 stand, and catalog
    // text 650 adds the 2 left over.
    const QString joined =
        names.first(std::min<qsizetype>(names.size(), SummaryNamesPerList)).join(QStringLiteral(", "));
    if (names.size() <= SummaryNamesPerList)
        return joined;
    return CatalogText(650).arg(joined, QString::number(names.size() - SummaryNamesPerList));
}

QString brokenEntries(const QList<BrokenEntry>& broken)
{
    QStringList names;
    for (const BrokenEntry& entry : broken)
        names << CatalogText(651).arg(entry.key, QString::number(entry.line));
    return CatalogText(652).arg(namesOf(names));
}

QString ignoredFields(const QMap<QString, int>& ignored)
{
    // Most frequent first; stable_sort keeps QMap's key order among equal counts, so abstract 2,
    // file 5, isbn 5 lists file (5), isbn (5), abstract (2).
    QList<std::pair<QString, int>> byCount(ignored.keyValueBegin(), ignored.keyValueEnd());
    std::stable_sort(byCount.begin(), byCount.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    QStringList names;
    for (const auto& [name, count] : byCount)
        names << QStringLiteral("%1 (%2)").arg(name, QString::number(count));
    return CatalogText(653).arg(namesOf(names));
}

QString unreadDates(const QList<UnreadDate>& dates)
{
    QStringList names;
    for (const UnreadDate& date : dates)
        names << CatalogText(654).arg(date.field, date.key);
    return CatalogText(655).arg(namesOf(names));
}
} // namespace

QString ImportSummary(const BibReadResult& read)
{
    // One paragraph per kind of loss, in this fixed order, separated by an empty line; nothing is
    // added for an empty list.
    QStringList paragraphs;
    if (!read.renamedKeys.isEmpty())
        paragraphs << RenamedKeysParagraph(read.renamedKeys);
    if (!read.brokenEntries.isEmpty())
        paragraphs << brokenEntries(read.brokenEntries);
    if (!read.ignoredFields.isEmpty())
        paragraphs << ignoredFields(read.ignoredFields);
    if (!read.unreadDates.isEmpty())
        paragraphs << unreadDates(read.unreadDates);
    if (!read.strayByteLines.isEmpty())
        paragraphs << StrayBytesParagraph(read.strayByteLines);
    return paragraphs.join(QStringLiteral("\n\n"));
}

QString RenamedKeysParagraph(const QList<RenamedKey>& renamed)
{
    QStringList names;
    for (const RenamedKey& key : renamed)
        names << (key.key.isEmpty() ? QStringLiteral("\"\"") : key.key) + QStringLiteral(" -> ") + key.renamedTo;
    return CatalogText(1) + u'\n' + CatalogText(656).arg(namesOf(names));
}

QString StrayBytesParagraph(QList<int> lines)
{
    // std::unique drops only repeats that stand next to each other, so a line named several times
    // in a row is listed once.
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    QStringList numbers;
    // Twenty numbers at most, then an ellipsis; the text for one line or for several is chosen by
    // the count after repeats are gone.
    for (qsizetype i = 0; i < std::min<qsizetype>(lines.size(), 20); ++i)
        numbers << QString::number(lines[i]);
    if (lines.size() > 20)
        numbers << QStringLiteral("…");
    return CatalogText(lines.size() == 1 ? 657 : 658).arg(numbers.join(QStringLiteral(", ")));
}
