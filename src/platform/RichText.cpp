// Our own RTF reader (into a QTextDocument or plain text) and writer (from a QTextDocument).
#include "platform/RichText.h"

#include "platform/CodePage.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <optional>

namespace {

// \line reads into this character and the writer turns it back into \line. Plain-text output turns
// it into '\n'.
constexpr QChar LineSeparator(0x2028);
constexpr QChar NoBreakSpace(0x00A0);
// The writer drops this character, so embedded objects do not survive a round trip.
constexpr QChar ObjectReplacement(0xFFFC);

// Destination says where characters go. Skip throws everything away until the group closes,
// because the brace restores the parent's state.
enum class Destination { Text, FontTable, ColorTable, Skip };

// The properties one RTF group has in force; a group's end restores those of its parent.
struct GroupState {
    // A copy of the whole state is pushed at each '{', so every property below returns to its
    // previous value at the matching '}'.
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int font = -1;      // font table number; -1 keeps the document's font
    int halfPoints = 0; // 0 keeps the document's size
    int color = 0;      // colour table index; 0 is the automatic colour
    Qt::Alignment alignment = Qt::AlignLeft;
    int unicodeSkip = 1; // \ucN: characters of fallback after each \uN
    Destination destination = Destination::Text;

    // Alignment, unicodeSkip and destination are left out of this comparison. A change in any of
    // them alone does not split the buffered run of text.
    bool sameCharacterFormat(const GroupState& other) const
    {
        return bold == other.bold && italic == other.italic && underline == other.underline && font == other.font
               && halfPoints == other.halfPoints && color == other.color;
    }
    void resetCharacterFormat()
    {
        bold = italic = underline = false;
        font = -1;
        halfPoints = 0;
        color = 0;
    }
};

// Groups whose content is not text of the document.
const QSet<QString>& SkippedDestinations()
{
    // fldinst is listed, so a field's instruction is dropped. Its \fldrslt group is not listed, so
    // the field's result text is read as normal text.
    static const QSet<QString> words = {
        QStringLiteral("stylesheet"),   QStringLiteral("info"),
        QStringLiteral("pict"),         QStringLiteral("object"),
        QStringLiteral("header"),       QStringLiteral("headerl"),
        QStringLiteral("headerr"),      QStringLiteral("headerf"),
        QStringLiteral("footer"),       QStringLiteral("footerl"),
        QStringLiteral("footerr"),      QStringLiteral("footerf"),
        QStringLiteral("footnote"),     QStringLiteral("fldinst"),
        QStringLiteral("listtable"),    QStringLiteral("listoverridetable"),
        QStringLiteral("revtbl"),       QStringLiteral("rsidtbl"),
        QStringLiteral("filetbl"),      QStringLiteral("xmlnstbl"),
        QStringLiteral("themedata"),    QStringLiteral("datastore"),
        QStringLiteral("latentstyles"), QStringLiteral("colorschememapping"),
    };
    return words;
}

// Control words that stand for one character.
std::optional<QChar> SpecialCharacter(const QString& word)
{
    static const QHash<QString, QChar> characters = {
        {QStringLiteral("tab"), QChar('\t')},         {QStringLiteral("line"), LineSeparator},
        {QStringLiteral("emdash"), QChar(0x2014)},    {QStringLiteral("endash"), QChar(0x2013)},
        {QStringLiteral("lquote"), QChar(0x2018)},    {QStringLiteral("rquote"), QChar(0x2019)},
        {QStringLiteral("ldblquote"), QChar(0x201C)}, {QStringLiteral("rdblquote"), QChar(0x201D)},
        {QStringLiteral("bullet"), QChar(0x2022)},    {QStringLiteral("emspace"), QChar(0x2003)},
        {QStringLiteral("enspace"), QChar(0x2002)},
    };
    const auto found = characters.constFind(word);
    return found == characters.constEnd() ? std::nullopt : std::optional<QChar>(*found);
}

bool IsUnderlineWord(const QString& word)
{
    static const QSet<QString> words = {
        QStringLiteral("ul"),       QStringLiteral("uld"),    QStringLiteral("uldash"),  QStringLiteral("uldashd"),
        QStringLiteral("uldashdd"), QStringLiteral("uldb"),   QStringLiteral("ulhwave"), QStringLiteral("ulth"),
        QStringLiteral("ulw"),      QStringLiteral("ulwave"), QStringLiteral("ulldash"), QStringLiteral("ululdbwave"),
    };
    return words.contains(word);
}

// Reads RTF source into a document through a cursor, or, without a cursor, into plain text.
class RtfReader {
public:
    // rtf_ keeps only a reference to the source. The source string must therefore live as long as
    // the reader, which holds here because each reader is used only within one call.
    RtfReader(const QString& rtf, QTextCursor* cursor)
        : rtf_(rtf)
        , cursor_(cursor)
    {}

