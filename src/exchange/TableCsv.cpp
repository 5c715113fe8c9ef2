// The table's CSV export and its all-or-nothing import.
#include "exchange/TableCsv.h"

#include "bibtex/BibImportSummary.h"
#include "exchange/CsvReader.h"
#include "exchange/CsvText.h"
#include "platform/CodePage.h"
#include "platform/FileReplace.h"
#include "platform/StrayBytes.h"
#include "store/Catalog.h"
#include "store/DataModule.h"

#include <QFile>
#include <QLocale>
#include <memory>

namespace {
constexpr char16_t Separator = u';';

// The callback is called only when the whole percent changes, so at most 101 times: 50 of 200
// gives 25. A maximum of 0 counts as 100.
void reportProgress(const Progress& progress, qint64 position, qint64 maximum, int& lastPercent)
{
    const int percent = maximum > 0 ? int(position * 100 / maximum) : 100;
    if (progress.progress && percent != lastPercent) {
        lastPercent = percent;
        progress.progress(percent, 100);
    }
}

// Message 427 and what is wrong on which line.
QString unreadable(int line, const QString& detail)
{
    return CatalogText(427) + u'\n' + CatalogText(886).arg(line).arg(detail);
}

QString noSeparatorDetail()
{
    return CatalogText(887);
}

QString noHeaderDetail()
{
    return CatalogText(888);
}

QString noRecordsText(const QString& path)
{
    return CatalogText(885).arg(path);
}

// Only the first value is checked: "KEY", trimmed and compared ignoring case.
bool isHeader(const CsvReader& reader)
{
    return reader.field(0).trimmed().compare(QLatin1String("KEY"), Qt::CaseInsensitive) == 0;
}

QString badDateDetail(const QString& value, const QString& column)
{
    // The message shows the locale's short date form as the expected one.
    const QString shortForm = QLocale().dateFormat(QLocale::ShortFormat);
    return CatalogText(889).arg(value, column, shortForm);
}

// A line of nothing but separators, as spreadsheets write their empty rows, is an empty line too.
bool emptyLine(const CsvReader& reader)
{
    for (int i = 0; i < reader.fieldCount(); ++i)
        if (!reader.field(i).isEmpty())
            return false;
    return true;
}
} // namespace

// Index 0 is replaced by "KEY", the key column. ["x","DUMMY","AUTHOR"] gives
// ["KEY","DOCUMENT","AUTHOR"].
QStringList CsvHeaderNames(const QStringList& bibFieldNames)
{
    QStringList names{QStringLiteral("KEY")};
    for (int field = 1; field < bibFieldNames.size(); ++field)
        names << (bibFieldNames[field] == u"DUMMY" ? QStringLiteral("DOCUMENT") : bibFieldNames[field]);
    return names;
}

QString TableCsvText(const Table& table, const QStringList& bibFieldNames, const Progress& progress)
{
    QString text;
    const QStringList header = CsvHeaderNames(bibFieldNames);
    for (int column = 0; column < header.size(); ++column) {
        if (column > 0)
            text += Separator;
        AppendCsvValue(text, header[column]);
    }
    text += QStringLiteral("\r\n");
    const int fields = table.fieldCount();
    const int records = table.recordCount();
    int lastPercent = -1;
    for (int position = 0; position < records; ++position) {
        // This is the index of the next column to write on this line.
        int next = 0;
        // Skipped fields are written as empty quoted values, so every line keeps all its columns.
        const auto emptyUpTo = [&](int field) {
            for (; next < field; ++next)
                text += next > 0 ? QStringLiteral(";\"\"") : QStringLiteral("\"\"");
        };
        // Only filled fields are visited. The gap before each one is padded, so a value lands in
        // its own column when the indexes arrive in ascending order. With 4 fields and only 0 "k"
        // and 2 "x" filled, the line is k, empty, x, empty.
        table.visitFilled(table.bookmarkAt(position), [&](int field, QStringView value) {
            emptyUpTo(field);
            if (next++ > 0)
                text += Separator;
            AppendCsvValue(text, value);
        });
        emptyUpTo(fields);
        text += QStringLiteral("\r\n");
        // Progress is counted per record.
        reportProgress(progress, position + 1, records, lastPercent);
    }
    return text;
}

QString ExportTableCsv(DataModule& module, const QString& path, const Progress& progress)
{
    if (progress.status)
        progress.status(CatalogText(125));
    module.table.checkBrowseMode();
    QString error;
    if (!ReplaceFileContents(path, SpreadsheetBytes(TableCsvText(module.table, module.bibFieldNames, progress)),
                             &error))
        return QStringLiteral("%1: %2").arg(path, error);
    return {};
}

// Only the first line is scanned, and the first ';', ',' or TAB met decides. It counts only
// directly after a closing quote with an even quote count, so "\"KEY\";\"A\"" gives ';' while an
// unquoted "KEY;A" gives null. With no quote before, text[i - 1] is never read.
QChar DetectCsvSeparator(const QString& text)
{
    qsizetype lineEnd = 0;
    while (lineEnd < text.size() && text[lineEnd] != u'\r' && text[lineEnd] != u'\n')
        ++lineEnd;
    int quotes = 0;
    for (qsizetype i = 0; i + 1 < lineEnd; ++i) {
        const QChar c = text[i];
        if (c == u'"') {
            ++quotes;
        } else if (c == u';' || c == u',' || c == u'\t') {
            const bool afterQuotedValue = quotes > 0 && quotes % 2 == 0 && text[i - 1] == u'"';
            return afterQuotedValue ? c : QChar();
        }
    }
    return {};
}

