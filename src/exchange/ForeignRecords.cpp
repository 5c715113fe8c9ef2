// Taking in the records of RIS and CSL JSON files, and what their writers share.
#include "exchange/ForeignRecords.h"

#include "biblio/Authors.h"
#include "biblio/TexText.h"
#include "bibtex/BibImportSummary.h"
#include "platform/CodePage.h"
#include "platform/StrayBytes.h"
#include "store/Catalog.h"
#include "store/DataModule.h"
#include "store/OptionalFields.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>

namespace {
const QStringList MonthNames{"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};

// The first author's surname in ASCII letters only, accents dropped, as every TeX reads a key, and the year:
// "Knuth1984", "Muller2001" for Müller; "Anonymous" without an author.
QString keyStem(const ForeignRecord& record)
{
    // Only the first person's surname counts; PersonNames gives an empty list for a blank AUTHOR,
    // and the stem then falls back to "Anonymous".
    const QList<PersonName> persons = PersonNames(record.value(QStringLiteral("AUTHOR")));
    // Decomposing with NFKD splits "ü" into "u" plus a combining mark, so the filter below keeps
    // the "u": "Müller" becomes "Muller". Spaces and hyphens are dropped too, so "van Dyke"
    // becomes "vanDyke".
    QString surname = persons.isEmpty() ? QString() : persons.first().family.normalized(QString::NormalizationForm_KD);
    surname.remove(QRegularExpression(QStringLiteral("[^A-Za-z]")));
    if (surname.isEmpty())
        surname = QStringLiteral("Anonymous");
    // At most the year's first four characters, and none when YEAR is missing: a keyless record
    // without author or year gets the bare stem "Anonymous".
    return surname + record.value(QStringLiteral("YEAR")).left(4);
}

// The stem, or with "a", "b" ... "z", "aa" ... behind it, the first that no record of the table has.
QString uniqueKey(Table& table, const QString& stem)
{
    QString key = stem;
    // The test ignores case, so a held "knuth1984" also blocks "Knuth1984". Records appended
    // earlier in the same import are in the table too, so two keyless records with one stem become
    // "Knuth1984" and "Knuth1984a".
    for (int n = 0; table.locate(Field::Kuerzel, key, Qt::CaseInsensitive); ++n) {
        QString suffix;
        // The suffixes count in bijective base 26: n = 0 gives "a" and 25 gives "z". For n = 26,
        // 26 % 26 gives "a", then rest = 26 / 26 - 1 = 0 prepends another "a", making "aa"; n = 27
        // gives "ab".
        for (int rest = n; rest >= 0; rest = rest / 26 - 1)
            suffix.prepend(QChar(u'a' + rest % 26));
        key = stem + suffix;
    }
    return key;
}

// The names of the records' values the table has no field for, in lower case, each once.
QStringList namesWithoutField(const QList<ForeignRecord>& records, const QHash<QString, int>& fieldByName)
{
    QStringList names;
    for (const ForeignRecord& record : records) {
        // Names the reader mapped and names it did not are both checked. The map's keys are upper
        // case and the list's are lower case, so "M1" and "m1" are named once.
        QList<std::pair<QString, QString>> named = record.fields;
        named += record.unknown;
        for (const auto& [name, value] : named)
            if (!fieldByName.contains(name.toUpper()) && !names.contains(name.toLower()))
                names << name.toLower();
    }
    return names;
}

// The table's fields by their BibTeX names in upper case.
QHash<QString, int> fieldsByName(const DataModule& module)
{
    QHash<QString, int> fieldByName;
    // Field 0 is left out, so that 0 can mean "no such field" in lookups with a default of 0.
    for (int field = 1; field < module.bibFieldNames.size(); ++field)
        fieldByName.insert(module.bibFieldNames[field].toUpper(), field);
    // -1 is neither above 0 nor 0, so a DUMMY value among a record's fields is neither set nor
    // counted as ignored.
    fieldByName.insert(QStringLiteral("DUMMY"), -1); // the entry type is set on its own
    return fieldByName;
}

// Adds an optional field for each name that can be one; false, with the reason in result, when they do not fit.
bool addFieldsFor(DataModule& module, const QStringList& names, const QString& path, ImportResult& result)
{
    // When the plan is refused, the table's structure is left unchanged. It is restructured only
    // when at least one field is really added.
    const NewFieldsPlan planned = PlanNewFields(module.table, names);
    if (!planned.fits()) {
        result.status = ImportResult::Status::Refused;
        result.message = QStringLiteral("%1: %2").arg(path, NewFieldsRefusal(planned));
        return false;
    }
    if (planned.adding > 0)
        RestructureOptionalFields(module, planned.plan);
    return true;
}

QString countLine(int records)
{
    // The count stands between catalog texts 4 and 7, separated by spaces.
    return QStringLiteral("%1 %2 %3").arg(CatalogText(4)).arg(records).arg(CatalogText(7));
}
} // namespace

QString ForeignRecord::value(const QString& bibName) const
{
    // Names are compared exactly, so "author" does not find "AUTHOR"; a later field of the same
    // name is never returned.
    for (const auto& [name, text] : fields)
        if (name == bibName)
            return text;
    return {};
}

void ForeignRecord::set(const QString& bibName, const QString& text, const QString& nameWhenIgnored)
{
    // A blank or whitespace-only value is dropped without being named as ignored.
    if (text.trimmed().isEmpty())
        return;
    for (const auto& [name, held] : fields) {
        if (name == bibName) {
            // The same value again changes nothing. A different one keeps the first and names
            // nameWhenIgnored, once for each such value.
            if (held != text)
                ignored << nameWhenIgnored;
            return;
        }
    }
    fields.append({bibName, text});
}

QString ImportingStatus(const QString& format)
{
    return CatalogText(882).arg(format);
}

QString ExportingStatus(const QString& format)
{
    return CatalogText(883).arg(format);
}

bool ReadForeignFile(const QString& path, QString* text, QList<int>* strayByteLines, ImportResult& result)
{
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = ReadRestOfFile(file);
    // A file that did not open fails here too, since isOpen is false, and errorString gives the
    // system's reason.
    if (!file.isOpen() || file.error() != QFileDevice::NoError) {
        result.status = ImportResult::Status::Unreadable;
        result.message = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    // A file of only whitespace is reported as empty rather than read into no records.
    if (bytes.trimmed().isEmpty()) {
        result.status = ImportResult::Status::Empty;
        result.message = CatalogText(75);
        return false;
    }
    *text = DecodeTextNamingStrayBytes(bytes, strayByteLines);
    return true;
}

ImportResult TakeInForeignRecords(DataModule& module, const QString& path, const ForeignReadResult& read,
                                  const QList<int>& strayByteLines, bool keepUnknown)
{
    ImportResult result;
    // The cancellation, problem and no-records checks come before anything changes, so these
    // results leave the table as it was.
    if (read.cancelled) {
        result.status = ImportResult::Status::Cancelled;
        return result;
    }
    if (!read.problem.isEmpty()) {
        result.status = ImportResult::Status::Unreadable;
        result.line = read.line;
        result.message = read.line > 0 ? CatalogText(884).arg(path, QString::number(read.line), read.problem)
                                       : QStringLiteral("%1: %2").arg(path, read.problem);
        return result;
    }
    if (read.records.isEmpty()) {
        result.status = ImportResult::Status::NoRecords;
        result.message = CatalogText(885).arg(path);
        return result;
    }
    // New fields are planned against a map built before the restructure. The map is built again
    // below so that the added fields have their numbers.
    if (keepUnknown && !addFieldsFor(module, namesWithoutField(read.records, fieldsByName(module)), path, result))
        return result;
    const QHash<QString, int> fieldByName = fieldsByName(module);

    Table& table = module.table;
    table.disableControls();
    // Keys are compared with every record, the ones a filter hides too.
    const bool filtered = table.isFiltered();
    if (filtered)
        table.setFiltered(false);
    BibReadResult noted;
    noted.strayByteLines = strayByteLines;
    DuplicateKeys duplicates;
    for (const ForeignRecord& record : read.records) {
        // Only a key the file names can be taken. A made key is unique already through uniqueKey.
        const bool taken = !record.key.isEmpty() && table.locate(Field::Kuerzel, record.key);
        QString key = record.key.isEmpty() ? uniqueKey(table, keyStem(record)) : record.key;
        if (taken) {
            // The replacement is noted under the file's key, so the summary and result.renamedKeys
            // can show both.
            key = duplicates.next(table, result.records);
            noted.renamedKeys.append(RenamedKey{record.key, key});
        }
        table.append();
        table.setText(Field::Kuerzel, key);
        table.setText(Field::Typ, record.entryType);
        for (const auto& [name, value] : record.fields) {
            // Names in fields are looked up as given (upper case from the readers); names in
            // unknown are upper-cased below. A name with no field counts under its lower-case
            // name.
            const int field = fieldByName.value(name, 0);
            if (field > 0)
                table.setText(field, value);
            else if (field == 0)
                ++noted.ignoredFields[name.toLower()];
        }
        for (const auto& [name, value] : record.unknown) {
            const int field = fieldByName.value(name.toUpper(), 0);
            // An unknown value fills a field only while it is empty, so a value the reader mapped
            // wins. Anything else counts under its name as written.
            if (field > 0 && table.text(field).isEmpty())
                table.setText(field, value);
            else
                ++noted.ignoredFields[name];
        }
        for (const QString& name : record.ignored)
            ++noted.ignoredFields[name];
        // Each record is posted on its own; the next record's key checks see it.
        table.post();
        result.keys << key;
        ++result.records;
    }
    if (filtered)
        table.setFiltered(true);
    table.enableControls();
    result.status = ImportResult::Status::Imported;
    result.renamedKeys = noted.renamedKeys;
    const QString details = ImportSummary(noted);
    result.summary =
        details.isEmpty() ? countLine(result.records) : countLine(result.records) + QStringLiteral("\n\n") + details;
    return result;
}

QList<PersonName> PersonNames(const QString& authors)
{
    QList<PersonName> persons;
    if (authors.trimmed().isEmpty())
        return persons;
    // "Knuth, Donald E." gives family "Knuth" and given "Donald E.". With two commas, "King, Jr.,
    // Martin" gives family "King" and given "Martin", and the middle part is lost. Without ", "
    // the whole name is the surname.
    for (const QString& person : SplitAuthors(authors, true)) {
        const qsizetype comma = person.indexOf(QStringLiteral(", "));
        if (comma < 0)
            persons << PersonName{person.trimmed(), {}};
        else
            persons << PersonName{person.left(comma).trimmed(),
                                  person.mid(person.lastIndexOf(QStringLiteral(", ")) + 2).trimmed()};
    }
    return persons;
}

QString PublishedYear(const QString& year)
{
    // Sorting commands such as \noopsort{1973c} go before the year they sort.
    static const QRegularExpression commandWithArgument(QStringLiteral("\\\\[A-Za-z]+\\{[^{}]*\\}"));
    static const QRegularExpression fourDigits(QStringLiteral("\\d{4}"));
    // "\noopsort{1973c}1974" becomes "1974". Any command with a braced argument is removed the
    // same way.
    const QString printed = QString(year).remove(commandWithArgument);
    const QRegularExpressionMatch digits = fourDigits.match(printed);
    // "1984a" gives "1984". A text without four digits, such as "in press", is returned rendered
    // from TeX.
    return digits.hasMatch() ? digits.captured() : TexToText(printed).trimmed();
}

int MonthNumber(const QString& month)
{
    const QString text = month.trimmed().toLower();
    bool numeric = false;
    const int number = text.toInt(&numeric);
    // " 07 " gives 7, while "13" or "0" give 0.
    if (numeric)
        return number >= 1 && number <= 12 ? number : 0;
    // "July" matches "jul" and gives 7; a miss gives -1 + 1 = 0, and a text shorter than three
    // characters gives 0.
    return text.size() >= 3 ? int(MonthNames.indexOf(text.left(3))) + 1 : 0;
}

QString MonthName(int number)
{
    return number >= 1 && number <= 12 ? MonthNames[number - 1] : QString();
}

void VisitRecordsAsText(const Table& table, const QStringList& bibFieldNames, const Progress& progress,
                        const std::function<void(const QMap<QString, QString>&)>& visit)
{
    const int records = table.recordCount();
    int lastPercent = -1;
    for (int position = 0; position < records; ++position) {
        QMap<QString, QString> fields;
        table.visitFilled(table.bookmarkAt(position), [&](int field, QStringView value) {
            // A field beyond bibFieldNames gets an empty name and is skipped below. The key is
            // named "KEY" whatever its field is called.
            const QString name = field == Field::Kuerzel ? QStringLiteral("KEY") : bibFieldNames.value(field).toUpper();
            // Persons are split by the writers, which keep their braces; identifiers stay as stored.
            const bool asStored = field == Field::Autor || field == Field::Herausgeber || name == u"DOI";
            // The entry type is lower-cased, the year goes through PublishedYear, and persons and
            // DOI stay as stored. Everything else is rendered by DisplayText; all are trimmed, and
            // empty ones dropped.
            const QString text = field == Field::Typ    ? value.toString().trimmed().toLower()
                                 : field == Field::Jahr ? PublishedYear(value.toString())
                                 : asStored             ? value.toString().trimmed()
                                                        : DisplayText(field, value.toString()).trimmed();
            if (!name.isEmpty() && !text.isEmpty())
                fields.insert(name, text);
        });
        visit(fields);
        // Whole percent: with 400 records progress reports on every fourth one, at most 100 times
        // in all. No records means no pass and no division.
        const int percent = (position + 1) * 100 / records;
        if (progress.progress && percent != lastPercent) {
            lastPercent = percent;
            progress.progress(percent, 100);
        }
    }
}
