// The CSL JSON reader and writer.
#include "exchange/CslJson.h"

#include "platform/FileReplace.h"
#include "store/DataModule.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {
// TypePair links one CSL type name with one entry type name.
struct TypePair {
    const char* cslType;
    const char* entryType;
};
// Searched in order both ways: the first CSL type of an entry type is written, the first entry type of one read.
constexpr TypePair Types[] = {
    {"article-journal", "article"},
    {"book", "book"},
    {"chapter", "incollection"},
    {"paper-conference", "inproceedings"},
    {"thesis", "phdthesis"},
    {"report", "techreport"},
    {"manuscript", "unpublished"},
    {"pamphlet", "booklet"},
    {"article", "misc"},
    {"article-magazine", "article"},
    {"article-newspaper", "article"},
    {"entry-encyclopedia", "incollection"},
    {"entry-dictionary", "incollection"},
    {"entry", "incollection"},
    {"chapter", "inbook"},
    {"paper-conference", "conference"},
    {"book", "proceedings"},
    {"thesis", "mastersthesis"},
    {"report", "manual"},
};

// CSL variables and the BibTeX field each is read into; the container's depends on the type.
struct Variable {
    const char* csl;
    const char* bibName;
};
// Both "issue" and "number" read into NUMBER; itemOf skips NUMBER in its loop over this table and
// writes it by hand, as "issue" for articles and "number" otherwise.
constexpr Variable Variables[] = {
    {"title", "TITLE"},
    {"collection-title", "SERIES"},
    {"volume", "VOLUME"},
    {"issue", "NUMBER"},
    {"number", "NUMBER"},
    {"page", "PAGES"},
    {"publisher-place", "ADDRESS"},
    {"ISBN", "ISBN"},
    {"ISSN", "ISSN"},
    {"DOI", "DOI"},
    {"URL", "URL"},
    {"abstract", "ABSTRACT"},
    {"note", "NOTE"},
    {"keyword", "KEYWORDS"},
    {"language", "LANGUAGE"},
    {"edition", "EDITION"},
    {"genre", "TYPE"},
};

// What an item may hold that is no field of a record: left out of the summary.
bool bookkeeping(const QString& name)
{
    // These are handled by recordOf itself: the key comes from citation-key or id, and the entry
    // type comes from type.
    return name == u"id" || name == u"citation-key" || name == u"type";
}

QString scalarText(const QJsonValue& value)
{
    // A JSON number such as a volume of 12 becomes "12", and 2.5 becomes "2.5", with up to 15
    // significant digits.
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString().trimmed();
}

// "family, given" of a CSL name, its particles before the family name and a suffix between; a literal name braced.
QString personText(const QJsonObject& name)
{
    // For example, particle "von", family "Berg", suffix "Jr." and given "Anna" give "von Berg,
    // Jr., Anna"; a literal name is kept whole in braces.
    if (name.contains(QStringLiteral("literal")))
        return u'{' + scalarText(name.value(QStringLiteral("literal"))) + u'}';
    QStringList family;
    for (const char* part : {"dropping-particle", "non-dropping-particle", "family"})
        if (const QString text = scalarText(name.value(QLatin1String(part))); !text.isEmpty())
            family << text;
    QString person = family.join(u' ');
    for (const char* part : {"suffix", "given"})
        if (const QString text = scalarText(name.value(QLatin1String(part))); !text.isEmpty())
            person += QStringLiteral(", ") + text;
    // A name with none of these parts gives an empty string, which personsText then drops.
    return person;
}

QString personsText(const QJsonValue& names)
{
    QStringList persons;
    for (const QJsonValue& name : names.toArray())
        if (const QString person = personText(name.toObject()); !person.isEmpty())
            persons << person;
    return persons.join(QStringLiteral(" and "));
}

void readIssued(const QJsonObject& issued, ForeignRecord& record)
{
    // Only the first date-parts array is read; when it has no year, the literal and then the raw
    // form are tried in turn.
    const QJsonArray first = issued.value(QStringLiteral("date-parts")).toArray().first().toArray();
    QString year = scalarText(first.first());
    if (year.isEmpty())
        year = scalarText(issued.value(QStringLiteral("literal")));
    if (year.isEmpty())
        year = scalarText(issued.value(QStringLiteral("raw")));
    record.set(QStringLiteral("YEAR"), year, QStringLiteral("issued"));
    // The month is read only when the first date part has a second element, and MonthName turns
    // its number into a month name.
    if (first.size() > 1)
        record.set(QStringLiteral("MONTH"), MonthName(scalarText(first.at(1)).toInt()), QStringLiteral("issued"));
}

