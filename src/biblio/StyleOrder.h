// The bibliography window's rules on the style: field titles, the order list drawn from the orders and the renumbering.
#pragma once

#include "biblio/BibStyle.h"

#include <QStringList>

class Table;

// The display titles of the entries that belong to the table's fields: item k - 1 for entry k. Standard fields in
// the interface language, optional fields under their own names; fields beyond entry 56 are not offered.
QStringList StyleFieldTitles(const Table& table);
// Resets the entries of the table's fields: the field's name, no texts, no formatting, not chosen.
void ResetFieldEntries(BibStyle& style, const Table& table);
// The titles in bibliography order: for each place, the lowest entry with that Order; places nobody takes are skipped.
QStringList OrderListOf(const BibStyle& style, const QStringList& titles);
// Every entry of a field gets the Order of its title's place in the order list, -1 when it is not there.
void RenumberOrders(BibStyle& style, const QStringList& titles, const QStringList& orderList);
