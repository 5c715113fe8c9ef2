// Finding the next record that holds a text: the quick prefix phase, the wildcard scan and the wrap question.
#pragma once

#include "store/Table.h"

#include <QString>
#include <functional>
#include <optional>

// Whether the whole text matches the lower-case pattern: "*" stands for any run of characters (also none), "?"
// for any one character, every other character for itself in either case.
bool MatchesPattern(QStringView text, QStringView pattern);

// Whether a search looks at the field: never at Typ, Preis, Erworben, Erwerbsdatum and the stamp Datum;
// the quick phase leaves out Abstrakt and Anmerkung as well.
bool IsSearchedField(int field, bool quickPhase);

// The scan phase's pattern for a field: the lower-cased text, inside "*" unless whole words are asked for
// (the abstract and the annotation are always searched inside).
QString ScanPattern(const QString& searchText, bool wholeWords, int field);

// Which editor page shows a field: 0 General, 1 Abstract, 2 More, 3 Optional information.
int EditorPageOfField(int field);

struct SearchHit {
    Bookmark record = 0;
    int field = -1;
};

// The state of the editor's search between presses of the search button.
class RecordSearch {
public:
    // The record number at which the next search resumes; 1 starts a fresh search with the quick phase.
    int cursor = 1;

    // Searches the visible records from the cursor on without moving the table; at the table's end mayWrap says
    // whether to go on from the first record. A hit moves the cursor past it; no hit starts afresh next time.
    std::optional<SearchHit> find(const Table& table, const QString& text, bool wholeWords,
                                  const std::function<bool()>& mayWrap);

private:
    struct Patterns {
        QString inside; // for the abstract and the annotation, and for every field without whole words
        QString whole;  // for the other fields
    };
    std::optional<SearchHit> quickPhase(const Table& table, const QString& text) const;
    std::optional<SearchHit> scanRecord(const Table& table, int recNo, const Patterns& patterns) const;
    std::optional<SearchHit> scanPhase(const Table& table, const QString& text, bool wholeWords,
                                       const std::function<bool()>& mayWrap);
};
