// The BibTeX export: preamble, @string abbreviations and one block per record, in the table's order.
#pragma once

#include "bibtex/BibProgress.h"
#include "store/Table.h"

#include <QList>
#include <QString>
#include <optional>

class TDataModule1;

// A written value whose braces do not balance: BibTeX will misread the file from there on.
struct UnbalancedValue {
    QString key;   // the record's key, or "@string" and the abbreviation's name
    QString field; // the BibTeX field name; empty for an abbreviation
};

struct BibExportResult {
    bool written = false;
    QString text;
    QList<UnbalancedValue> unbalanced;
};

// The name with ".bib" appended when it has no extension.
QString WithBibExtension(const QString& fileName);

// The file's text: the selected records (every visible one when there is no selection) in the table's order, except
// that cross-referenced records follow the records naming them, after the preamble and the abbreviations of
// dataFolder's strings.qvs.
BibExportResult BibExportText(TDataModule1& module, const QString& preamble, const QString& dataFolder,
                              const std::optional<QList<Bookmark>>& selection, const BibProgress& progress = {});
// Writes BibExportText to the path (Windows-1252 where it fits, CR LF); written is false when the file cannot be
// written.
BibExportResult ExportBib(TDataModule1& module, const QString& path, const QString& preamble, const QString& dataFolder,
                          const std::optional<QList<Bookmark>>& selection, const BibProgress& progress = {});

// The summary that names the values whose braces do not balance, at most `named` of them; empty when there are none.
QString UnbalancedValuesMessage(const QList<UnbalancedValue>& unbalanced, int named);
