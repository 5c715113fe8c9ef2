// The BibTeX export: the byte layout that the import reads back.
#include "bibtex/BibExport.h"

#include "biblio/RichText.h"
#include "bibtex/Strings.h"
#include "platform/CodePage.h"
#include "store/Catalog.h"
#include "store/Unit3.h"

#include <QFileInfo>
#include <QSet>

QString WithBibExtension(const QString& fileName)
{
    return QFileInfo(fileName).suffix().isEmpty() ? fileName + QStringLiteral(".bib") : fileName;
}

// A false truth value, as a German or an English system writes it, is not a value worth writing.
static bool worthWriting(const QString& value)
{
    return !value.isEmpty() && value != u"Falsch" && value != u"False";
}

QString BibExportText(TDataModule1& module, const QString& preamble, const QString& dataFolder,
                      const std::optional<QList<Bookmark>>& selection, const BibProgress& progress)
{
    static const QString lineEnd = QStringLiteral("\r\n");
    static const QString indent = QStringLiteral("        ");
    Table& table = module.Main;
    table.checkBrowseMode();
    const int count = table.recordCount();
    if (progress.status)
        progress.status(CatalogText(9));

    QString out;
    if (!preamble.isEmpty())
        out += QStringLiteral("@preamble{") + preamble + u'}' + lineEnd + lineEnd;
    QSet<QString> abbreviationNames;
    for (const Abbreviation& abbreviation : ReadStringsFile(dataFolder + QStringLiteral("strings.qvs"))) {
        if (abbreviation.name.isEmpty())
            continue;
        abbreviationNames.insert(abbreviation.name);
        out += QStringLiteral("@string{") + abbreviation.name + QStringLiteral(" = \"") + abbreviation.value
            + QStringLiteral("\"}") + lineEnd + lineEnd;
    }

    QSet<Bookmark> selected;
    if (selection)
        selected = QSet<Bookmark>(selection->begin(), selection->end());
    int lastPercent = -1;
    for (int position = 0; position < count; ++position) {
        if (progress.progress && count > 0 && (position + 1) * 100 / count != lastPercent) {
            lastPercent = (position + 1) * 100 / count;
            progress.progress(position + 1, count);
        }
        const Bookmark record = table.bookmarkAt(position);
        if (selection && !selected.contains(record))
            continue;
        out.append(u'@').append(table.valueAt(record, Field::Typ)).append(u'{').append(table.valueAt(record, Field::Kuerzel));
        for (int n = 1; n < module.BibFieldNames.size(); ++n) {
            if (n == Field::Typ)
                continue;
            const QString value = n == Field::Abstrakt ? RtfToPlainText(table.valueAt(record, n)) : table.valueAt(record, n);
            if (!worthWriting(value))
                continue;
            out.append(u',').append(lineEnd).append(indent).append(module.BibFieldNames[n]);
            if (abbreviationNames.contains(value))
                out.append(u" = ").append(value);
            else
                out.append(u" = {").append(value).append(u'}');
        }
        out.append(lineEnd).append(u'}').append(lineEnd).append(lineEnd);
    }
    if (progress.progress)
        progress.progress(0, count);
    return out;
}

bool ExportBib(TDataModule1& module, const QString& path, const QString& preamble, const QString& dataFolder,
               const std::optional<QList<Bookmark>>& selection, const BibProgress& progress)
{
    return WriteTextFile(path, BibExportText(module, preamble, dataFolder, selection, progress));
}
