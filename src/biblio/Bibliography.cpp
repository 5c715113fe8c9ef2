// The HTML and RTF bibliography files.
#include "biblio/Bibliography.h"

#include "biblio/EntryRuns.h"
#include "biblio/HtmlWriter.h"
#include "biblio/RtfWriter.h"
#include "store/Catalog.h"

namespace {

// Combines the three flags into one style set, which is zero when none is set; for example, bold
// and underline give Bold | Underline.
TextStyleSet StylesOf(bool bold, bool italic, bool underline)
{
    return (bold ? TextStyle::Bold : 0) | (italic ? TextStyle::Italic : 0) | (underline ? TextStyle::Underline : 0);
}

// Calls visit(record) for every visible record in order, telling the progress at most once per percent.
template <typename Visit>
void EachRecord(const Table& table, const Progress& progress, Visit visit)
{
    // The status callback runs once, before the first record; an empty callback is skipped, here
    // and for the progress.
    if (progress.status)
        progress.status(CatalogText(45));
    const int count = table.recordCount();
    int told = -1;
    for (int position = 0; position < count; ++position) {
        visit(table.bookmarkAt(position));
        // Computed in 64 bits so that position times 100 cannot overflow int. With 250 records,
        // records 1 and 2 give 0 and record 3 gives 1, so the progress is told at most 101 times.
        // The first record is always told because told starts at -1. With no records the loop
        // never runs, so nothing is divided by zero.
        const int percent = int(qint64(position + 1) * 100 / count);
        if (progress.progress && percent != told) {
            told = percent;
            progress.progress(position + 1, count);
        }
    }
}

} // namespace

QString WriteHtmlBibliography(const Table& table, const BibStyle& style, const BibliographyRequest& request,
                              const Progress& progress)
{
    HtmlWriter html;
    const QString error = html.open(request.path, CatalogText(44), 3, 0);
    // A file that failed to open is reported at once and nothing else is written.
    if (!error.isEmpty())
        return error;
    // Above the records come a centred level-2 heading with catalog text 44 and two spaces, then a
    // left-aligned paragraph.
    html.heading('2', CatalogText(44), ParaAlignment::Centre);
    html.spaces(2);
    html.paragraph(ParaAlignment::Left);
    const EntryWalker walker(table, style, request.positions, request.firstNames);
    EachRecord(table, progress, [&](Bookmark record) {
        // HTML ignores the entry callback: each run carries its own bold, italic and underline
        // flags into the text call.
        walker.walk(
            record, [](const BibStyleEntry&) {},
            [&](const StyledRun& run) { html.text(StylesOf(run.Bold, run.Italic, run.Underline), run.text); });
        // Two line breaks separate one record from the next.
        html.lineBreak();
        html.lineBreak();
    });
    // The result of close is the error text returned to the caller.
    return html.close();
}

QString WriteRtfBibliography(const Table& table, const BibStyle& style, const BibliographyRequest& request,
                             const Progress& progress)
{
    RtfWriter rtf;
    const QString error = rtf.open(request.path, CatalogText(44), QStringLiteral("Quorvel"));
    if (!error.isEmpty())
        return error;
    // The title is set at size 22 and centred, followed by two empty paragraphs; the records are
    // then written at size 12, left-aligned.
    rtf.setFontSize(22);
    rtf.setAlignment(ParaAlignment::Centre);
    rtf.paragraph(CatalogText(44));
    rtf.paragraph({});
    rtf.paragraph({});
    rtf.setFontSize(12);
    rtf.setAlignment(ParaAlignment::Left);
    const EntryWalker walker(table, style, request.positions, request.firstNames);
    EachRecord(table, progress, [&](Bookmark record) {
        walker.walk(
            record,
            [&](const BibStyleEntry& entry) {
                // RTF sets the style once per style entry rather than per run. It resets to 0,
                // then applies the entry's flags only when at least one is set; the runs that
                // follow carry only their text.
                rtf.setStyle(0);
                if (const TextStyleSet styles = StylesOf(entry.Bold, entry.Italic, entry.Underline))
                    rtf.setStyle(styles);
            },
            [&](const StyledRun& run) { rtf.text(run.text); });
        rtf.paragraph({});
        rtf.paragraph({});
    });
    return rtf.close();
}
