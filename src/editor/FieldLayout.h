// The entry types of a reference and, for each, the rows of the record editor's field panel.
#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <array>

struct EntryType {
    const char* value;   // stored in Typ
    int captionId;       // catalogue text of the caption; 0 keeps the fixed caption
    const char* caption; // the caption in the window's design
};

constexpr int EntryTypeCount = 19;
extern const std::array<EntryType, EntryTypeCount> EntryTypes;
// The caption of the entry type at the index, in the current language; empty for an index of no entry type.
QString EntryTypeCaption(int typeIndex);
// The position of a Typ value among the entry types (exact comparison); -1 when it is none of them.
int EntryTypeIndex(const QString& typ);

// The twelve entries of the month row.
QStringList MonthEntries();
constexpr int MonthLabelId = 913;

// Layout values of the field panel.
struct LayoutMetrics {
    int rowHeight;
    int editWidth;
    int labelWidth;
    int x0() const { return labelWidth + 5; } // left edge of the edits
};
LayoutMetrics LayoutMetricsFor(bool largeScreen);
// The metrics with labels wide enough for the widest caption, taken from the edits so that the rows end where they
// did; the edits keep at least three quarters of their width.
LayoutMetrics WithLabelWidth(const LayoutMetrics& metrics, int widestCaption);

enum class PanelControlKind { Edit, Label, MonthCombo };

// One generated control of the field panel.
struct PanelControl {
    PanelControlKind kind;
    QString name; // "Ed"k, "Lab"k or "Comb"r
    int field;    // the bound field; -1 for labels
    int textId;   // the catalogue text of a label; 0 for the others
    QRect geometry;
};

// The generated controls of an entry type, labels and edits of field k in turn, the month row last;
// empty for an index that is no entry type.
QList<PanelControl> PanelLayout(int typeIndex, const LayoutMetrics& metrics);

// What an entry type enables of the EAN, ISBN and ISSN groups (label, edit, lookup button).
enum class LookupState { Off, On, EditOnly };
struct LookupStates {
    LookupState ean = LookupState::Off;
    LookupState isbn = LookupState::Off;
    LookupState issn = LookupState::Off;
};
LookupStates LookupStatesOf(int typeIndex);
// The captions of the entry types whose lookup of the given group is on, in the current language.
QStringList TypesLookedUpBy(LookupState LookupStates::*group);
