// The BibTeX export: the byte layout that the import reads back and BibTeX reads as written.
#include "bibtex/BibExport.h"

#include "bibtex/BibExportOrder.h"
#include "bibtex/BibExportValue.h"
#include "bibtex/Strings.h"
#include "bibtex/TexLetters.h"
#include "platform/CodePage.h"
#include "platform/FileFilter.h"
#include "platform/FileReplace.h"
#include "platform/IniFile.h"
#include "platform/RichText.h"
#include "platform/Settings.h"
#include "store/Catalog.h"
#include "store/DataModule.h"

#include <QSet>

QString WithBibExtension(const QString& fileName)
{
    return WithExtension(fileName, QStringLiteral("bib"));
}

BibLetters BibLettersSetting()
{
    // The entry is missing or false by default, which gives TeX commands.
    return SettingsFile().readBool(QStringLiteral("Default"), QStringLiteral("BibExportWindows1252"), false)
               ? BibLetters::Windows1252
               : BibLetters::TexCommands;
}

// A false truth value, as a German or an English system writes it, is not a value worth writing.
static bool worthWriting(const QString& value)
{
    // The comparison is case-sensitive, so "false" or "FALSE" is still written.
    return !value.isEmpty() && value != u"Falsch" && value != u"False";
}

// The selected records in the table's order.
static QList<Bookmark> selectedInOrder(const Table& table, const std::optional<QList<Bookmark>>& selection)
{
    // Without a selection every record is kept. The result follows table order whatever order the
    // selection has. Selected bookmarks not in the table are dropped, and a bookmark selected
    // twice appears once.
    QSet<Bookmark> selected;
    if (selection)
        selected = QSet<Bookmark>(selection->begin(), selection->end());
    QList<Bookmark> records;
    for (int position = 0; position < table.recordCount(); ++position) {
        const Bookmark record = table.bookmarkAt(position);
        if (!selection || selected.contains(record))
            records << record;
    }
    return records;
}

BibExportResult BibExportText(DataModule& module, const QString& preamble, const QString& dataFolder,
                              const std::optional<QList<Bookmark>>& selection, const Progress& progress,
                              BibLetters letters)
{
    // Lines end with CR LF, and each field line is indented by eight spaces.
    static const QString lineEnd = QStringLiteral("\r\n");
    static const QString indent = QStringLiteral("        ");
    Table& table = module.table;
    table.checkBrowseMode();
    if (progress.status)
        progress.status(CatalogText(9));

    BibExportResult result;
    QString& out = result.text;
    // With TeX commands, characters that have no command are counted in result.withoutCommand.
    // With Windows-1252 the text passes unchanged.
    const auto spelled = [&](const QString& value) {
        return letters == BibLetters::TexCommands ? WithTexCommands(value, &result.withoutCommand) : value;
    };
    if (!preamble.isEmpty())
        out += QStringLiteral("@preamble{") + spelled(preamble) + u'}' + lineEnd + lineEnd;
    const QList<Abbreviation> abbreviationRows = CurrentAbbreviations(dataFolder);
    // The full set of non-empty names is built before any @string is written, so each
    // BibStringValue call sees every name.
    AbbreviationNames abbreviations;
    for (const Abbreviation& abbreviation : abbreviationRows)
        if (!abbreviation.name.isEmpty())
            abbreviations.insert(abbreviation.name);
    for (const Abbreviation& abbreviation : abbreviationRows) {
        if (abbreviation.name.isEmpty())
            continue;
        // An abbreviation's braces are checked on its raw value, while a field's are checked after
        // spelling.
        if (!BracesBalance(abbreviation.value))
            result.unbalanced << UnbalancedValue{QStringLiteral("@string ") + abbreviation.name, {}};
        out += QStringLiteral("@string{") + abbreviation.name + QStringLiteral(" = ")
               + BibStringValue(spelled(abbreviation.value), abbreviations) + u'}' + lineEnd + lineEnd;
    }

    // Cross-referenced records come after the records naming them; otherwise the table order is
    // kept.
    const QList<Bookmark> records = CrossReferencedLast(table, selectedInOrder(table, selection));
    int lastPercent = -1;
    for (qsizetype written = 0; written < records.size(); ++written) {
        // Progress is reported only when the whole percentage changes, and then as a count. For
        // example, 1000 records give at most 101 calls, at 1, 10, 20 and so on up to 1000.
        const int percent = int((written + 1) * 100 / records.size());
        if (progress.progress && percent != lastPercent) {
            lastPercent = percent;
            progress.progress(int(written + 1), int(records.size()));
        }
        const Bookmark record = records[written];
        // The key is written as stored, without spelling.
        const QString key = table.valueAt(record, Field::Kuerzel);
        out.append(u'@').append(table.valueAt(record, Field::Typ)).append(u'{').append(key);
        // Field index 0 is never written, and the type is skipped here because it already opened
        // the entry. Names come from bibFieldNames by field index.
        for (int n = 1; n < module.bibFieldNames.size(); ++n) {
            if (n == Field::Typ)
                continue;
            const QString stored =
                n == Field::Abstrakt ? RtfToPlainText(table.valueAt(record, n)) : table.valueAt(record, n);
            // Whether a value is worth writing is decided on the stored text, before spelling.
            if (!worthWriting(stored))
                continue;
            const QString value = spelled(stored);
            out.append(u',').append(lineEnd).append(indent).append(module.bibFieldNames[n]);
            // The month field is passed as such to BareBibValue. A bare value is written without
            // braces, and its balance is not checked.
            if (const auto bare = BareBibValue(value, abbreviations, n == Field::Monat)) {
                out.append(u" = ").append(*bare);
                continue;
            }
            // Written as it stands, whatever BibTeX makes of it; the summary names it.
            if (!BracesBalance(value))
                result.unbalanced << UnbalancedValue{key, module.bibFieldNames[n]};
            out.append(u" = {").append(value).append(u'}');
        }
        out.append(lineEnd).append(u'}').append(lineEnd).append(lineEnd);
    }
    if (progress.progress)
        progress.progress(0, int(records.size()));
    return result;
}

