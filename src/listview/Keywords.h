// The keyword rules: the keyword list, whole-entry removal and grouping in the comma-separated keywords field.
#pragma once

#include "store/Table.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

class TDataModule1;

// The value list of the keywords field.
constexpr int KeywordListId = 8;

// Rebuilds value list 8 and puts its single words in its place; returns them.
QStringList BuildKeywordList(TDataModule1& module);

// Whether one of the comma-separated entries of the value is the keyword, ignoring case.
bool HoldsKeyword(const QString& value, const QString& keyword);
// The value without the entries that are the keyword (ignoring case), the others joined by ", ".
QString WithoutKeyword(const QString& value, const QString& keyword);
// The value with the keyword as its first entry and no other entry of it.
QString WithKeywordFirst(const QString& value, const QString& keyword);

// Puts the keyword first in the keywords of each record; the records must be visible.
void GroupUnderKeyword(Table& table, const std::vector<Bookmark>& records, const QString& keyword);
// Switches the filter off and removes the keyword from every record that holds it; returns how many changed.
int DeleteKeyword(Table& table, const QString& keyword);

// The keywords whose upper-cased text occurs in the joined keywords values of the selected records.
QSet<QString> KeywordsToMark(const QStringList& keywords, const QStringList& selectedValues);