ForeignRecord recordOf(const QJsonObject& item)
{
    ForeignRecord record;
    const QString cslType = scalarText(item.value(QStringLiteral("type")));
    // A CSL type that is not in Types becomes "misc".
    record.entryType = EntryTypeOfCslType(cslType);
    record.key = scalarText(item.value(QStringLiteral("citation-key")));
    if (record.key.isEmpty())
        record.key = scalarText(item.value(QStringLiteral("id")));
    // This is decided once, before the loop; the entry type can change only after the loop, when a
    // thesis turns out to be a master's thesis.
    const bool article = record.entryType == u"article";
    for (auto member = item.begin(); member != item.end(); ++member) {
        const QString name = member.key();
        const QJsonValue value = member.value();
        if (bookkeeping(name))
            continue;
        // Names and dates get their own readers; container-title goes to JOURNAL only for
        // articles, and publisher goes to SCHOOL for thesis types and INSTITUTION for techreport.
        if (name == u"author")
            record.set(QStringLiteral("AUTHOR"), personsText(value), name);
        else if (name == u"editor")
            record.set(QStringLiteral("EDITOR"), personsText(value), name);
        else if (name == u"issued")
            readIssued(value.toObject(), record);
        else if (name == u"container-title")
            record.set(article ? QStringLiteral("JOURNAL") : QStringLiteral("BOOKTITLE"), scalarText(value), name);
        else if (name == u"publisher")
            record.set(record.entryType.endsWith(u"thesis") ? QStringLiteral("SCHOOL")
                       : record.entryType == u"techreport"  ? QStringLiteral("INSTITUTION")
                                                            : QStringLiteral("PUBLISHER"),
                       scalarText(value), name);
        else {
            const auto known = std::find_if(std::begin(Variables), std::end(Variables),
                                            [&name](const Variable& v) { return name == QLatin1String(v.csl); });
            // Unknown names and values that are objects or arrays are listed in ignored instead of
            // being set. A page range has its hyphen and any spaces around it made into "--", so
            // "12 - 19" becomes "12--19".
            if (known == std::end(Variables) || value.isObject() || value.isArray())
                record.ignored << name;
            else if (name == u"page")
                record.set(QStringLiteral("PAGES"), scalarText(value).replace(QRegularExpression("\\s*-\\s*"), "--"),
                           name);
            else
                record.set(QLatin1String(known->bibName), scalarText(value), name);
        }
    }
    // "thesis" first maps to phdthesis; a TYPE (read from genre) such as "Master's thesis"
    // contains "master" and so turns it into mastersthesis. This also reads back what itemOf
    // writes.
    if (cslType == u"thesis" && record.value(QStringLiteral("TYPE")).contains(u"master", Qt::CaseInsensitive))
        record.entryType = QStringLiteral("mastersthesis");
    return record;
}

int lineAt(const QByteArray& json, int offset)
{
    // Line numbers start at 1: the number of newlines before the error offset, plus one.
    return int(json.left(offset).count('\n')) + 1;
}

QJsonArray personsJson(const QString& persons)
{
    QJsonArray names;
    for (const PersonName& person : PersonNames(persons)) {
        // A person with no given name is written as a literal holding only the family part.
        if (person.given.isEmpty())
            names.append(QJsonObject{{QStringLiteral("literal"), person.family}});
        else
            names.append(
                QJsonObject{{QStringLiteral("family"), person.family}, {QStringLiteral("given"), person.given}});
    }
    return names;
}

