// The HTML and RTF bibliography files.
#include "biblio/Bibliography.h"

#include "biblio/EntryRuns.h"
#include "biblio/html10.h"
#include "biblio/rtf10.h"
#include "store/Catalog.h"

namespace {

TextStyleSet StylesOf(bool bold, bool italic, bool underline)
{
    return (bold ? TextStyle::Bold : 0) | (italic ? TextStyle::Italic : 0) | (underline ? TextStyle::Underline : 0);
}

// Calls visit(record) for every visible record in order, telling the progress at most once per percent.
template <typename Visit>
void EachRecord(const Table& table, const BibProgress& progress, Visit visit)
{
    if (progress.status)
        progress.status(CatalogText(45));
    const int count = table.recordCount();
    int told = -1;
    for (int position = 0; position < count; ++position) {
        visit(table.bookmarkAt(position));
        const int percent = int(qint64(position + 1) * 100 / count);
        if (progress.progress && percent != told) {
            told = percent;
            progress.progress(position + 1, count);
        }
    }
}

} // namespace

QString HTMLVerzeichnis(const Table& table, const BibStyle& style, const BibliographyRequest& request,
                        const BibProgress& progress)
{
    HtmlWriter html;
    const QString error = html.HtmlBegin(request.path, CatalogText(44), 3, 0);
    if (!error.isEmpty())
        return error;
    html.HtmlHeading('2', CatalogText(44), ParaAlignment::Centre);
    html.HtmlSpaces(2);
    html.HtmlParagraph(ParaAlignment::Left);
    const EntryWalker walker(table, style, request.positions, request.firstNames);
    EachRecord(table, progress, [&](Bookmark record) {
        walker.walk(record, [](const BibStyleEntry&) {}, [&](const StyledRun& run) {
            html.HtmlText(StylesOf(run.Bold, run.Italic, run.Underline), run.text);
        });
        html.HtmlBreak();
        html.HtmlBreak();
    });
    return html.HtmlEnd();
}

QString RTFVerzeichnis(const Table& table, const BibStyle& style, const BibliographyRequest& request,
                       const BibProgress& progress)
{
    RtfWriter rtf;
    const QString error = rtf.RtfBegin(request.path, CatalogText(44), QStringLiteral("Quorvel"));
    if (!error.isEmpty())
        return error;
    rtf.RtfFontSize(22);
    rtf.RtfAlign(ParaAlignment::Centre);
    rtf.RtfPar(CatalogText(44));
    rtf.RtfPar({});
    rtf.RtfPar({});
    rtf.RtfFontSize(12);
    rtf.RtfAlign(ParaAlignment::Left);
    const EntryWalker walker(table, style, request.positions, request.firstNames);
    EachRecord(table, progress, [&](Bookmark record) {
        walker.walk(
            record,
            [&](const BibStyleEntry& entry) {
                rtf.RtfStyle(0);
                if (const TextStyleSet styles = StylesOf(entry.Bold, entry.Italic, entry.Underline))
                    rtf.RtfStyle(styles);
            },
            [&](const StyledRun& run) { rtf.RtfText(run.text); });
        rtf.RtfPar({});
        rtf.RtfPar({});
    });
    return rtf.RtfEnd();
}