    QString read()
    {
        while (pos_ < rtf_.size()) {
            const QChar c = rtf_[pos_++];
            if (c == QLatin1Char('{')) {
                pendingSkip_ = 0;
                stack_.append(state_);
            } else if (c == QLatin1Char('}')) {
                pendingSkip_ = 0;
                // A stray '}' with nothing pushed stops reading. Returning to an empty stack means
                // the outer {\rtf group has closed, and anything after it is ignored.
                if (stack_.isEmpty())
                    break;
                state_ = stack_.takeLast();
                if (stack_.isEmpty())
                    break; // the document's outer group is closed
            } else if (c == QLatin1Char('\\')) {
                readControl();
            } else if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) {
                character(c);
            }
        }
        finish();
        return plain_;
    }

private:
    void readControl()
    {
        // A backslash at the very end of the input is ignored.
        if (pos_ >= rtf_.size())
            return;
        const QChar c = rtf_[pos_];
        if (!IsAsciiLetter(c)) {
            ++pos_;
            controlSymbol(c);
            return;
        }
        const qsizetype start = pos_;
        while (pos_ < rtf_.size() && IsAsciiLetter(rtf_[pos_]))
            ++pos_;
        const QString word = rtf_.mid(start, pos_ - start);
        std::optional<int> parameter;
        const qsizetype numberStart = pos_;
        // The parameter is an optional '-' followed by ASCII digits. If toInt fails, for example
        // on a lone "-" or an overflowing number, the characters are still consumed but the word
        // gets no parameter. Example: "\fs24 x" gives word "fs", parameter 24, and the space is
        // eaten.
        if (pos_ < rtf_.size() && rtf_[pos_] == QLatin1Char('-'))
            ++pos_;
        while (pos_ < rtf_.size() && rtf_[pos_].isDigit() && rtf_[pos_].unicode() < 128)
            ++pos_;
        if (pos_ > numberStart) {
            bool ok = false;
            const int value = rtf_.mid(numberStart, pos_ - numberStart).toInt(&ok);
            if (ok)
                parameter = value;
        }
        if (pos_ < rtf_.size() && rtf_[pos_] == QLatin1Char(' '))
            ++pos_; // the blank delimits the word and is not text
        controlWord(word, parameter);
    }

    static bool IsAsciiLetter(QChar c)
    {
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
    }

    void controlSymbol(QChar c)
    {
        switch (c.unicode()) {
        case '\'': {
            bool ok = false;
            // \'hh is one Windows-1252 byte given as two hex digits. pos_ moves on by 2 even when
            // they are not hex, and then no character results.
            const int byte = rtf_.mid(pos_, 2).toInt(&ok, 16);
            pos_ += 2;
            if (ok)
                character(DecodeWindows1252(QByteArray(1, char(byte))).at(0));
            return;
        }
        // Sets Skip at once, whatever word follows. Any group marked with \* is therefore dropped
        // whole, whether its destination is known or not.
        case '*':
            state_.destination = Destination::Skip;
            return;
        case '~':
            character(NoBreakSpace);
            return;
        case '_':
            // \_ is read as U+2011.
            character(QChar(0x2011));
            return;
        case '\r':
        case '\n':
            if (!skipFallback())
                paragraphBreak();
            return;
        case '\\':
        case '{':
        case '}':
            character(c);
            return;
        default: // \- optional hyphen and other symbols have no text
            skipFallback();
        }
    }

    // Consumes one character of a \uN fallback; true when something was consumed.
    bool skipFallback()
    {
        if (pendingSkip_ == 0)
            return false;
        --pendingSkip_;
        return true;
    }

