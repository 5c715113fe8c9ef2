// The keyword rules: the keyword list, removal and grouping in the comma-separated keywords field, marking.
#include "listview/Keywords.h"

#include "store/Unit3.h"

namespace {

const QString EntrySeparator = QStringLiteral(", ");
const QChar EntryBreak = QLatin1Char(',');
const QChar WordBreak = QLatin1Char(' ');

bool IsKeyword(const QString& entry, const QString& keyword)
{
    return entry.trimmed().compare(keyword.trimmed(), Qt::CaseInsensitive) == 0;
}

// A blank-separated piece of an entry as the keyword list holds it: without semicolons, case-folded.
QString ListWord(QString token) { return token.remove(QLatin1Char(';')).toCaseFolded(); }

} // namespace

QStringList BuildKeywordList(TDataModule1& module)
{
    module.UpdateQuelle(KeywordListId);
    QStringList words = module.SplitListWords(KeywordListId);
    module.ValueLists[KeywordListId] = words;
    return words;
}

QString WithoutKeyword(const QString& value, const QString& keyword)
{
    QStringList kept;
    for (const QString& entry : value.split(EntryBreak))
        if (!IsKeyword(entry, keyword) && !entry.trimmed().isEmpty())
            kept << entry.trimmed();
    return kept.join(EntrySeparator);
}

QString WithoutListedKeyword(const QString& value, const QString& keyword)
{
    const QString wanted = keyword.trimmed().toCaseFolded();
    bool changed = false;
    QStringList kept;
    for (const QString& entry : value.split(EntryBreak)) {
        if (IsKeyword(entry, keyword)) {
            changed = true;
            continue;
        }
        const QStringList tokens = entry.split(WordBreak, Qt::SkipEmptyParts);
        QStringList words;
        for (const QString& token : tokens)
            if (ListWord(token) != wanted)
                words << token;
        changed = changed || words.size() != tokens.size();
        if (!words.isEmpty())
            kept << words.join(WordBreak);
    }
    return changed ? kept.join(EntrySeparator) : value;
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
        const QString rest = WithoutListedKeyword(value, keyword);
        if (rest == value || !table.gotoBookmark(record))
            continue;
        table.setText(Field::Schlagworte, rest);
        table.post();
        ++changed;
    }
    return changed;
}

QSet<QString> KeywordsToMark(const QStringList& keywords, const QStringList& selectedValues)
{
    // Many selected records share a value: each distinct one is split once.
    QSet<QString> values;
    QSet<QString> present; // case-folded entries and words
    for (const QString& value : selectedValues) {
        if (values.contains(value))
            continue;
        values.insert(value);
        for (const QString& entry : value.split(EntryBreak)) {
            present.insert(entry.trimmed().toCaseFolded());
            for (const QString& token : entry.split(WordBreak, Qt::SkipEmptyParts))
                present.insert(ListWord(token));
        }
    }
    QSet<QString> marked;
    for (const QString& keyword : keywords)
        if (present.contains(keyword.trimmed().toCaseFolded()))
            marked.insert(keyword);
    return marked;
}
