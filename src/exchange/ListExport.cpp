// The list's table exports: CSV, .xlsx through libxlsxwriter, and a web page.
#include "exchange/ListExport.h"

#include "biblio/HtmlWriter.h"
#include "exchange/CsvText.h"
#include "exchange/ZipEntry.h"
#include "platform/FileReplace.h"
#include "platform/OwnTemporaries.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBoundaryFinder>
#include <cerrno>
#include <cstring>
#include <utility>
#include <xlsxwriter.h>

namespace {
// The same name serves the cleanup and the template below, so the folders of earlier, killed
// exports are recognized by it.
const QString ScratchName = QStringLiteral("workbook");

QString cellText(const Table& table, const ShownTable& shown, Bookmark record, int field)
{
    const QString value = table.valueAt(record, field);
    // displayText is applied only when set and only to a non-empty value.
    return shown.displayText && !value.isEmpty() ? shown.displayText(field, value) : value;
}

QString writeFile(const QString& path, const QByteArray& bytes)
{
    QString error;
    // Empty on success; otherwise the path and the reason, the form every writer here returns.
    return ReplaceFileContents(path, bytes, &error) ? QString() : QStringLiteral("%1: %2").arg(path, error);
}

// Whether the workbook's sheet holds every cell written: libxlsxwriter does not check its writes to its temporary
// files, so a full temporary folder gives a well-formed workbook that lacks rows.
bool sheetHoldsEveryCell(const QString& workbookPath, qsizetype cells)
{
    // A sheet that does not end with its closing tag was cut off while it was written.
    const std::optional<QByteArray> sheet = ReadZipEntry(workbookPath, QStringLiteral("xl/worksheets/sheet1.xml"));
    if (!sheet || !sheet->endsWith("</worksheet>"))
        return false;
    // Header cells count among the cells. Empty cells are never written, so the count of "<c "
    // elements must equal exactly the cells written.
    const bool rowsEnd = cells == 0 || sheet->contains("</row></sheetData>");
    return rowsEnd && sheet->count("<c ") == cells;
}
} // namespace

QString FitWorkbookCell(const QString& text)
{
    if (text.size() <= WorkbookCellLimit)
        return text;
    // The cut falls back to a grapheme boundary, so a surrogate pair or a letter with its
    // combining mark is never split at WorkbookCellLimit; the result may then be a little shorter
    // than the limit.
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    characters.setPosition(WorkbookCellLimit);
    if (!characters.isAtBoundary())
        characters.toPreviousBoundary();
    return text.left(characters.position());
}

QString WorkbookCellName(int row, int column)
{
    QString letters;
    // The column letters count in bijective base 26 from a 0-based column: 0 gives "A", 25 "Z", 26
    // "AA". For row 4 and column 27, rest = 28 gives "B" and then 1 gives "A", so the name is
    // "AB5".
    for (int rest = column + 1; rest > 0; rest = (rest - 1) / 26)
        letters.prepend(QChar(u'A' + (rest - 1) % 26));
    return letters + QString::number(row + 1);
}

ShownTable ShownTableOf(const Table& table, const QList<int>& fields, const QStringList& titles,
                        std::function<QString(int field, const QString& value)> displayText)
{
    ShownTable shown{fields, titles, {}, std::move(displayText)};
    // The rows are the table's records in their order at this call; later changes to the table do
    // not reach the list, only its values.
    shown.rows.reserve(size_t(table.recordCount()));
    for (int position = 0; position < table.recordCount(); ++position)
        shown.rows.push_back(table.bookmarkAt(position));
    return shown;
}

QList<QStringList> ShownRows(const Table& table, const ShownTable& shown)
{
    QList<QStringList> rows;
    rows.reserve(qsizetype(shown.rows.size()) + 1);
    QStringList titles;
    // Missing titles become empty, so the title row always has one cell for each field.
    for (qsizetype column = 0; column < shown.fields.size(); ++column)
        titles << shown.titles.value(column);
    rows << titles;
    for (Bookmark record : shown.rows) {
        QStringList cells;
        cells.reserve(shown.fields.size());
        for (int field : shown.fields)
            cells << cellText(table, shown, record, field);
        rows << cells;
    }
    return rows;
}