    void controlWord(const QString& word, std::optional<int> parameter)
    {
        if (word == QLatin1String("bin")) {
            // \bin is handled before the skip checks, even in skipped groups. This keeps its N raw
            // characters from being parsed as braces or controls. A missing or negative N skips
            // nothing.
            pos_ += std::max(0, parameter.value_or(0)); // binary data may hold any byte, braces included
            return;
        }
        if (skipFallback() || state_.destination == Destination::Skip)
            return;
        if (word == QLatin1String("fonttbl")) {
            state_.destination = Destination::FontTable;
            return;
        }
        if (word == QLatin1String("colortbl")) {
            state_.destination = Destination::ColorTable;
            return;
        }
        if (SkippedDestinations().contains(word)) {
            state_.destination = Destination::Skip;
            return;
        }
        if (state_.destination == Destination::FontTable) {
            // \fN chooses the number under which the following font name is stored.
            if (word == QLatin1String("f"))
                tableFont_ = parameter.value_or(0);
            return;
        }
        if (state_.destination == Destination::ColorTable) {
            // Colour components are clamped to 0..255. Any other word in the table is ignored and
            // does not mark the entry as given.
            const int value = std::clamp(parameter.value_or(0), 0, 255);
            if (word == QLatin1String("red"))
                tableColor_.red = value;
            else if (word == QLatin1String("green"))
                tableColor_.green = value;
            else if (word == QLatin1String("blue"))
                tableColor_.blue = value;
            else
                return;
            tableColor_.given = true;
            return;
        }
        textControlWord(word, parameter);
    }

    void textControlWord(const QString& word, std::optional<int> parameter)
    {
        // A toggle word without a parameter, or with a non-zero one, turns the property on. "\b0"
        // turns bold off.
        const bool on = parameter.value_or(1) != 0;
        if (word == QLatin1String("b"))
            state_.bold = on;
        else if (word == QLatin1String("i"))
            state_.italic = on;
        else if (IsUnderlineWord(word))
            state_.underline = on;
        else if (word == QLatin1String("ulnone"))
            state_.underline = false;
        else if (word == QLatin1String("f"))
            state_.font = parameter.value_or(-1);
        else if (word == QLatin1String("fs"))
            state_.halfPoints = std::max(0, parameter.value_or(0));
        else if (word == QLatin1String("cf"))
            state_.color = parameter.value_or(0);
        else if (word == QLatin1String("plain"))
            state_.resetCharacterFormat();
        else if (word == QLatin1String("pard") || word == QLatin1String("ql"))
            state_.alignment = Qt::AlignLeft;
        else if (word == QLatin1String("qc"))
            state_.alignment = Qt::AlignHCenter;
        else if (word == QLatin1String("qr"))
            state_.alignment = Qt::AlignRight;
        else if (word == QLatin1String("qj"))
            state_.alignment = Qt::AlignJustify;
        else if (word == QLatin1String("par"))
            paragraphBreak();
        else if (word == QLatin1String("uc"))
            state_.unicodeSkip = std::max(0, parameter.value_or(1));
        else if (word == QLatin1String("u") && parameter) {
            character(QChar(char16_t(*parameter < 0 ? *parameter + 65536 : *parameter)));
            pendingSkip_ = state_.unicodeSkip;
        } else if (const auto special = SpecialCharacter(word))
            character(*special);
    }

    void character(QChar c)
    {
        // Fallback characters are consumed in every destination, not only in text.
        if (skipFallback())
            return;
        switch (state_.destination) {
        case Destination::Text:
            textCharacter(c);
            break;
        case Destination::FontTable:
            // A font entry ends at ';'. The trimmed name is stored under the most recent \fN.
            if (c == QLatin1Char(';')) {
                fonts_.insert(tableFont_, tableFontName_.trimmed());
                tableFontName_.clear();
            } else {
                tableFontName_ += c;
            }
            break;
        case Destination::ColorTable:
            if (c == QLatin1Char(';')) {
                // A colour entry ends at ';'. An entry with no components becomes an invalid
                // QColor, which is the automatic colour; index 0 is normally the empty first
                // entry.
                colors_.append(tableColor_.given ? QColor(tableColor_.red, tableColor_.green, tableColor_.blue)
                                                 : QColor());
                tableColor_ = {};
            }
            break;
        case Destination::Skip:
            break;
        }
    }

    void textCharacter(QChar c)
    {
        // Text is collected in runs that share one character format. On a change of format, the
        // old run is flushed first, then any deferred paragraph break is written, so the break
        // lands between the two runs.
        if (buffer_.isEmpty() || !bufferState_.sameCharacterFormat(state_)) {
            flush();
            if (pendingParagraph_) {
                breakParagraph(*pendingParagraph_);
                pendingParagraph_.reset();
            }
            bufferState_ = state_;
        }
        buffer_ += c;
        // Records the alignment in force at the last character. finish uses it for a final
        // paragraph that has no mark.
        paragraphAlignment_ = state_.alignment;
    }