namespace {
// The file's records in a table of their own; none, with the reason in the result, when a line cannot be read or
// the import is cancelled.
std::unique_ptr<Table> readRecords(CsvReader& reader, DataModule& module, CsvImportResult& result,
                                   const Progress& progress)
{
    // The new records go into a separate table with the same structure; the main table is
    // untouched until every line has been read.
    reader.first();
    std::unique_ptr<Table> read(module.cloneStructure(true));
    // Each post then stamps the change date.
    read->beforePost = [&module](Table& table) { module.stampChangeDate(table); };
    read->disableControls();
    // The field count of the header line limits the columns, so any extra columns are ignored.
    const int columns = std::min(reader.fieldCount(), read->fieldCount());
    const QStringList header = CsvHeaderNames(module.bibFieldNames);
    if (!isHeader(reader)) {
        result.line = 1;
        result.message = unreadable(1, noHeaderDetail());
        return nullptr;
    }
    reader.next();
    DuplicateKeys duplicates;
    int lastPercent = -1;
    for (; !reader.atEnd(); reader.next()) {
        if (progress.cancelled && progress.cancelled()) {
            result.status = ImportResult::Status::Cancelled;
            return nullptr;
        }
        const QString key = UnguardedCsvValue(reader.field(0));
        if (key.isEmpty() && emptyLine(reader))
            continue;
        // Keys are checked only against the lines read before, not against the main table. An
        // empty or repeated key gets a new key from duplicates, and the old and new keys are
        // recorded.
        const bool taken = key.isEmpty() || read->locate(Field::Kuerzel, key);
        const QString stored = taken ? duplicates.next(*read, result.records) : key;
        if (taken)
            result.renamedKeys.append(RenamedKey{key, stored});
        read->append();
        read->setText(Field::Kuerzel, stored);
        // Column i goes to field i, and empty values leave the field unset.
        for (int column = 1; column < columns; ++column) {
            const QString value = UnguardedCsvValue(reader.field(column));
            if (value.isEmpty())
                continue;
            // A non-blank value in a date field that ReadDateText cannot read fails the whole
            // import, naming the line; a value of blanks skips this check.
            if (read->fields()[column].type == FieldType::Date && !value.trimmed().isEmpty()
                && !ReadDateText(value).isValid()) {
                result.line = reader.lineNumber();
                result.message = unreadable(result.line, badDateDetail(value, header.value(column)));
                return nullptr;
            }
            read->setText(column, value);
        }
        read->post();
        ++result.records;
        reportProgress(progress, reader.position(), reader.size(), lastPercent);
    }
    return read;
}
} // namespace

CsvImportResult ImportTableCsv(DataModule& module, const QString& path, const Progress& progress,
                               WhenNoRecords whenNoRecords)
{
    CsvImportResult result;
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = ReadRestOfFile(file);
    // An open or read error leaves the table untouched and reports the path with the reason.
    if (!file.isOpen() || file.error() != QFileDevice::NoError) {
        result.message = QStringLiteral("%1: %2").arg(path, file.errorString());
        return result;
    }
    QString text = DecodeTextNamingStrayBytes(bytes, &result.strayByteLines);
    // The bytes are freed once the text is decoded, so that only one copy is held.
    bytes.clear();
    const QChar separator = DetectCsvSeparator(text);
    if (separator.isNull()) {
        result.line = 1;
        result.message = unreadable(1, noSeparatorDetail());
        return result;
    }
    if (progress.status)
        progress.status(CatalogText(126));

    CsvReader reader(std::move(text), separator);
    std::unique_ptr<Table> read;
    try {
        read = readRecords(reader, module, result, progress);
    } catch (const CsvError& error) {
        // The error's own line is used when it has one, else the reader's current line.
        result.line = error.line() > 0 ? error.line() : reader.lineNumber();
        result.message = unreadable(result.line, QString::fromStdString(error.what()));
    }
    // A read error and a cancel both land here; the counts and renamed keys are reset so that the
    // caller sees nothing partial, and a Cancelled status set while reading is kept.
    if (!read) {
        result.records = 0;
        result.renamedKeys.clear();
        return result;
    }
    // A file with only a header leaves the table as it was unless the caller asked for
    // EmptyTheTable, which it may do after EmptyTheTableQuestion.
    if (result.records == 0 && whenNoRecords == WhenNoRecords::Refuse) {
        result.status = ImportResult::Status::NoRecords;
        result.message = noRecordsText(path);
        return result;
    }

    Table& main = module.table;
    // The indexes and the active index are saved before the contents are swapped, then added back
    // and restored afterwards, so the table keeps its orders.
    const QList<IndexDef> indexes = main.indexes();
    const QString activeIndex = main.activeIndex();
    main.disableControls();
    main.adoptContents(*read);
    for (const IndexDef& index : indexes)
        main.addIndex(index);
    main.setActiveIndex(activeIndex);
    main.first();
    main.enableControls();
    result.status = ImportResult::Status::Imported;
    result.summary = CsvImportSummary(result);
    return result;
}

QString EmptyTheTableQuestion(const QString& path)
{
    return CatalogText(891).arg(path);
}

QString CsvImportSummary(const CsvImportResult& result)
{
    // The count stands between messages 4 and 7; renamed keys and stray bytes follow, each after a
    // blank line, only when there are any.
    QString summary = QStringLiteral("%1 %2 %3").arg(CatalogText(4)).arg(result.records).arg(CatalogText(7));
    if (!result.renamedKeys.isEmpty())
        summary += QStringLiteral("\n\n") + RenamedKeysParagraph(result.renamedKeys);
    if (!result.strayByteLines.isEmpty())
        summary += QStringLiteral("\n\n") + StrayBytesParagraph(result.strayByteLines);
    return summary;
}
