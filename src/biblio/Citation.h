// The citation mask in the settings file, the citation of a record after it, and the record's bookmark name.
#pragma once

#include <QString>
#include <array>
#include <optional>

class Table;

// Section "Quoting" of the settings file. A box is the index of a field of the table (-1: no element; the author
// field gives the formatted author list); the fills stand before, between and after the three elements.
struct CitationMask {
    std::array<int, 3> boxes{1, 3, -1};
    std::array<QString, 4> fills{QString(), QStringLiteral(" ("), QStringLiteral(")"), QString()};
    bool firstNames = true;
};

// Read anew at every call; missing keys give the defaults.
CitationMask ReadCitationMask();
// Fill texts keep their leading and trailing blanks through the file.
void WriteCitationMask(const CitationMask& mask);

struct Citation {
    QString text;
    QString bookmarkName;
};

// The text of one element of the mask for the current record: empty for -1, the joined author list for the author
// field, the field's text otherwise; nothing when the index names no field of the table.
std::optional<QString> CitationElement(const Table& table, int box, bool firstNames);

// The citation of the table's current record after the mask in the settings file; nothing when an element names no
// field of the table.
std::optional<Citation> BuildCitation(const Table& table);

// The mask window's example for the current record: the fills and elements as in the citation, except that a name
// standing for the whole author text without first names is followed by "[FIRSTNAME] "; an element naming no field
// is left empty.
QString CitationExample(const Table& table, const CitationMask& mask);

// The key with every character other than a letter, a digit or "_" replaced by "_", and "Q" put before it when it
// does not start with a letter; a name over 40 characters becomes its first 31 characters, "_" and eight hexadecimal
// digits of the whole key's checksum.
QString BookmarkName(const QString& key);
// The name citations were marked with by earlier versions, which kept more characters; documents cited then
// still find their records by it.
QString EarlierBookmarkName(const QString& key);
