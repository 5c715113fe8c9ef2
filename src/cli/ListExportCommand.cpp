// quorvel-cli export-xlsx and export-htm.
#include "cli/ListExportCommand.h"

#include "biblio/TexText.h"
#include "exchange/ListExport.h"
#include "listview/ListRules.h"
#include "platform/IniFile.h"
#include "platform/Settings.h"
#include "store/Schema.h"
#include "store/Table.h"

namespace {
// One section holds both the column marks read by listWindowColumns and the RenderMarkup switch
// read by WriteListExport.
const QString ListViewSection = QStringLiteral("ListView");

// The fields the list window opens with as columns: those marked in the settings (the first four when none are),
// the entry type never.
QList<int> listWindowColumns(const Table& table)
{
    // Each field's mark is read from the settings file on its own, under a key such as "Field[3]";
    // Field::Typ is skipped even when marked there.
    QList<int> fields;
    for (int field = 0; field < table.fieldCount(); ++field)
        if (field != Field::Typ
            && SettingsFile().readBool(ListViewSection, QStringLiteral("Field[%1]").arg(field), field <= Field::Jahr))
            fields << field;
    return fields;
}
} // namespace

// args[0] is the command; any value other than "export-htm" gives a workbook. Options may stand
// before, between or after the files. "export-xlsx a.db out.xlsx --columns Kuerzel,,Autor" yields
// columns Kuerzel and Autor, with the empty part skipped. A trailing "--columns" with no value
// falls through to the "--" branch and fails.
std::optional<ListExportOptions> ParseListExportOptions(const QStringList& args)
{
    ListExportOptions options;
    options.web = args.value(0) == u"export-htm";
    QStringList files;
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == u"--columns" && i + 1 < args.size())
            options.columns = args[++i].split(u',', Qt::SkipEmptyParts);
        else if (args[i].startsWith(u"--"))
            return std::nullopt;
        else
            files << args[i];
    }
    // Exactly two plain arguments: the database first, then the output file.
    if (files.size() != 2)
        return std::nullopt;
    options.database = files[0];
    options.output = files[1];
    return options;
}

QString WriteListExport(const Table& table, const ListExportOptions& options, int* rows, QStringList* cutCells)
{
    QList<int> fields;
    // Names keep the order given and may repeat. An unknown name ends the export before anything
    // is written.
    for (const QString& name : options.columns) {
        const int field = table.fieldIndex(name);
        if (field < 0)
            return QStringLiteral("%1: no such field").arg(name);
        fields << field;
    }
    // The fallback applies only when no column was named, including a --columns value made only of
    // commas.
    if (fields.isEmpty())
        fields = listWindowColumns(table);
    QStringList titles;
    for (int field : fields)
        titles << ColumnTitle(table, field);
    // DisplayTextByLine is passed only while RenderMarkup is on, and it is on when the setting is
    // absent.
    const bool rendered = SettingsFile().readBool(ListViewSection, QStringLiteral("RenderMarkup"), true);
    const ShownTable shown = ShownTableOf(table, fields, titles, rendered ? std::function(DisplayTextByLine) : nullptr);
    *rows = int(shown.rows.size());
    // cutCells is passed only to the workbook writer; an HTML export leaves it as it was. *rows is
    // already set when either writer fails.
    return options.web ? WriteShownHtml(table, shown, options.output)
                       : WriteShownWorkbook(table, shown, options.output, cutCells);
}