QString WriteShownCsv(const Table& table, const ShownTable& shown, const QString& path)
{
    QString text;
    // The separator is always ";" and lines end with CR LF. Every value is quoted, so a separator
    // or line break inside a value is kept.
    for (const QStringList& row : ShownRows(table, shown)) {
        for (qsizetype column = 0; column < row.size(); ++column) {
            if (column > 0)
                text += u';';
            AppendCsvValue(text, row[column]);
        }
        text += QStringLiteral("\r\n");
    }
    return writeFile(path, SpreadsheetBytes(text));
}

QString WriteShownXlsx(const Table& table, const ShownTable& shown, const QString& path)
{
    // Without a list, cut cells are cut without being named.
    return WriteShownWorkbook(table, shown, path, nullptr);
}

QString WriteShownWorkbook(const Table& table, const ShownTable& shown, const QString& path, QStringList* cutCells)
{
    // libxlsxwriter writes only to a named file: a private scratch copy, put in place like every other file.
    // Named as the program's own, so that the folders of killed exports can be told apart and removed.
    RemoveStaleTemporaries(QDir::tempPath(), ScratchName);
    // The temporary folder, with the workbook and the library's files in it, is removed when this
    // function returns, after the copy into place.
    const QTemporaryDir scratch(OwnTemporaryTemplate(QDir::tempPath(), ScratchName));
    if (!scratch.isValid())
        return QStringLiteral("%1: %2").arg(path, QStringLiteral("no temporary folder for the workbook"));
    const QString workbookPath = scratch.filePath(QStringLiteral("workbook.xlsx"));
    const int columns = int(shown.fields.size());
    // The cells' texts first: the columns' widths must be known before the rows are streamed out.
    std::vector<QByteArray> cells;
    // Widths start at the titles' lengths and count no cell beyond MaxOptimalCharacters.
    cells.reserve(shown.rows.size() * size_t(columns));
    std::vector<int> widths(size_t(columns), 0);
    for (int column = 0; column < columns; ++column)
        widths[size_t(column)] = int(shown.titles.value(column).size());
    for (size_t row = 0; row < shown.rows.size(); ++row)
        for (int column = 0; column < columns; ++column) {
            const QString value = cellText(table, shown, shown.rows[row], shown.fields[column]);
            const QString text = FitWorkbookCell(value);
            if (text.size() < value.size() && cutCells)
                *cutCells << WorkbookCellName(int(row) + 1, column);
            widths[size_t(column)] =
                std::max(widths[size_t(column)], int(std::min<qsizetype>(text.size(), MaxOptimalCharacters)));
            cells.push_back(text.toUtf8());
        }

    lxw_workbook_options options{};
    // In constant-memory mode the library streams each row to its temporary files and accepts rows
    // only in order, which the loops below keep; the temporaries go into the scratch folder.
    // scratchFolder must outlive workbook_close, which uses it.
    options.constant_memory = LXW_TRUE;
    QByteArray scratchFolder = QFile::encodeName(scratch.path());
    options.tmpdir = scratchFolder.data();
    lxw_workbook* workbook = workbook_new_opt(QFile::encodeName(workbookPath).constData(), &options);
    if (!workbook)
        return QStringLiteral("%1: %2").arg(path, QStringLiteral("the workbook cannot be created"));
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    lxw_format* bold = workbook_add_format(workbook);
    format_set_bold(bold);
    lxw_format* dateFormat = workbook_add_format(workbook);
    format_set_num_format(dateFormat, "yyyy-mm-dd");
    for (int column = 0; column < columns; ++column) {
        const bool date = table.fields().value(shown.fields[column]).type == FieldType::Date;
        worksheet_set_column(sheet, lxw_col_t(column), lxw_col_t(column),
                             std::max(widths[size_t(column)], date ? 10 : 0) + 2, nullptr);
        worksheet_write_string(sheet, 0, lxw_col_t(column), shown.titles.value(column).toUtf8().constData(), bold);
    }
    size_t cell = 0;
    // The header row's cells are counted here, since every title is written.
    qsizetype written = columns;
    for (size_t row = 0; row < shown.rows.size(); ++row)
        for (int column = 0; column < columns; ++column, ++cell) {
            const QByteArray& text = cells[cell];
            if (text.isEmpty())
                continue;
            ++written;
            const lxw_row_t at = lxw_row_t(row + 1);
            const QDate date = table.fields().value(shown.fields[column]).type == FieldType::Date
                                   ? QDate::fromString(QString::fromUtf8(text), Qt::ISODate)
                                   : QDate();
            // A date field whose text is not an ISO date is written as a string.
            if (date.isValid()) {
                lxw_datetime value{date.year(), date.month(), date.day(), 0, 0, 0};
                worksheet_write_datetime(sheet, at, lxw_col_t(column), &value, dateFormat);
            } else {
                worksheet_write_string(sheet, at, lxw_col_t(column), text.constData(), nullptr);
            }
        }
    // The library keeps no reason of its own for a failed write: the system's is still in errno after it.
    errno = 0;
    const lxw_error closed = workbook_close(workbook);
    const int cause = errno;
    const QString reason = cause != 0 ? QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(cause)) : QString();
    if (closed != LXW_NO_ERROR) {
        QString library = QString::fromUtf8(lxw_strerror(closed));
        // With a system reason following, the library's final period is dropped so the two read as
        // one sentence: "message: reason".
        if (library.endsWith(u'.') && !reason.isEmpty())
            library.chop(1);
        return QStringLiteral("%1: %2%3").arg(path, library, reason);
    }
    // A close without error can still leave rows out; the sheet's own cells are counted instead.
    if (!sheetHoldsEveryCell(workbookPath, written))
        return QStringLiteral("%1: the workbook's temporary files in %2 were not written whole%3")
            .arg(path, scratch.path(), reason);
    QString error;
    return ReplaceFileWithCopy(path, workbookPath, &error) ? QString() : QStringLiteral("%1: %2").arg(path, error);
}

