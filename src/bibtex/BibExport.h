// The BibTeX export: preamble, @string abbreviations and one block per record, in the table's order.
#pragma once

#include "bibtex/BibProgress.h"
#include "store/Table.h"

#include <QList>
#include <QString>
#include <optional>

class TDataModule1;

// The name with ".bib" appended when it has no extension.
QString WithBibExtension(const QString& fileName);

// The file's text: the selected records (every visible one when there is no selection) in the table's order,
// after the preamble and the abbreviations of dataFolder's strings.qvs.
QString BibExportText(TDataModule1& module, const QString& preamble, const QString& dataFolder,
                      const std::optional<QList<Bookmark>>& selection, const BibProgress& progress = {});
// Writes BibExportText to the path (Windows-1252 where it fits, CR LF); false when the file cannot be written.
bool ExportBib(TDataModule1& module, const QString& path, const QString& preamble, const QString& dataFolder,
               const std::optional<QList<Bookmark>>& selection, const BibProgress& progress = {});
