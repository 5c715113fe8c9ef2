// The summary of a BibTeX import, in German or, for the other languages, in English.
#include "bibtex/BibImportSummary.h"

#include "store/Catalog.h"

#include <QStringList>
#include <algorithm>
#include <utility>

namespace {
bool german()
{
    return LanguageOffset == 0;
}

// The first names joined, and how many more there are.
QString namesOf(const QStringList& names)
{
    QString joined = names.first(std::min<qsizetype>(names.size(), SummaryNamesPerList)).join(QStringLiteral(", "));
    if (names.size() > SummaryNamesPerList)
        joined += (german() ? QStringLiteral(" und %1 weitere") : QStringLiteral(" and %1 more"))
                      .arg(names.size() - SummaryNamesPerList);
    return joined;
}

QString brokenEntries(const QList<BrokenEntry>& broken)
{
    QStringList names;
    for (const BrokenEntry& entry : broken)
        names << (german() ? QStringLiteral("%1 (Zeile %2)") : QStringLiteral("%1 (line %2)"))
                     .arg(entry.key, QString::number(entry.line));
    return (german() ? QStringLiteral("Diesen Einträgen fehlt eine schließende Klammer oder ein Anführungszeichen; "
                                      "sie wurden bis zum nächsten Eintrag gelesen: %1.")
                     : QStringLiteral("These entries lack a closing brace or quote and were read up to the next "
                                      "entry: %1."))
        .arg(namesOf(names));
}

QString ignoredFields(const QMap<QString, int>& ignored)
{
    QList<std::pair<QString, int>> byCount(ignored.keyValueBegin(), ignored.keyValueEnd());
    std::stable_sort(byCount.begin(), byCount.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    QStringList names;
    for (const auto& [name, count] : byCount)
        names << QStringLiteral("%1 (%2)").arg(name, QString::number(count));
    if (german())
        return QStringLiteral("Diese Felder wurden nicht importiert: %1.\nUm sie zu behalten, legen Sie sie vor dem "
                              "Import als optionale Felder an.")
            .arg(namesOf(names));
    return QStringLiteral("These fields were not imported: %1.\nTo keep them, add them as optional fields before "
                          "importing.")
        .arg(namesOf(names));
}

QString unreadDates(const QList<UnreadDate>& dates)
{
    QStringList names;
    for (const UnreadDate& date : dates)
        names << (german() ? QStringLiteral("%1 in %2") : QStringLiteral("%1 of %2")).arg(date.field, date.key);
    return (german() ? QStringLiteral("Diese Datumsangaben waren nicht lesbar und blieben leer: %1.")
                     : QStringLiteral("These dates could not be read and were left empty: %1."))
        .arg(namesOf(names));
}
} // namespace

QString ImportSummary(const BibReadResult& read)
{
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
    return CatalogText(1) + u'\n'
           + (german() ? QStringLiteral("Umbenannte Schlüssel: %1.") : QStringLiteral("Keys renamed: %1."))
                 .arg(namesOf(names));
}

QString StrayBytesParagraph(QList<int> lines)
{
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    QStringList numbers;
    for (qsizetype i = 0; i < std::min<qsizetype>(lines.size(), 20); ++i)
        numbers << QString::number(lines[i]);
    if (lines.size() > 20)
        numbers << QStringLiteral("…");
    const bool one = lines.size() == 1;
    if (german())
        return QStringLiteral("%1 %2: Bytes, die kein UTF-8 sind, wurden als \uFFFD gelesen.")
            .arg(one ? QStringLiteral("Zeile") : QStringLiteral("Zeilen"), numbers.join(QStringLiteral(", ")));
    return QStringLiteral("%1 %2: bytes that are not UTF-8 were read as \uFFFD.")
        .arg(one ? QStringLiteral("Line") : QStringLiteral("Lines"), numbers.join(QStringLiteral(", ")));
}
