// The list window's rules that need no window.
#include "listview/ListRules.h"

#include "store/Catalog.h"

#include <algorithm>

namespace {

constexpr int MaxChooserField = 99; // the chooser reads back at most two digits of a box's name
constexpr int ChooserMargin = 10;
constexpr int ChooserGap = 6;
constexpr int ChooserColumns = 10;

} // namespace

bool IsChoosableField(int field)
{
    // Both ranges are excluded inclusively by field number, so the numeric order of the Field
    // constants decides which fields fall out.
    const bool shortTitles = field >= Field::Kurztitel && field <= Field::Wiezitiert;
    const bool editions = field >= Field::EAN && field <= Field::Buchtitelzusatz;
    return field >= 0 && field <= MaxChooserField && !shortTitles && !editions;
}

ChooserGrid ChooserGridFor(int width, QSize widestBox, bool largeScreen)
{
    // Example: a widest box of 100 px on a normal screen gives a column of 106 px; a width of 1000
    // then holds (1000 − 20) / 106 = 9 columns, always clamped to 1 through 10.
    const int columnWidth = std::max(largeScreen ? 120 : 80, widestBox.width() + ChooserGap);
    const int columns = std::clamp((width - 2 * ChooserMargin) / columnWidth, 1, ChooserColumns);
    // The row step is the box height plus the gap, but never below 25 px.
    const int boxHeight = std::max(largeScreen ? 16 : 13, widestBox.height());
    return {columns, columnWidth, boxHeight, std::max(25, boxHeight + ChooserGap)};
}

QRect ChooserBoxGeometry(int p, const ChooserGrid& grid, bool largeScreen)
{
    const int top = largeScreen ? 14 : 12;
    // With p counted from 1 and 9 columns, p = 1 sits at row 0, column 0 and p = 10 at row 1,
    // column 0; each box leaves the gap free on its right.
    const int row = (p - 1) / grid.columns;
    const int column = (p - 1) % grid.columns;
    return QRect(ChooserMargin + column * grid.columnWidth, top + grid.rowStep * row, grid.columnWidth - ChooserGap,
                 grid.boxHeight);
}

QString ColumnTitle(const Table& table, int field)
{
    // Standard fields take their title from the catalogue at FieldTitleBase plus the field number;
    // a field past the table's count has an empty title.
    if (field < StandardFieldCount)
        return CatalogText(FieldTitleBase + field);
    return field < table.fieldCount() ? table.fields()[field].name : QString();
}

int LongestText(const Table& table, int field)
{
    qsizetype longest = 0;
    const int count = table.recordCount();
    // Walks the visible records by position and stops as soon as the cap is reached, so a long
    // value ends the scan early.
    for (int position = 0; position < count && longest < MaxOptimalCharacters; ++position)
        longest = std::max(longest, table.viewAt(table.bookmarkAt(position), field).size());
    return int(std::min<qsizetype>(longest, MaxOptimalCharacters));
}

int OptimalWidth(int longestText, int dotsPerInch)
{
    // Six pixels per character plus 20, scaled from 96 dpi: 10 characters at 144 dpi give (60 +
    // 20) · 144 / 96 = 120.
    return (6 * std::min(longestText, MaxOptimalCharacters) + 20) * dotsPerInch / 96;
}

Bookmark TypeAheadTarget(const Table& table, int field, QChar key)
{
    const QChar wanted = key.toUpper();
    const int count = table.recordCount();
    // bookmarkAt counts from 0 while recNo counts from 1, so starting at recNo() begins with the
    // record after the current one. The search does not wrap to the top, and only the first
    // character is compared, upper-cased.
    for (int position = table.recNo(); position < count; ++position) {
        const Bookmark record = table.bookmarkAt(position);
        const QStringView value = table.viewAt(record, field);
        if (!value.isEmpty() && value[0].toUpper() == wanted)
            return record;
    }
    return 0;
}

std::vector<Bookmark> RangeWithoutEnd(const Table& table, Bookmark anchor, Bookmark end)
{
    std::vector<Bookmark> range;
    // recNoOf counts from 1 and gives 0 for a record that is not visible, which yields an empty
    // range. Example: anchor 3 and end 6 give positions 3, 4 and 5; anchor 6 and end 3 give 6, 5
    // and 4; equal positions give nothing.
    const int from = table.recNoOf(anchor);
    const int to = table.recNoOf(end);
    if (from == 0 || to == 0)
        return range;
    const int step = from < to ? 1 : -1;
    for (int position = from; position != to; position += step)
        range.push_back(table.bookmarkAt(position - 1));
    return range;
}

QStringList StatusPanelTexts(int selectedCount, int recordCount, int recNo, bool filterTyped)
{
    // The four texts in panel order: the first is indented by two spaces, and the last picks one
    // of two catalogue texts by whether a filter text is typed.
    const QString space = QStringLiteral(" ");
    return {QStringLiteral("  ") + QString::number(selectedCount) + space + CatalogText(7) + space + CatalogText(97),
            QString::number(recordCount) + space + CatalogText(7) + space + CatalogText(98),
            CatalogText(534) + space + QString::number(recNo), CatalogText(filterTyped ? 99 : 100)};
}
