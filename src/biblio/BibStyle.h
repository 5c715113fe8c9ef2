// The bibliography style: per field the texts around its value, its formatting and its place, and the style file.
#pragma once

#include <QString>
#include <array>
#include <optional>

constexpr int BibStyleEntryCount = 56;
constexpr int BibStyleEntrySize = 134;
constexpr int BibStyleFileSize = BibStyleEntryCount * BibStyleEntrySize; // 7504
constexpr int StyleNameLength = 25;
constexpr int StyleTextLength = 50;

struct BibStyleEntry {
    QString Name;   // the field's name, for information only: entries belong to fields by position
    QString Before; // written before the field's value
    QString After;  // written after it
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool SmallCaps = false;
    int Order = -1; // 0-based place in a bibliography entry; -1 = not chosen

    bool operator==(const BibStyleEntry&) const = default;
};

// Entries 1 to 56; entry k belongs to the field with index k of the reference table (the key has none).
struct BibStyle {
    std::array<BibStyleEntry, BibStyleEntryCount> entries;

    BibStyleEntry& operator[](int k) { return entries[k - 1]; }
    const BibStyleEntry& operator[](int k) const { return entries[k - 1]; }
    bool operator==(const BibStyle&) const = default;
};

// The style every window and output of the run works on.
extern BibStyle CurrentBibStyle;

// Why a text cannot be stored as a Before or After text (not in Windows-1252 or too long); empty when it can.
QString StyleTextProblem(const QString& text);

// The 7504 bytes of the style file. Names are cut to 25 characters (they are informative only); a Before or
// After text that cannot be stored makes the style unwritable, reported in *error, never cut.
std::optional<QByteArray> StyleFileBytes(const BibStyle& style, QString* error = nullptr);
// Reads the style from the first 7504 bytes; a shorter input gives nothing and the reason in *error.
std::optional<BibStyle> StyleFromBytes(const QByteArray& bytes, QString* error = nullptr);

// Whole files; the error text names the file and says what went wrong, empty when done.
QString ReadStyleFile(const QString& path, BibStyle& style);
QString WriteStyleFile(const QString& path, const BibStyle& style);
