// The keyword rules: the keyword list, removal and grouping in the comma-separated keywords field, marking.
#pragma once

#include "store/Table.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

class DataModule;

// The value list of the keywords field.
constexpr int KeywordListId = 8;

// Rebuilds value list 8 from every record and puts its single words in its place; returns them.
QStringList BuildKeywordList(DataModule& module);

// The value without the entries that are the keyword (ignoring case), the others joined by ", ".
QString WithoutKeyword(const QString& value, const QString& keyword);
// The value with the keyword as its first entry and no other entry of it.
QString WithKeywordFirst(const QString& value, const QString& keyword);
// The value without the keyword wherever the keyword list found it: entries that are the keyword and words of
// longer entries that are it, ignoring case. An unchanged value comes back as it was.
QString WithoutListedKeyword(const QString& value, const QString& keyword);

// Puts the keyword first in the keywords of each record; the records must be visible.
void GroupUnderKeyword(Table& table, const std::vector<Bookmark>& records, const QString& keyword);
// Switches the filter off and removes the listed keyword from every record that holds it; returns how many changed.
int DeleteKeyword(Table& table, const QString& keyword);

// The keywords that are a word or an entry of the keywords values of the selected records, ignoring case.
QSet<QString> KeywordsToMark(const QStringList& keywords, const QStringList& selectedValues);
