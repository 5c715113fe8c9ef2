// Writing a catalogue's answer into the current record.
#include "lookup/LookupAnswer.h"

#include "biblio/RichText.h"
#include "biblio/html2rtf.h"
#include "editor/EditorRules.h"

#include <QTextDocument>

namespace {
QString AbstractOf(const QString& review)
{
    if (!review.contains(u"</"))
        return review;
    QTextDocument document;
    MarkupToRichEdit(review, &document);
    return DocumentToRtf(&document);
}
} // namespace

QString MatchingLanguageEntry(const QString& name)
{
    QString match;
    for (const QString& entry : LanguageEntries())
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            match = entry;
    return match;
}

QList<int> ApplyAnswer(Table& table, const LookupAnswer& answer)
{
    if (!answer.found())
        return {};
    QList<std::pair<int, QString>> values = answer.fields;
    if (const QString language = MatchingLanguageEntry(answer.language); !language.isEmpty())
        values.append({Field::Sprache, language});
    if (answer.review)
        values.append({Field::Abstrakt, AbstractOf(*answer.review)});
    QList<int> changed;
    table.edit();
    for (const auto& [field, value] : values) {
        if (table.text(field) != value && !changed.contains(field))
            changed.append(field);
        table.setText(field, value);
    }
    table.post();
    return changed;
}
