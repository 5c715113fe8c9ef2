// The entry types of a reference and, for each, the rows of the record editor's field panel.
#include "editor/FieldLayout.h"

#include "store/Catalog.h"
#include "store/Schema.h"

#include <algorithm>
#include <vector>

// Each entry type's place is its type index, used by the layouts below; a caption id of 0 means
// the built-in caption is shown, as for audio.
const std::array<EntryType, EntryTypeCount> EntryTypes = {{
    {"article", 950, "Article"},
    {"book", 951, "Book"},
    {"inbook", 952, "Inbook"},
    {"incollection", 953, "Incollection"},
    {"unpublished", 954, "Unpublished"},
    {"phdthesis", 955, "Ph.D. thesis"},
    {"mastersthesis", 956, "Master thesis"},
    {"proceedings", 957, "Proceedings"},
    {"inproceedings", 958, "Inproceedings"},
    {"techreport", 959, "Techreport"},
    {"booklet", 960, "Booklet"},
    {"misc", 961, "Miscellaneous"},
    {"commented", 962, "Commented"},
    {"manual", 963, "Manual"},
    {"periodical", 964, "Periodical"},
    {"www", 965, "WWW"},
    {"audio", 0, "Audio"},
    {"video", 967, "Video"},
    {"data", 642, "Daten"},
}};

QString EntryTypeCaption(int typeIndex)
{
    // An index outside the table gives an empty caption.
    if (typeIndex < 0 || typeIndex >= EntryTypeCount)
        return {};
    const EntryType& type = EntryTypes[typeIndex];
    return type.captionId ? CatalogText(type.captionId) : QString::fromLatin1(type.caption);
}

namespace {

using namespace Field;

// One panel row: a full-width field, a narrow one, or two narrow fields side by side.
struct Row {
    // second is -1 when the row has no second field; label and secondLabel are 0 for the usual
    // title.
    int field;
    int label = 0; // catalogue text replacing the field's usual title
    bool narrow = false;
    int second = -1;
    int secondLabel = 0;
};
// A single field a quarter of the edit width wide.
Row N(int field)
{
    return Row{field, 0, true};
}
// Two narrow fields on one row, each with the usual title.
Row Pair(int first, int second)
{
    return Row{first, 0, true, second};
}

// The type indexes sharing one set of rows, whether a month row follows them, and the lookup
// states of those types.
struct TypeLayout {
    std::vector<int> types;
    std::vector<Row> rows;
    bool monthRow;
    LookupStates lookups;
};

constexpr auto Off = LookupState::Off;
constexpr auto On = LookupState::On;
constexpr auto EditOnly = LookupState::EditOnly;

const std::vector<TypeLayout>& Layouts()
{
    // Built once on first use; types 16 to 18 replace some titles with catalogue texts and have no
    // month row, and a type listed in no layout gets an empty panel.
    static const std::vector<TypeLayout> layouts = {
        {{0, 14}, {{Autor}, {Titel}, {Zeitschrift}, N(Seiten), N(Volumen), N(Nummer)}, true, {Off, Off, On}},
        {{1},
         {{Autor}, {Titel}, {Herausgeber}, {Verlag}, {Ort}, N(Auflage), N(Seiten), N(Volumen), N(Serie)},
         true,
         {On, On, Off}},
        {{2},
         {{Autor},
          {Titel},
          {Herausgeber},
          {Verlag},
          {Ort},
          {Kapitel},
          Pair(Auflage, Volumen),
          Pair(Serie, Art),
          N(Seiten)},
         true,
         {On, On, Off}},
        {{3},
         {{Autor},
          {Titel},
          {Buchtitel},
          {Herausgeber},
          {Verlag},
          {Ort},
          Pair(Volumen, Nummer),
          Pair(Serie, Art),
          Pair(Kapitel, Auflage),
          N(Seiten)},
         true,
         {On, On, Off}},
        {{4, 15}, {{Autor}, {Titel}}, true, {Off, Off, Off}},
        {{5, 6}, {{Autor}, {Titel}, {Hochschule}, {Ort}, N(Art)}, true, {Off, Off, Off}},
        {{7}, {{Herausgeber}, {Titel}, {Organisation}, {Verlag}, {Ort}, N(Nummer), N(Serie)}, true, {Off, Off, On}},
        {{8},
         {{Autor},
          {Titel},
          {Herausgeber},
          {Buchtitel},
          {Organisation},
          {Verlag},
          {Ort},
          Pair(Seiten, Nummer),
          N(Serie)},
         true,
         {Off, Off, On}},
        {{9}, {{Autor}, {Titel}, {Institution}, {Ort}, N(Nummer), N(Art)}, true, {Off, Off, On}},
        {{10}, {{Autor}, {Titel}, {ArtVeroeff}, {Ort}}, true, {On, Off, Off}},
        {{11}, {{Autor}, {Titel}, {ArtVeroeff}}, true, {Off, Off, Off}},
        {{12},
         {{Autor}, {Titel}, {Herausgeber}, {Verlag}, {Ort}, {Hochschule}, Pair(Auflage, Volumen), N(Serie)},
         true,
         {Off, Off, On}},
        {{13}, {{Autor}, {Titel}, {Ort}, {Organisation}, {Auflage}}, true, {Off, Off, On}},
        {{16}, {{Herausgeber, 947}, {Titel, 970}, {Autor, 946}, {Ort}, {Verlag, 969}}, false, {EditOnly, Off, Off}},
        {{17}, {{Herausgeber, 948}, {Titel}, {Autor, 949}, {Ort}, {Verlag, 968}}, false, {EditOnly, Off, Off}},
        {{18}, {{Herausgeber, 971}, {Titel}, {Autor}, {Verlag, 972}}, false, {EditOnly, Off, Off}},
    };
    return layouts;
}

const TypeLayout* LayoutOf(int typeIndex)
{
    // The first layout listing the type wins; null when none does.
    for (const TypeLayout& layout : Layouts())
        for (int type : layout.types)
            if (type == typeIndex)
                return &layout;
    return nullptr;
}

// Pixel offsets: the top of the first row, the left of every first-column label, the gap before a
// second column, and the month selector's width.
constexpr int FirstRowTop = 5;
constexpr int LabelLeft = 5;
constexpr int ColumnGap = 20;
constexpr int MonthComboWidth = 70;

} // namespace

