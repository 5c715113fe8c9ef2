// The list filter: its process-wide state, the weighted word distance and the table's filter test MainFilterRecord.
#pragma once

#include "store/Table.h"

#include <QString>

// What the list filter tests: one field, a text and a tolerance 0 to 10.
class ListFilterState {
public:
    QString field() const { return field_; }
    void setField(const QString& name) { field_ = name; }
    QString text() const { return text_; }
    void setText(const QString& text);
    int tolerance() const { return tolerance_; }
    void setTolerance(int tolerance) { tolerance_ = tolerance; }
    // Whether values are tested as the list shows them, with their TeX markup rendered (DisplayText).
    bool rendersMarkup() const { return rendersMarkup_; }
    void setRendersMarkup(bool on) { rendersMarkup_ = on; }

    // The filter field's position in the table, looked up once per table layout.
    int fieldIn(const Table& table) const;
    // The text as the test compares it: upper-cased, and upper-cased and trimmed for the distance.
    const QString& upperText() const { return upperText_; }
    const QString& trimmedUpperText() const { return trimmedUpperText_; }

private:
    QString field_ = QStringLiteral("Kuerzel");
    QString text_;
    QString upperText_;
    QString trimmedUpperText_;
    int tolerance_ = 3;
    bool rendersMarkup_ = true;
    mutable const Table* cachedTable_ = nullptr;
    mutable QString cachedName_;
    mutable int cachedFieldCount_ = -1;
    mutable int cachedField_ = -1;
};

constexpr int DefaultFilterTolerance = 3;
constexpr int MaxFilterWords = 11;

// The one filter state of the program, set by the list window.
ListFilterState& ListFilter();

// Weighted edit distance: a character of the filter text missing from the word costs 1, a wrong one 2,
// a character of the word not in the filter text 5. Both are trimmed and upper-cased first.
int FilterDistance(const QString& word, const QString& filterText);
// Whether a value passes the filter text at the tolerance.
bool FilterAccepts(const QString& value, const QString& filterText, int tolerance);
// The table's filter event: tests the record's value of the filter field against the filter state.
bool MainFilterRecord(const Table& table, Bookmark bookmark);
