// The keyword rules: the keyword list, removal and grouping in the comma-separated keywords field, marking.
#include "listview/Keywords.h"

#include "store/DataModule.h"

#include <QSet>
#include <QVarLengthArray>

namespace {

const QString EntrySeparator = QStringLiteral(", ");
const QChar EntryBreak = QLatin1Char(',');
const QChar WordBreak = QLatin1Char(' ');

bool IsKeyword(const QString& entry, const QString& keyword)
{
    return entry.trimmed().compare(keyword.trimmed(), Qt::CaseInsensitive) == 0;
}

// A blank-separated piece of an entry as the keyword list holds it: without semicolons, case-folded.
QString ListWord(QString token)
{
    return token.remove(QLatin1Char(';')).toCaseFolded();
}

// Case-folds texts character by character into one reused buffer, so that a lookup makes no new string.
class FoldedText {
public:
    // Valid until the next call.
    QString of(QStringView text, bool dropSemicolons)
    {
        buffer_.clear();
        for (QChar c : text) {
            if (c.isSurrogate()) {
                spare_ = dropSemicolons ? ListWord(text.toString()) : text.toString().toCaseFolded();
                return spare_;
            }
            if (!dropSemicolons || c != QLatin1Char(';'))
                buffer_.append(QChar(char16_t(QChar::toCaseFolded(c.unicode()))));
        }
        return QString::fromRawData(buffer_.constData(), buffer_.size());
    }

private:
    QVarLengthArray<QChar, 64> buffer_;
    QString spare_;
};

} // namespace

// Each entry is read from its end; a word repeated exactly as written is skipped before it is case-folded, so a
// large table folds only its few distinct words.
QStringList BuildKeywordList(DataModule& module)
{
    const Table& table = module.table;
    const int field = ValueListFields[KeywordListId];
    const auto separator = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char(','); };
    QStringList words;
    QSet<QStringView> seenAsWritten;
    QSet<QString> seenFolded;
    FoldedText folded;
    // Every record counts, also those a filter hides at the moment.
    for (Bookmark record : table.allInOrder()) {
        const QStringView value = table.viewAt(record, field);
        qsizetype end = value.size();
        while (end > 0) {
            while (end > 0 && separator(value[end - 1]))
                --end;
            qsizetype start = end;
            while (start > 0 && !separator(value[start - 1]))
                --start;
            const QStringView token = value.sliced(start, end - start);
            end = start;
            if (token.isEmpty() || seenAsWritten.contains(token))
                continue;
            seenAsWritten.insert(token);
            const QString key = folded.of(token, true);
            if (key.isEmpty() || seenFolded.contains(key))
                continue;
            seenFolded.insert(QString(key.constData(), key.size())); // the folded text lives in a reused buffer
            words << token.toString().remove(QLatin1Char(';'));
        }
    }
    module.valueLists[KeywordListId] = words;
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
    // Called on every change of the selection, over up to every record: words are looked up without new strings.
    FoldedText folded;
    QSet<QString> present; // case-folded entries of several words and single words
    const auto note = [&](QStringView text, bool dropSemicolons) {
        const QString key = folded.of(text, dropSemicolons);
        if (!present.contains(key))
            present.insert(QString(key.constData(), key.size()));
    };
    for (const QString& value : selectedValues)
        for (QStringView entry : QStringView(value).tokenize(EntryBreak)) {
            entry = entry.trimmed();
            if (entry.contains(WordBreak) || entry.contains(QLatin1Char(';')))
                note(entry, false);
            for (QStringView token : entry.tokenize(WordBreak, Qt::SkipEmptyParts))
                note(token, true);
        }
    QSet<QString> marked;
    for (const QString& keyword : keywords)
        if (present.contains(folded.of(QStringView(keyword).trimmed(), false)))
            marked.insert(keyword);
    return marked;
}