int EntryTypeIndex(const QString& typ)
{
    // Compared exactly, case included; -1 when no type matches.
    for (int i = 0; i < EntryTypeCount; ++i)
        if (typ == QLatin1String(EntryTypes[i].value))
            return i;
    return -1;
}

QStringList MonthEntries()
{
    return {"jan", "feb", "mar", "apr", "mai", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
}

LayoutMetrics LayoutMetricsFor(bool largeScreen)
{
    return largeScreen ? LayoutMetrics{22, 550, 85} : LayoutMetrics{20, 480, 85};
}

LayoutMetrics WithLabelWidth(const LayoutMetrics& metrics, int widestCaption)
{
    // The labels widen by what the widest caption needs beyond them, at most a quarter of the edit
    // width, and the edits give up as much: with label 85 and edit 480, a caption of 150 gives
    // label 150 and edit 415, while one of 300 is capped at 120 more, giving 205 and 360.
    const int wider = std::clamp(widestCaption - metrics.labelWidth, 0, metrics.editWidth / 4);
    return {metrics.rowHeight, metrics.editWidth - wider, metrics.labelWidth + wider};
}

QList<PanelControl> PanelLayout(int typeIndex, const LayoutMetrics& m)
{
    QList<PanelControl> controls;
    const TypeLayout* layout = LayoutOf(typeIndex);
    if (!layout)
        return controls;
    // With edit width 480, a narrow edit is 120 wide and the second column starts 140 to the right
    // of where edits begin.
    const int narrowWidth = m.editWidth / 4;
    const int secondColumn = m.x0() + narrowWidth + ColumnGap;
    int k = 0;
    const auto add = [&](int field, int label, int labelX, int editX, int width, int top) {
        // Numbers count fields, not rows, so a pair on the first row gets Lab0/Ed0 and Lab1/Ed1.
        const QString number = QString::number(k++);
        // A label without its own catalogue text shows the field's title, FieldTitleBase plus the
        // field.
        controls << PanelControl{PanelControlKind::Label, QStringLiteral("Lab") + number, -1,
                                 label ? label : FieldTitleBase + field, QRect(labelX, top, m.labelWidth, m.rowHeight)};
        controls << PanelControl{PanelControlKind::Edit, QStringLiteral("Ed") + number, field, 0,
                                 QRect(editX, top, width, m.rowHeight)};
    };
    int row = 0;
    for (const Row& line : layout->rows) {
        // Rows stack from the top: with row height 20, the fourth row (row 3) starts at 65.
        const int top = FirstRowTop + row * m.rowHeight;
        add(line.field, line.label, LabelLeft, m.x0(), line.narrow ? narrowWidth : m.editWidth, top);
        if (line.second >= 0)
            add(line.second, line.secondLabel, secondColumn, secondColumn + m.labelWidth, narrowWidth, top);
        ++row;
    }
    if (layout->monthRow) {
        // The month selector takes the row after the last field row; its combo is numbered by row
        // and its label by the next field number.
        const int top = FirstRowTop + row * m.rowHeight;
        controls << PanelControl{PanelControlKind::MonthCombo, QStringLiteral("Comb") + QString::number(row),
                                 Field::Monat, 0, QRect(m.x0(), top, MonthComboWidth, m.rowHeight)};
        controls << PanelControl{PanelControlKind::Label, QStringLiteral("Lab") + QString::number(k), -1, MonthLabelId,
                                 QRect(LabelLeft, top, m.labelWidth, m.rowHeight)};
    }
    return controls;
}

LookupStates LookupStatesOf(int typeIndex)
{
    const TypeLayout* layout = LayoutOf(typeIndex);
    // An unlisted type gets default lookup states.
    return layout ? layout->lookups : LookupStates{};
}

QStringList TypesLookedUpBy(LookupState LookupStates::*group)
{
    QStringList captions;
    // Only On counts and EditOnly does not: for the first lookup group, types 1, 2, 3 and 10 are
    // On, while 16 to 18, which are EditOnly, are left out.
    for (int i = 0; i < EntryTypeCount; ++i)
        if (LookupStatesOf(i).*group == LookupState::On)
            captions << EntryTypeCaption(i);
    return captions;
}
