// The bibliography style's byte layout and its files.
#include "biblio/BibStyle.h"

#include "platform/CodePage.h"
#include "platform/FileReplace.h"
#include "store/Catalog.h"

#include <QFile>
#include <QtEndian>

BibStyle CurrentBibStyle;

namespace {

// Each 134-byte entry record holds: the name as a length byte plus 25 characters (bytes 0–25),
// Before as a length byte plus 50 (26–76), After likewise (77–127), four flag bytes (128–131) and
// a little-endian 16-bit order (132–133).
constexpr int BeforeOffset = 26;
constexpr int AfterOffset = 77;
constexpr int FlagsOffset = 128;
constexpr int OrderOffset = 132;

// A short string: one length byte, then the characters; the bytes beyond the length stay zero.
void putShortString(char* field, const QByteArray& text)
{
    // Callers must keep the text within the field's capacity. Windows-1252 uses one byte per
    // character, so the byte count equals the character count the length checks use.
    field[0] = char(quint8(text.size()));
    std::copy(text.begin(), text.end(), field + 1);
}

QString shortString(const char* field, int capacity)
{
    // Capping at the capacity keeps a corrupt length byte from reading into the next field: a name
    // length of 200 reads only 25 characters.
    const int length = std::min<int>(quint8(field[0]), capacity);
    return DecodeWindows1252(QByteArray(field + 1, length));
}

} // namespace

QString StyleTextProblem(const QString& text)
{
    // The encoding is checked first, so a text that is both unencodable and too long reports text
    // 645.
    if (!FitsWindows1252(text))
        return CatalogText(645);
    if (text.size() > StyleTextLength)
        return CatalogText(646).arg(StyleTextLength);
    return {};
}

std::optional<QByteArray> StyleFileBytes(const BibStyle& style, QString* error)
{
    // The zero fill leaves every byte past a string's length at zero.
    QByteArray bytes(BibStyleFileSize, '\0');
    for (int k = 1; k <= BibStyleEntryCount; ++k) {
        const BibStyleEntry& entry = style[k];
        // Only Before and After are checked; the name is cut instead. The first bad text stops the
        // whole conversion, so no partial bytes are returned.
        for (const QString& text : {entry.Before, entry.After}) {
            const QString problem = StyleTextProblem(text);
            if (!problem.isEmpty()) {
                if (error)
                    *error = QStringLiteral("Entry %1 (%2), \"%3\": %4").arg(k).arg(entry.Name, text, problem);
                return std::nullopt;
            }
        }
        // Entry k starts at (k-1)*134: entry 2 at 134, entry 56 at 7370.
        char* record = bytes.data() + (k - 1) * BibStyleEntrySize;
        putShortString(record, EncodeWindows1252(entry.Name.left(StyleNameLength)));
        putShortString(record + BeforeOffset, EncodeWindows1252(entry.Before));
        putShortString(record + AfterOffset, EncodeWindows1252(entry.After));
        record[FlagsOffset] = char(entry.Bold);
        record[FlagsOffset + 1] = char(entry.Italic);
        record[FlagsOffset + 2] = char(entry.Underline);
        record[FlagsOffset + 3] = char(entry.SmallCaps);
        // The unchosen Order of -1 is stored as the bytes FF FF and reads back as -1.
        qToLittleEndian<qint16>(qint16(entry.Order), record + OrderOffset);
    }
    return bytes;
}

std::optional<BibStyle> StyleFromBytes(const QByteArray& bytes, QString* error)
{
    // Only a minimum size is required; bytes beyond 7504 are ignored.
    if (bytes.size() < BibStyleFileSize) {
        if (error)
            *error =
                QStringLiteral("a style file holds %1 bytes, this one only %2").arg(BibStyleFileSize).arg(bytes.size());
        return std::nullopt;
    }
    BibStyle style;
    for (int k = 1; k <= BibStyleEntryCount; ++k) {
        const char* record = bytes.constData() + (k - 1) * BibStyleEntrySize;
        BibStyleEntry& entry = style[k];
        entry.Name = shortString(record, StyleNameLength);
        entry.Before = shortString(record + BeforeOffset, StyleTextLength);
        entry.After = shortString(record + AfterOffset, StyleTextLength);
        // Any nonzero byte reads as true.
        entry.Bold = record[FlagsOffset] != 0;
        entry.Italic = record[FlagsOffset + 1] != 0;
        entry.Underline = record[FlagsOffset + 2] != 0;
        entry.SmallCaps = record[FlagsOffset + 3] != 0;
        entry.Order = qFromLittleEndian<qint16>(record + OrderOffset);
    }
    return style;
}

QString ReadStyleFile(const QString& path, BibStyle& style)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("%1: cannot read the style file: %2").arg(path, file.errorString());
    QString error;
    const std::optional<BibStyle> read = StyleFromBytes(file.read(BibStyleFileSize), &error);
    if (!read)
        return QStringLiteral("%1: not a complete style file: %2").arg(path, error);
    // On failure the caller's style is left unchanged.
    style = *read;
    return {};
}

QString WriteStyleFile(const QString& path, const BibStyle& style)
{
    QString error;
    const std::optional<QByteArray> bytes = StyleFileBytes(style, &error);
    if (!bytes)
        return QStringLiteral("%1: the style cannot be saved: %2").arg(path, error);
    // The bytes are built before the file is touched, so an unwritable style leaves the file as it
    // was.
    if (!ReplaceFileContents(path, *bytes, &error))
        return QStringLiteral("%1: cannot write the style file: %2").arg(path, error);
    return {};
}
