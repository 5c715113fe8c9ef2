// The keyword rules: the keyword list, whole-entry removal and grouping in the comma-separated keywords field.
#include "listview/Keywords.h"

#include "store/Unit3.h"

namespace {

const QString EntrySeparator = QStringLiteral(", ");

bool IsKeyword(const QString& entry, const QString& keyword)
{
    return entry.trimmed().compare(keyword.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

QStringList BuildKeywordList(TDataModule1& module)
{
    module.UpdateQuelle(KeywordListId);
    QStringList words = module.SplitListWords(KeywordListId);
    module.ValueLists[KeywordListId] = words;
    return words;
}

bool HoldsKeyword(const QString& value, const QString& keyword)
{
    const QStringList entries = value.split(QLatin1Char(','));
    return std::any_of(entries.begin(), entries.end(), [&](const QString& entry) { return IsKeyword(entry, keyword); });
}

QString WithoutKeyword(const QString& value, const QString& keyword)
{
    QStringList kept;
    for (const QString& entry : value.split(QLatin1Char(',')))
        if (!IsKeyword(entry, keyword) && !entry.trimmed().isEmpty())
            kept << entry.trimmed();
    return kept.join(EntrySeparator);
}

QString WithKeywordFirst(const QString& value, const QString& keyword)
{
    const QString rest = WithoutKeyword(value, keyword);
    return rest.isEmpty() ? keyword : keyword + EntrySeparator + rest;
}

void GroupUnderKeyword(Table& table, const std::vector<Bookmark>& records, const QString& keyword)
{
    for (Bookmark record : records) {
        if (!table.gotoBookmark(record))
            continue;
        table.setText(Field::Schlagworte, WithKeywordFirst(table.text(Field::Schlagworte), keyword));
        table.post();
    }
}

int DeleteKeyword(Table& table, const QString& keyword)
{
    table.setFiltered(false);
    int changed = 0;
    for (Bookmark record : table.allInOrder()) {
        const QString value = table.valueAt(record, Field::Schlagworte);
        if (!HoldsKeyword(value, keyword) || !table.gotoBookmark(record))
            continue;
        table.setText(Field::Schlagworte, WithoutKeyword(value, keyword));
        table.post();
        ++changed;
    }
    return changed;
}

QSet<QString> KeywordsToMark(const QStringList& keywords, const QStringList& selectedValues)
{
    QString joined;
    for (const QString& value : selectedValues)
        joined.prepend(value);
    joined = joined.toUpper();
    QSet<QString> marked;
    for (const QString& keyword : keywords)
        if (joined.contains(keyword.toUpper()))
            marked.insert(keyword);
    return marked;
}