QString WriteShownHtml(const Table& table, const ShownTable& shown, const QString& path)
{
    const auto escaped = [](const QString& text) {
        QString html = HtmlEscape(text);
        // Line breaks become <br>, with CR LF first so that it gives one break, not two.
        html.replace(QStringLiteral("\r\n"), QStringLiteral("<br>")).replace(u'\n', QStringLiteral("<br>"));
        return html;
    };
    // The charset names the bytes of HtmlEncode: without it LibreOffice reads them as UTF-8.
    QStringList lines{
        QStringLiteral("<html><head><meta charset=windows-1252><title>Grid to HTML Export</title>"),
        QStringLiteral("<style type=text/css>"),
        QStringLiteral("table { border-collapse: collapse; font-family: sans-serif; font-size: 10pt; }"),
        QStringLiteral("th, td { border: 1px solid #999; padding: 2px 6px; text-align: left; vertical-align: top; }"),
        QStringLiteral("th { background: #ddd; }"),
        QStringLiteral("</style>"),
        QStringLiteral("</head><body>"),
        QStringLiteral("<table>")};
    const QList<QStringList> rows = ShownRows(table, shown);
    // Only the first row, the titles, uses header cells.
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QString cell = r == 0 ? QStringLiteral("th") : QStringLiteral("td");
        QString row = QStringLiteral("<tr>");
        for (const QString& text : rows[r])
            row += QStringLiteral("<%1>%2</%1>").arg(cell, escaped(text));
        lines << row + QStringLiteral("</tr>");
    }
    // The empty last line makes the joined text end with CR LF.
    lines << QStringLiteral("</table>") << QStringLiteral("</body></html>") << QString();
    return writeFile(path, HtmlEncode(lines.join(QStringLiteral("\r\n"))));
}
