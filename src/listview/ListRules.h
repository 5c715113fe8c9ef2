// The list window's rules that need no window: chooser placement, column titles and widths, type-ahead, ranges, status
// texts.
#pragma once

#include "exchange/ListExport.h"
#include "store/Table.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <vector>

// Fields that the field chooser offers (field numbers up to 99 without the short-title and edition fields).
bool IsChoosableField(int field);
// The field chooser's check boxes in rows of equal columns, each as wide as the widest box needs.
struct ChooserGrid {
    int columns;
    int columnWidth;
    int boxHeight;
    int rowStep;
};
// The grid for a group box of the given width: as many columns as fit, at most ten, and at least one.
ChooserGrid ChooserGridFor(int width, QSize widestBox, bool largeScreen);
// Where the p-th chooser check box (counted from 1) sits in its group box.
QRect ChooserBoxGeometry(int p, const ChooserGrid& grid, bool largeScreen);
// A column's title: the catalogue title of a standard field, the field name of an optional one.
QString ColumnTitle(const Table& table, int field);

// The length of the longest value of the field over the visible records, counted up to MaxOptimalCharacters.
int LongestText(const Table& table, int field);
// Pixels for a column holding texts of the given length (at most MaxOptimalCharacters) at the screen's pixels per inch.
int OptimalWidth(int longestText, int dotsPerInch);
// The first record after the current one whose value of the field begins with the key, ignoring case; 0 when none.
Bookmark TypeAheadTarget(const Table& table, int field, QChar key);
// The records from the anchor towards the end, the end itself left out, in the direction of the end.
std::vector<Bookmark> RangeWithoutEnd(const Table& table, Bookmark anchor, Bookmark end);
// The four status panels: selection, record count, record number, filter state.
QStringList StatusPanelTexts(int selectedCount, int recordCount, int recNo, bool filterTyped);