BibExportResult ExportBib(DataModule& module, const QString& path, const QString& preamble, const QString& dataFolder,
                          const std::optional<QList<Bookmark>>& selection, const Progress& progress, BibLetters letters)
{
    BibExportResult result = BibExportText(module, preamble, dataFolder, selection, progress, letters);
    const QByteArray bytes =
        letters == BibLetters::TexCommands ? ToCrLf(result.text).toUtf8() : EncodeText(result.text);
    // The text, the unbalanced values and the count stay in the result even when the file cannot
    // be written.
    result.written = ReplaceFileContents(path, bytes, &result.error);
    return result;
}

QString WithoutCommandMessage(qsizetype withoutCommand)
{
    if (withoutCommand == 0)
        return {};
    // LanguageOffset 0 gives the German text; any other value gives the English one.
    if (LanguageOffset == 0)
        return QStringLiteral("%1 Zeichen ohne TeX-Befehl wurden als UTF-8 geschrieben; LaTeX liest sie nur, wenn "
                              "das Dokument eine Schrift für sie lädt.")
            .arg(withoutCommand);
    return QStringLiteral("%1 characters without a TeX command were written as UTF-8; LaTeX reads them only where the "
                          "document loads a font for them.")
        .arg(withoutCommand);
}

QString UnbalancedValuesMessage(const QList<UnbalancedValue>& unbalanced, int named)
{
    if (unbalanced.isEmpty())
        return {};
    QStringList lines;
    // At most `named` entries are listed, and the rest are counted. For example, 7 values with
    // named 5 give five lines and then "and 2 more". An abbreviation shows its key alone, while a
    // field shows its key and field name.
    for (const UnbalancedValue& value : unbalanced.first(std::min<qsizetype>(named, unbalanced.size())))
        lines << (value.field.isEmpty() ? value.key : value.key + u' ' + value.field);
    const qsizetype more = unbalanced.size() - lines.size();
    if (LanguageOffset == 0) {
        if (more > 0)
            lines << QStringLiteral("und %1 weitere").arg(more);
        return QStringLiteral("In diesen Werten sind die Klammern nicht ausgeglichen; sie wurden unverändert "
                              "geschrieben, BibTeX wird dort stolpern:\n%1")
            .arg(lines.join(u'\n'));
    }
    if (more > 0)
        lines << QStringLiteral("and %1 more").arg(more);
    return QStringLiteral("The braces of these values do not balance; they were written as they stand, and BibTeX "
                          "will stumble there:\n%1")
        .arg(lines.join(u'\n'));
}