    // A paragraph mark ends its paragraph; the document's last mark makes no empty paragraph after it.
    void paragraphBreak()
    {
        // The break is deferred. It is written only when more text or another mark follows.
        // Example: "a\par b\par}" gives two paragraphs, not three, while "\par\par" still keeps
        // the empty paragraph between the two marks.
        flush();
        if (pendingParagraph_)
            breakParagraph(*pendingParagraph_);
        pendingParagraph_ = state_.alignment;
    }

    void breakParagraph(Qt::Alignment alignment)
    {
        // The alignment is set on the block being closed before insertBlock opens the next one, so
        // each paragraph gets the alignment in force at its own mark.
        if (cursor_) {
            setBlockAlignment(alignment);
            cursor_->insertBlock();
        } else {
            plain_ += QLatin1Char('\n');
        }
    }

    void setBlockAlignment(Qt::Alignment alignment)
    {
        QTextBlockFormat format = cursor_->blockFormat();
        format.setAlignment(alignment);
        cursor_->setBlockFormat(format);
    }

    void flush()
    {
        if (buffer_.isEmpty())
            return;
        // In plain-text mode, line separators become '\n' and no-break spaces become ordinary
        // spaces.
        if (cursor_)
            cursor_->insertText(buffer_, characterFormat(bufferState_));
        else
            plain_ +=
                QString(buffer_).replace(LineSeparator, QLatin1Char('\n')).replace(NoBreakSpace, QLatin1Char(' '));
        buffer_.clear();
    }

    void finish()
    {
        flush();
        // The last block takes the alignment of its trailing mark if there is one, otherwise that
        // of its last character.
        if (cursor_)
            setBlockAlignment(pendingParagraph_.value_or(paragraphAlignment_));
    }

    QTextCharFormat characterFormat(const GroupState& state) const
    {
        QTextCharFormat format;
        if (state.bold)
            format.setFontWeight(QFont::Bold);
        if (state.italic)
            format.setFontItalic(true);
        if (state.underline)
            format.setFontUnderline(true);
        // A font number missing from the table keeps the document's font.
        if (const auto font = fonts_.constFind(state.font); font != fonts_.constEnd())
            format.setFontFamilies(QStringList{*font});
        if (state.halfPoints > 0)
            format.setFontPointSize(state.halfPoints / 2.0);
        // Index 0, an index outside the table and the automatic entry all leave the default text
        // colour.
        if (state.color > 0 && state.color < colors_.size() && colors_[state.color].isValid())
            format.setForeground(colors_[state.color]);
        return format;
    }

    const QString& rtf_;
    qsizetype pos_ = 0;
    QTextCursor* cursor_;
    QString plain_;

    GroupState state_;
    QList<GroupState> stack_;
    int pendingSkip_ = 0;

    QHash<int, QString> fonts_;
    int tableFont_ = 0;
    QString tableFontName_;
    QList<QColor> colors_; // an entry without components is the automatic colour
    struct {
        int red = 0;
        int green = 0;
        int blue = 0;
        bool given = false;
    } tableColor_;

    QString buffer_;
    GroupState bufferState_;
    // The alignment of a paragraph mark that has been read but not yet written.
    std::optional<Qt::Alignment> pendingParagraph_;
    Qt::Alignment paragraphAlignment_ = Qt::AlignLeft;
};

QString EscapedText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}')) {
            out += QLatin1Char('\\');
            out += c;
        } else if (c == QLatin1Char('\t')) {
            out += QLatin1String("\\tab ");
        } else if (c == LineSeparator) {
            out += QLatin1String("\\line ");
        } else if (c == NoBreakSpace) {
            out += QLatin1String("\\~");
        } else if (c == ObjectReplacement) {
            continue; // images and other objects are not kept
        } else if (c.unicode() < 0x80) {
            // ASCII goes out as it is. Characters that Windows-1252 can hold become \'hh with two
            // lowercase hex digits.
            out += c;
        } else if (FitsWindows1252(QString(c))) {
            out += QStringLiteral("\\'%1").arg(uchar(EncodeWindows1252(QString(c)).at(0)), 2, 16, QLatin1Char('0'));
        } else {
            out += QStringLiteral("\\u%1?").arg(int(qint16(c.unicode())));
        }
    }
    return out;
}

QString AlignmentWord(Qt::Alignment alignment)
{
    // Centre is tested before justify and right. Left alignment writes nothing, because \pard
    // already means left.
    if (alignment & Qt::AlignHCenter)
        return QStringLiteral("\\qc");
    if (alignment & Qt::AlignJustify)
        return QStringLiteral("\\qj");
    if (alignment & Qt::AlignRight)
        return QStringLiteral("\\qr");
    return {};
}

