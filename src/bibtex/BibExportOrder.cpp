// Cross-referenced records after the records that name them, the table's order kept otherwise.
#include "bibtex/BibExportOrder.h"

#include "store/Schema.h"

#include <QHash>
#include <functional>
#include <queue>
#include <vector>

QList<Bookmark> CrossReferencedLast(const Table& table, const QList<Bookmark>& records)
{
    // BibTeX finds a cross-referenced entry by its key without regard to case.
    QHash<QString, qsizetype> positionByKey;
    for (qsizetype i = records.size() - 1; i >= 0; --i)
        positionByKey.insert(table.valueAt(records[i], Field::Kuerzel).trimmed().toLower(), i);
    std::vector<qsizetype> parent(records.size(), -1);
    std::vector<int> namedBy(records.size(), 0);
    bool anyNamed = false;
    for (qsizetype i = 0; i < records.size(); ++i) {
        const QString reference = table.valueAt(records[i], Field::Kreuzreferenz).trimmed().toLower();
        if (reference.isEmpty())
            continue;
        const auto found = positionByKey.constFind(reference);
        if (found == positionByKey.constEnd() || *found == i)
            continue;
        parent[i] = *found;
        ++namedBy[*found];
        anyNamed = true;
    }
    if (!anyNamed)
        return records;

    // Always the earliest record that no unwritten record names; a record becomes free when its last child is out.
    std::priority_queue<qsizetype, std::vector<qsizetype>, std::greater<>> free;
    for (qsizetype i = 0; i < records.size(); ++i)
        if (namedBy[i] == 0)
            free.push(i);
    QList<Bookmark> ordered;
    ordered.reserve(records.size());
    std::vector<bool> written(records.size(), false);
    while (!free.empty()) {
        const qsizetype i = free.top();
        free.pop();
        ordered << records[i];
        written[i] = true;
        if (parent[i] >= 0 && --namedBy[parent[i]] == 0)
            free.push(parent[i]);
    }
    for (qsizetype i = 0; i < records.size(); ++i)
        if (!written[i])
            ordered << records[i];
    return ordered;
}
