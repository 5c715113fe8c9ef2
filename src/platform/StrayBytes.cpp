// Reading text that is UTF-8 but for a few stray bytes.
#include "platform/StrayBytes.h"

#include "platform/CodePage.h"

namespace {
// The length of the valid UTF-8 sequence at the byte, 0 when there is none.
int sequenceLength(const unsigned char* at, const unsigned char* end)
{
    // Checks that the byte at the offset lies before end and within [low, high]. The default range
    // 0x80 to 0xBF is an ordinary continuation byte.
    const auto continuation = [&](qsizetype offset, unsigned char low = 0x80, unsigned char high = 0xBF) {
        return at + offset < end && at[offset] >= low && at[offset] <= high;
    };
    const unsigned char lead = *at;
    if (lead < 0x80)
        return 1;
    // 0xC0 and 0xC1 are left out because they could only begin overlong two-byte forms.
    if (lead >= 0xC2 && lead <= 0xDF)
        return continuation(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        // After 0xE0 the second byte must be at least 0xA0, ruling out overlong forms. After 0xED
        // it must be at most 0x9F, ruling out surrogates U+D800 to U+DFFF.
        const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
        return continuation(1, low, high) && continuation(2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        // 0xF0 needs 0x90 or more, ruling out overlong forms. 0xF4 allows at most 0x8F, keeping
        // code points at or below U+10FFFF; leads from 0xF5 up fall to the final 0.
        const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
        return continuation(1, low, high) && continuation(2) && continuation(3) ? 4 : 0;
    }
    return 0;
}

struct Utf8Census {
    qsizetype sequences = 0; // valid ones of more than one byte
    QList<int> strayLines;   // one entry per stray byte
};

// Lines end at LF and at a CR not followed by LF, as the CSV reader counts them.
Utf8Census census(QByteArrayView bytes)
{
    Utf8Census result;
    const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = at + bytes.size();
    int line = 1;
    while (at < end) {
        const int length = sequenceLength(at, end);
        if (length == 0) {
            result.strayLines << line;
            ++at;
            continue;
        }
        if (length > 1)
            ++result.sequences;
        else if (*at == '\n' || (*at == '\r' && (at + 1 == end || at[1] != '\n')))
            ++line;
        at += length;
    }
    return result;
}
} // namespace

std::optional<QByteArray> RepairedUtf8(QByteArrayView view, QList<int>* lines)
{
    const bool marked = view.startsWith("\xEF\xBB\xBF");
    // The UTF-16 marks and already valid UTF-8, including a marked file, leave nothing to repair.
    if (view.startsWith("\xFF\xFE") || view.startsWith("\xFE\xFF") || view.isValidUtf8())
        return std::nullopt;
    const QByteArrayView body = marked ? view.sliced(3) : view;
    const Utf8Census found = census(body);
    // Without a mark, multi-byte sequences must outnumber strays: 4 against 3 repairs, 3 against 3
    // does not. Behind a mark, repair happens even with no sequences.
    if (!marked && found.sequences <= found.strayLines.size())
        return std::nullopt;
    // *lines is filled only on this path; a nullopt return leaves it untouched.
    if (lines)
        *lines = found.strayLines;
    static const QByteArray replacement = QString(QChar::ReplacementCharacter).toUtf8();
    QByteArray repaired;
    // Each one-byte stray becomes the three-byte U+FFFD, growing the result by 2 bytes per stray.
    repaired.reserve(body.size() + found.strayLines.size() * (replacement.size() - 1));
    const auto* at = reinterpret_cast<const unsigned char*>(body.data());
    const auto* end = at + body.size();
    // run marks the first byte not yet copied, so valid stretches are appended in one piece.
    const auto* run = at;
    while (at < end) {
        const int length = sequenceLength(at, end);
        if (length > 0) {
            at += length;
            continue;
        }
        repaired.append(reinterpret_cast<const char*>(run), at - run).append(replacement);
        run = ++at;
    }
    // Copies the tail after the last stray, or the whole body when none was found.
    repaired.append(reinterpret_cast<const char*>(run), end - run);
    return repaired;
}

QString DecodeTextNamingStrayBytes(const QByteArray& bytes, QList<int>* lines)
{
    const std::optional<QByteArray> repaired = RepairedUtf8(bytes, lines);
    // The fallback decodes the original bytes, including any mark.
    return repaired ? QString::fromUtf8(*repaired) : DecodeText(bytes);
}