QString FontFamilyOf(const QTextCharFormat& format)
{
    // The first entry of fontFamilies is preferred. If it is empty, the older single FontFamily
    // property is used instead.
    const QString family = format.fontFamilies().toStringList().value(0);
    return family.isEmpty() ? format.stringProperty(QTextFormat::FontFamily) : family;
}

// Collects the fonts and colours the fragments use, numbered as in the tables written before the text.
class RtfWriter {
public:
    QString write(const QTextDocument* document)
    {
        QString body;
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            // Each block opens with \pard plus its alignment and closes with \par. The reader
            // defers breaks, so the last \par adds no empty block when the text is read back.
            body += QLatin1String("\\pard") + AlignmentWord(block.blockFormat().alignment()) + QLatin1Char(' ');
            for (auto it = block.begin(); !it.atEnd(); ++it)
                body += fragment(it.fragment().text(), it.fragment().charFormat());
            body += QLatin1String("\\par\n");
        }
        // The tables are put in front of the body only after the body is built, because fragment()
        // fills fonts_ and colors_ as it meets them.
        return QLatin1String("{\\rtf1\\ansi\\ansicpg1252\\uc1") + fontTable() + colorTable() + QLatin1Char('\n') + body
               + QLatin1Char('}');
    }

private:
    QString fragment(const QString& text, const QTextCharFormat& format)
    {
        QString words;
        // Any weight from DemiBold up is written as bold.
        if (format.fontWeight() >= QFont::DemiBold)
            words += QLatin1String("\\b");
        if (format.fontItalic())
            words += QLatin1String("\\i");
        if (format.fontUnderline())
            words += QLatin1String("\\ul");
        if (const QString family = FontFamilyOf(format); !family.isEmpty())
            words += QStringLiteral("\\f%1").arg(indexOf(fonts_, family));
        if (format.hasProperty(QTextFormat::FontPointSize))
            words += QStringLiteral("\\fs%1").arg(qRound(format.fontPointSize() * 2));
        if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush)
            words += QStringLiteral("\\cf%1").arg(indexOf(colors_, format.foreground().color().rgb()) + 1);
        const QString escaped = EscapedText(text);
        // A formatted fragment gets its own group, so its properties end with it. A fragment with
        // no formatting is written bare.
        return words.isEmpty() ? escaped : QLatin1Char('{') + words + QLatin1Char(' ') + escaped + QLatin1Char('}');
    }

    template <typename T>
    static qsizetype indexOf(QList<T>& list, const T& value)
    {
        // Unseen values are appended, so font and colour numbers follow the order of first use.
        qsizetype index = list.indexOf(value);
        if (index < 0) {
            index = list.size();
            list.append(value);
        }
        return index;
    }

    QString fontTable() const
    {
        if (fonts_.isEmpty())
            return {};
        QString table = QStringLiteral("{\\fonttbl");
        for (qsizetype i = 0; i < fonts_.size(); ++i)
            table += QStringLiteral("{\\f%1\\fnil %2;}").arg(i).arg(EscapedText(fonts_[i]));
        return table + QLatin1Char('}');
    }

    QString colorTable() const
    {
        if (colors_.isEmpty())
            return {};
        QString table = QStringLiteral("{\\colortbl;");
        for (const QRgb rgb : colors_)
            table += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(qRed(rgb)).arg(qGreen(rgb)).arg(qBlue(rgb));
        return table + QLatin1Char('}');
    }

    QList<QString> fonts_;
    QList<QRgb> colors_;
};

} // namespace

bool IsRtf(const QString& value)
{
    // Only the prefix is checked; the rest of the value is not validated.
    return value.startsWith(QLatin1String("{\\rtf"));
}

void RtfToDocument(const QString& rtf, QTextDocument* document)
{
    document->clear();
    // A value that does not start like RTF is loaded as plain text.
    if (!IsRtf(rtf)) {
        document->setPlainText(rtf);
        return;
    }
    QTextCursor cursor(document);
    // The edit block makes the inserts of the whole read a single undo step.
    cursor.beginEditBlock();
    RtfReader(rtf, &cursor).read();
    cursor.endEditBlock();
}

QString DocumentToRtf(const QTextDocument* document)
{
    return RtfWriter().write(document);
}

QString RtfToPlainText(const QString& value)
{
    // A value that is not RTF is returned unchanged.
    return IsRtf(value) ? RtfReader(value, nullptr).read() : value;
}
