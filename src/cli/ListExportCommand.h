// quorvel-cli export-xlsx and export-htm: the list as the list window opens it, to a workbook or a web page.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class Table;

struct ListExportOptions {
    bool web = false;    // export-htm; else export-xlsx
    QStringList columns; // field names; empty: the columns the list window shows
    QString database;
    QString output;
};

// "export-xlsx|export-htm DB OUT [--columns Kuerzel,Autor,...]", the command included; nothing when it is not that.
std::optional<ListExportOptions> ParseListExportOptions(const QStringList& args);
// Every record in the table's order under the columns, the values as the list's cells show them; an error text,
// empty when written, in *rows how many records were and in *cutCells the workbook's cells whose values were cut.
QString WriteListExport(const Table& table, const ListExportOptions& options, int* rows, QStringList* cutCells);