QJsonObject itemOf(const QMap<QString, QString>& fields)
{
    const auto value = [&fields](const char* name) { return fields.value(QString::fromLatin1(name)); };
    // The entry type comes from the field named DUMMY and selects the CSL type and the container's
    // field.
    const QString type = value("DUMMY");
    // The item's id is the record's KEY; an entry type that is not in Types is written as
    // "article".
    QJsonObject item{{QStringLiteral("id"), value("KEY")}, {QStringLiteral("type"), CslType(type)}};
    const auto put = [&item](const char* name, const QString& text) {
        if (!text.isEmpty())
            item.insert(QLatin1String(name), text);
    };
    if (const QJsonArray authors = personsJson(value("AUTHOR")); !authors.isEmpty())
        item.insert(QStringLiteral("author"), authors);
    if (const QJsonArray editors = personsJson(value("EDITOR")); !editors.isEmpty())
        item.insert(QStringLiteral("editor"), editors);
    const QString year = value("YEAR");
    // Only a year of 1 to 4 digits is written as date-parts, e.g. "1999" with MONTH number 3 gives
    // [[1999,3]]; any other non-empty year, such as "1999a", is written as a literal.
    if (static const QRegularExpression digits(QStringLiteral("^\\d{1,4}$")); digits.match(year).hasMatch()) {
        QJsonArray parts{year.toInt()};
        if (const int month = MonthNumber(value("MONTH")); month > 0)
            parts.append(month);
        item.insert(QStringLiteral("issued"), QJsonObject{{QStringLiteral("date-parts"), QJsonArray{parts}}});
    } else if (!year.isEmpty()) {
        item.insert(QStringLiteral("issued"), QJsonObject{{QStringLiteral("literal"), year}});
    }
    put("container-title", type == u"article" ? value("JOURNAL") : value("BOOKTITLE"));
    // Reading maps both "issue" and "number" back to NUMBER, so either choice reads back the same
    // way.
    put(type == u"article" ? "issue" : "number", value("NUMBER"));
    // The first non-empty one of the four becomes the publisher; put skips empty text, so an empty
    // PUBLISHER does not stop SCHOOL from being used.
    for (const char* name : {"PUBLISHER", "SCHOOL", "INSTITUTION", "ORGANIZATION"})
        if (!item.contains(QStringLiteral("publisher")))
            put("publisher", value(name));
    // Variables that are already set and every NUMBER variable are skipped here; the others are
    // added when their field is not empty.
    for (const Variable& variable : Variables)
        if (!item.contains(QLatin1String(variable.csl)) && QLatin1String(variable.bibName) != "NUMBER")
            put(variable.csl, value(variable.bibName));
    // The genre comes from the thesis type only when TYPE gave none.
    if (!item.contains(QStringLiteral("genre")) && type.endsWith(u"thesis"))
        put("genre", type == u"mastersthesis" ? QStringLiteral("Master's thesis") : QStringLiteral("PhD thesis"));
    return item;
}
} // namespace

QString CslType(const QString& entryType)
{
    // The match ignores case and the first pair wins, e.g. "Conference" gives "paper-conference"
    // and "inbook" gives "chapter".
    for (const TypePair& pair : Types)
        if (entryType.compare(QLatin1String(pair.entryType), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(pair.cslType);
    return QStringLiteral("article");
}

QString EntryTypeOfCslType(const QString& cslType)
{
    // CSL types must match exactly; the first pair wins, so "chapter" reads as incollection even
    // though inbook also writes "chapter".
    for (const TypePair& pair : Types)
        if (cslType == QLatin1String(pair.cslType))
            return QString::fromLatin1(pair.entryType);
    return QStringLiteral("misc");
}

ForeignReadResult ReadCslJson(const QByteArray& json, const Progress& progress)
{
    ForeignReadResult result;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // When the JSON does not parse, the result has no records, only the problem text and the line
    // of the error offset.
    if (document.isNull()) {
        result.line = lineAt(json, error.offset);
        result.problem = QStringLiteral("not CSL JSON: %1.").arg(error.errorString());
        return result;
    }
    // A single top-level object is read as an array of one item.
    const QJsonArray items = document.isArray() ? document.array() : QJsonArray{document.object()};
    for (qsizetype i = 0; i < items.size(); ++i) {
        // Cancelling is checked before each item, and the records read up to that point stay in
        // the result.
        if (progress.cancelled && progress.cancelled()) {
            result.cancelled = true;
            return result;
        }
        if (!items[i].isObject()) {
            // One item that is not an object discards every record read so far.
            result.records.clear();
            result.problem = QStringLiteral("item %1 of the array is not an object.").arg(i + 1);
            return result;
        }
        result.records << recordOf(items[i].toObject());
    }
    return result;
}

ImportResult ImportCslJson(DataModule& module, const QString& path, const Progress& progress)
{
    ImportResult result;
    QString text;
    QList<int> strayByteLines;
    if (!ReadForeignFile(path, &text, &strayByteLines, result))
        return result;
    if (progress.status)
        progress.status(ImportingStatus(QStringLiteral("CSL JSON")));
    // The text is encoded as UTF-8 again for the parser, and the lines with stray bytes are passed
    // on to the import.
    return TakeInForeignRecords(module, path, ReadCslJson(text.toUtf8(), progress), strayByteLines);
}

QByteArray CslJsonText(const Table& table, const QStringList& bibFieldNames, const Progress& progress)
{
    QJsonArray items;
    // Each record visited adds one item, built from its fields as text.
    VisitRecordsAsText(table, bibFieldNames, progress,
                       [&items](const QMap<QString, QString>& fields) { items.append(itemOf(fields)); });
    return QJsonDocument(items).toJson(QJsonDocument::Indented);
}

QString ExportCslJson(DataModule& module, const QString& path, const Progress& progress)
{
    if (progress.status)
        progress.status(ExportingStatus(QStringLiteral("CSL JSON")));
    module.table.checkBrowseMode();
    QString error;
    // A failed write returns the path followed by the error; success returns an empty string.
    if (!ReplaceFileContents(path, CslJsonText(module.table, module.bibFieldNames, progress), &error))
        return QStringLiteral("%1: %2").arg(path, error);
    return {};
}
