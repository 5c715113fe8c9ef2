// The BibTeX export: preamble, @string abbreviations and one block per record, in the table's order.
#pragma once

#include "platform/Progress.h"
#include "store/Table.h"

#include <QList>
#include <QString>
#include <optional>

class DataModule;

// A written value whose braces do not balance: BibTeX will misread the file from there on.
struct UnbalancedValue {
    QString key;   // the record's key, or "@string" and the abbreviation's name
    QString field; // the BibTeX field name; empty for an abbreviation
};

struct BibExportResult {
    bool written = false;
    QString error; // why the file could not be written, as the system says it
    QString text;
    QList<UnbalancedValue> unbalanced;
    qsizetype withoutCommand = 0; // characters outside ASCII that no TeX command writes, written as UTF-8
};

// How the export writes characters outside ASCII: as the TeX commands of the import (LaTeX reads them whatever
// the input encoding), or as Windows-1252 bytes for documents that load inputenc with latin1.
enum class BibLetters { TexCommands, Windows1252 };
// The choice of quorvel.ini: BibExportWindows1252=1 in section Default asks for the bytes.
BibLetters BibLettersSetting();

// The name with ".bib" appended when it has no extension.
QString WithBibExtension(const QString& fileName);

// The file's text: the selected records (every visible one when there is no selection) in the table's order, except
// that cross-referenced records follow the records naming them, after the preamble and the abbreviations of
// abbreviations in use (CurrentAbbreviations of dataFolder).
BibExportResult BibExportText(DataModule& module, const QString& preamble, const QString& dataFolder,
                              const std::optional<QList<Bookmark>>& selection, const Progress& progress = {},
                              BibLetters letters = BibLettersSetting());
// Writes BibExportText to the path with CR LF: in UTF-8 with the TeX commands, else in Windows-1252 where it fits;
// written is false, with the reason in error, when the file cannot be written.
BibExportResult ExportBib(DataModule& module, const QString& path, const QString& preamble, const QString& dataFolder,
                          const std::optional<QList<Bookmark>>& selection, const Progress& progress = {},
                          BibLetters letters = BibLettersSetting());

// The summary's note on the characters written as UTF-8 for want of a TeX command; empty when there are none.
QString WithoutCommandMessage(qsizetype withoutCommand);

// The summary that names the values whose braces do not balance, at most `named` of them; empty when there are none.
QString UnbalancedValuesMessage(const QList<UnbalancedValue>& unbalanced, int named);
