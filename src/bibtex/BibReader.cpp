// The BibTeX reader: the import's grammar, read byte by byte, one record per entry, each value decoded once.
#include "bibtex/BibReader.h"

#include "platform/CodePage.h"
#include "store/Schema.h"

#include <QDate>
#include <QLocale>
#include <QTime>
#include <algorithm>
#include <bit>
#include <cstring>

namespace {
constexpr int End = -1; // past the last byte; every byte, Ctrl-Z too, is an ordinary character
constexpr int CR = 13;
constexpr int LF = 10;

// The character's code in the Windows code page; characters outside it count as high ones.
int ansiCode(QChar c)
{
    if (c.unicode() < 128)
        return c.unicode();
    bool fits = false;
    const QByteArray byte = EncodeWindows1252(QString(c), &fits);
    return fits ? quint8(byte.at(0)) : 255;
}

// Line ends from `from` up to `to`, eight bytes at a time: a byte of the word XOR "\n\n..." is zero where a line
// ends, and only a zero byte keeps its top bit clear after adding 0x7F to its low bits and OR-ing it back.
qsizetype countLineEnds(const char* from, const char* to)
{
    constexpr quint64 LineEnds = 0x0A0A0A0A0A0A0A0AULL;
    constexpr quint64 Low = 0x7F7F7F7F7F7F7F7FULL;
    constexpr quint64 Top = 0x8080808080808080ULL;
    qsizetype count = 0;
    for (; to - from >= 8; from += 8) {
        quint64 word;
        std::memcpy(&word, from, 8);
        const quint64 x = word ^ LineEnds;
        count += std::popcount(~(((x & Low) + Low) | x) & Top);
    }
    return count + std::count(from, to, '\n');
}

// Bytes that a delimited value takes over as they are: everything but delimiters and line ends.
constexpr bool isPlain(char c)
{
    return c != '{' && c != '}' && c != '"' && c != '\r' && c != '\n';
}

// Thrown where a value turns out longer than the reader takes; read() ends there.
struct ValueTooLong {};
// Thrown where the progress's cancel check says stop; read() ends there.
struct ReadCancelled {};

constexpr bool isWordByte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}
} // namespace

BibReader::BibReader(Table& table, const QStringList& bibFieldNames, const Progress& progress, qsizetype maxValueBytes)
    : table_(table)
    , progress_(progress)
    , maxValueBytes_(maxValueBytes)
{
    for (int n = 1; n < bibFieldNames.size(); ++n)
        if (!bibFieldNames[n].isEmpty())
            fieldsByName_[bibFieldNames[n].toUpper().toUtf8()] << n;
}

BibReader::~BibReader() = default;

void BibReader::readChar()
{
    ch_ = pos_ < size_ ? quint8(data_[pos_++]) : End;
}

bool BibReader::endOfInput() const
{
    return ch_ == End;
}

// Blanks, control characters and the high characters are passed over before an item or a field line. A
// character of several UTF-8 bytes is judged by its code in the Windows code page and passed over whole.
bool BibReader::skippable()
{
    if (ch_ == End)
        return true;
    if (ch_ < 0x80 || !utf8_)
        return ch_ < 33 || ch_ > 154;
    const qsizetype length = std::min<qsizetype>(ch_ >= 0xF0 ? 4 : ch_ >= 0xE0 ? 3 : 2, size_ - pos_ + 1);
    const QString character = QString::fromUtf8(data_ + pos_ - 1, length);
    if (!character.isEmpty() && ansiCode(character[0]) <= 154)
        return false;
    pos_ += length - 1;
    return true;
}

void BibReader::skipLine()
{
    if (ch_ == LF || ch_ == End)
        return;
    const void* lineEnd = std::memchr(data_ + pos_, LF, size_t(size_ - pos_));
    if (lineEnd) {
        pos_ = static_cast<const char*>(lineEnd) - data_ + 1;
        ch_ = LF;
    } else {
        pos_ = size_;
        ch_ = End;
    }
}

void BibReader::clearToken()
{
    token_.resize(0); // keeps its room for the next value
    lineBroken_ = false;
}

QString BibReader::decoded(const QByteArray& bytes) const
{
    return utf8_ ? QString::fromUtf8(bytes) : DecodeWindows1252(bytes);
}

void BibReader::checkValueSize() const
{
    if (token_.size() > maxValueBytes_)
        throw ValueTooLong{};
}

QString BibReader::tokenText() const
{
    checkValueSize();
    return decoded(token_);
}

// Braces nest; a double quote inside braces is a letter (as in {\"e}), only one outside them opens or closes a
// value. True when the byte was the ")" that closes an item opened with "(".
bool BibReader::countDelimiter()
{
    if (ch_ == '{') {
        ++braces_;
    } else if (ch_ == '}') {
        --braces_;
    } else if (ch_ == '"' && braces_ <= 1) {
        quotes_ += quotes_ % 2 ? -1 : 1;
    } else if (ch_ == ')' && parenthesised_ && braces_ == 1 && quotes_ == 0) {
        braces_ = 0;
        return true;
    }
    return false;
}

bool BibReader::closesItem() const
{
    return ch_ == '}' || (parenthesised_ && ch_ == ')');
}

void BibReader::Take(int maxBraces, int maxQuotes)
{
    const bool closedItem = countDelimiter();
    const bool closing = closedItem || ((ch_ == '}' || ch_ == '"') && braces_ <= maxBraces && quotes_ <= maxQuotes);
    if (ch_ == CR || ch_ == LF) {
        lineBroken_ = true;
        if (ch_ == LF && itemStartsLine(pos_)) {
            endBrokenItem();
            return; // the line end stays current, so that the next pass starts on the new item's line
        }
    } else if (!closing) {
        // A line end inside a value stands for a blank, unless one is already there.
        if (lineBroken_ && !token_.isEmpty() && !token_.endsWith(' ') && ch_ != ' ')
            token_ += ' ';
        lineBroken_ = false;
        token_ += char(ch_);
    }
    readChar();
}

// Bytes that Take would only append go over in one piece; it stops where Take would act.
void BibReader::takePlainRun()
{
    takeRun([](char c) { return isPlain(c); });
}

// A field name's letters, which Take would only append, go over in one piece.
void BibReader::takeWordRun()
{
    takeRun([](char c) { return isWordByte(c); });
}

template <typename Belongs>
void BibReader::takeRun(Belongs belongs)
{
    if (lineBroken_ || ch_ == End || !belongs(char(ch_)))
        return;
    const qsizetype start = pos_ - 1;
    qsizetype end = pos_;
    while (end < size_ && belongs(data_[end]))
        ++end;
    token_.append(data_ + start, end - start);
    pos_ = end;
    readChar();
}

// A line whose first text is "@", a word and "{" or "(" starts a new item: the one being read lacks a delimiter.
bool BibReader::itemStartsLine(qsizetype at) const
{
    while (at < size_ && data_[at] == ' ')
        ++at;
    return at < size_ && data_[at] == '@' && itemStartsAt(at, false);
}

// From the "@" at `at`: a word, then blanks and "{" or "(". Between items BibTeX allows blanks and line ends after
// the "@" too (acrossLines); a line that ends a broken item must have the word right after its "@".
bool BibReader::itemStartsAt(qsizetype at, bool acrossLines) const
{
    const auto blanks = [this, acrossLines](qsizetype from) {
        while (from < size_ && (data_[from] == ' ' || (acrossLines && (data_[from] == CR || data_[from] == LF))))
            ++from;
        return from;
    };
    const qsizetype word = acrossLines ? blanks(at + 1) : at + 1;
    qsizetype end = word;
    while (end < size_ && isWordByte(data_[end]))
        ++end;
    if (end == word)
        return false;
    end = blanks(end);
    return end < size_ && (data_[end] == '{' || data_[end] == '(');
}

// As BibTeX reads it, an item may start anywhere in the text between items, in the middle of a line too; any other
// "@" there is text. A "%" in that text starts a comment up to the end of its line, an "@" in it included, as BibTeX
// parsers read it.
void BibReader::skipTextBetweenItems()
{
    for (qsizetype at = pos_ - 1; at < size_; ++at) {
        if (data_[at] == '%') {
            const void* lineEnd = std::memchr(data_ + at, LF, size_t(size_ - at));
            if (!lineEnd)
                break;
            at = static_cast<const char*>(lineEnd) - data_;
        } else if (data_[at] == '@' && itemStartsAt(at, true)) {
            pos_ = at; // the next byte read is the "@"
            ch_ = LF;
            return;
        }
    }
    pos_ = size_;
    ch_ = End;
}

// The item keeps what was read of it and ends here.
void BibReader::endBrokenItem()
{
    result_.brokenEntries.append(BrokenEntry{itemName_, lineAt(itemStart_)});
    braces_ = 0;
    quotes_ = 0;
}

// Broken items are met in the order of the text, so its lines are counted once.
int BibReader::lineAt(qsizetype at)
{
    if (at > linesCountedTo_) {
        linesCounted_ += int(countLineEnds(data_ + linesCountedTo_, data_ + at));
        linesCountedTo_ = at;
    }
    return linesCounted_ + 1;
}

// The position is the share of the text read, in thousandths, so that no pass over the text counts its items.
void BibReader::reportProgress()
{
    if (!progress_.progress || size_ == 0)
        return;
    const int percent = int(pos_ * 100 / size_);
    if (percent != lastPercent_) {
        lastPercent_ = percent;
        progress_.progress(int(pos_ * 1000 / size_), 1000);
    }
}

// Nothing before the current item's "@" is read again: its lines are counted and the text may give it back.
void BibReader::passItemsBefore(const BibText& text)
{
    constexpr qsizetype Step = qsizetype(8) << 20;
    if (text.passed && itemStart_ - linesCountedTo_ >= Step) {
        lineAt(itemStart_);
        text.passed(itemStart_);
    }
}

void BibReader::readItems(const BibText& text)
{
    for (;;) {
        reportProgress();
        passItemsBefore(text);
        clearToken();
        readChar();
        while (ch_ != End && skippable())
            readChar();
        if (ch_ == End)
            return;
        if (ch_ == '@') {
            if (progress_.cancelled && progress_.cancelled())
                throw ReadCancelled{};
            if (!readItemWord())
                return;
        } else if (inEntry_) {
            readFieldLine();
        } else {
            skipTextBetweenItems();
        }
        if (endOfInput())
            return;
    }
}

BibReadResult BibReader::read(const BibText& text)
{
    data_ = text.bytes.data();
    size_ = text.bytes.size();
    utf8_ = text.utf8;
    pos_ = 0;
    table_.checkBrowseMode();
    try {
        readItems(text);
    } catch (const ValueTooLong&) {
        if (inEntry_)
            table_.cancel();
        result_.refusalLine = lineAt(itemStart_);
        result_.refusal = QStringLiteral("%1 (line %2): a value longer than %3; the file was not imported")
                              .arg(itemName_)
                              .arg(result_.refusalLine)
                              .arg(QLocale::c().formattedDataSize(maxValueBytes_));
        return std::move(result_);
    } catch (const ReadCancelled&) {
        if (inEntry_)
            table_.cancel();
        result_.cancelled = true;
        return std::move(result_);
    }
    if (inEntry_) {
        endBrokenItem(); // the text ended inside the entry, which keeps what was read
        endEntry();
    }
    for (auto ignored = ignoredFields_.cbegin(); ignored != ignoredFields_.cend(); ++ignored)
        result_.ignoredFields[decoded(ignored.key()).toLower()] += ignored.value();
    return std::move(result_);
}

bool BibReader::readItemWord()
{
    if (inEntry_) {
        endBrokenItem(); // the entry before lacked its closing brace
        endEntry();
    }
    itemStart_ = pos_ - 1;
    ++itemCount_;
    readChar();
    while (ch_ != '{' && ch_ != '(') {
        if (endOfInput())
            return false;
        token_ += char(ch_);
        readChar();
    }
    parenthesised_ = ch_ == '(';
    braces_ = 1;
    quotes_ = 0;
    const QString word = tokenText().trimmed().toLower();
    if (word == u"preamble") {
        itemName_ = QStringLiteral("@preamble");
        readPreamble();
        return true;
    }
    if (word == u"string") {
        itemName_ = QStringLiteral("@string");
        return readString();
    }
    if (word == u"comment") {
        itemName_ = QStringLiteral("@comment");
        skipComment();
        return true;
    }
    entryType_ = word;
    return readEntryHeader();
}

void BibReader::readPreamble()
{
    readChar();
    clearToken();
    takeToItemEnd();
    // BibTeX writes every @preamble, in order: joined as one concatenation, they stay one text to edit and export.
    const QString text = tokenText();
    if (!result_.preamble)
        result_.preamble = text;
    else if (!text.trimmed().isEmpty())
        result_.preamble = result_.preamble->trimmed().isEmpty()
                               ? text
                               : result_.preamble->trimmed() + QStringLiteral(" # ") + text.trimmed();
}

// A value written in double quotes loses them; anything else, a braced value too, is kept as written.
static QString withoutDelimitingQuotes(const QString& value)
{
    const QString trimmed = value.trimmed();
    if (trimmed.size() >= 2 && trimmed.startsWith(u'"') && trimmed.endsWith(u'"'))
        return trimmed.mid(1, trimmed.size() - 2);
    return trimmed;
}

// The rest of a @preamble or @string item, up to its closing delimiter.
void BibReader::takeToItemEnd()
{
    while (braces_ > 0 && ch_ != End)
        Take(0, 0);
    if (braces_ > 0)
        endBrokenItem(); // it ran to the end of the text
}

bool BibReader::readString()
{
    clearToken();
    readChar();
    if (!result_.abbreviations)
        result_.abbreviations.emplace();
    while (ch_ == ' ' || ch_ == CR || ch_ == LF)
        readChar();
    while (ch_ != ' ' && ch_ != '=' && ch_ != CR && ch_ != LF) {
        if (endOfInput())
            return false;
        token_ += char(ch_);
        readChar();
    }
    const QString name = tokenText();
    itemName_ = QStringLiteral("@string ") + name;
    clearToken();
    while (ch_ == ' ' || ch_ == '=' || ch_ == CR || ch_ == LF)
        readChar();
    takeToItemEnd();
    result_.abbreviations->append(Abbreviation{name, withoutDelimitingQuotes(tokenText())});
    return true;
}

// As BibTeX's successors do, the whole brace group after @comment is passed over. A group that never closes ends
// at the first line inside it that starts an item.
void BibReader::skipComment()
{
    qsizetype firstItemLine = -1;
    while (braces_ > 0) {
        readChar();
        if (ch_ == End) {
            endBrokenItem();
            if (firstItemLine >= 0) {
                pos_ = firstItemLine;
                ch_ = LF;
            }
            return;
        }
        if (ch_ == '{')
            ++braces_;
        else if (ch_ == '}' && (braces_ > 1 || !parenthesised_))
            --braces_;
        else if (ch_ == ')' && parenthesised_ && braces_ == 1)
            braces_ = 0;
        else if (ch_ == LF && firstItemLine < 0 && itemStartsLine(pos_))
            firstItemLine = pos_;
    }
}

bool BibReader::readEntryHeader()
{
    clearToken();
    readChar();
    while (ch_ != ',') {
        if (endOfInput())
            return false;
        const bool withoutFields = closesItem(); // as the export writes a record that has only its type and key
        if (withoutFields || (ch_ == LF && itemStartsLine(pos_))) {
            startEntry(tokenText().trimmed());
            if (withoutFields)
                braces_ = 0;
            else
                endBrokenItem();
            endEntry();
            return true;
        }
        token_ += char(ch_);
        readChar();
    }
    startEntry(tokenText().trimmed());
    clearToken();
    return true;
}

void BibReader::startEntry(const QString& key)
{
    // A record without a key gets a generated one, as one whose key is taken: every record needs a key of its own.
    const bool taken = key.isEmpty() || table_.locate(Field::Kuerzel, key);
    const QString stored = taken ? duplicateKeys_.next(table_, itemCount_) : key;
    table_.append();
    table_.setText(Field::Typ, entryType_);
    table_.setText(Field::Kuerzel, stored);
    if (taken)
        result_.renamedKeys.append(RenamedKey{key, stored});
    itemName_ = stored;
    ++result_.entries;
    inEntry_ = true;
}

void BibReader::endEntry()
{
    table_.post();
    inEntry_ = false;
}

void BibReader::readFieldLine()
{
    if (closesItem()) {
        if (--braces_ <= 0)
            endEntry();
        return;
    }
    takeWordRun();
    while (ch_ != ' ' && ch_ != '=' && ch_ != LF && ch_ != CR && ch_ != End)
        Take(1, 0);
    if (endOfInput())
        return;
    if (braces_ <= 0) {
        endEntry();
        return;
    }
    fieldName_.swap(token_); // the name is kept while token_ collects the value
    clearToken();
    while (ch_ == ' ')
        readChar();
    if (ch_ != '=') {
        skipLine(); // no field here
        return;
    }
    while (ch_ == '=' || ch_ == ' ' || ch_ == CR || ch_ == LF)
        readChar();
    if (ch_ == '"')
        ++quotes_;
    else if (ch_ == '{')
        ++braces_;
    const bool bare = braces_ + quotes_ < 2;
    if (bare)
        readBareValue();
    else
        readDelimitedValue();
    readConcatenation();
    checkValueSize();
    // The value of a field that is passed over is never decoded.
    if (const QList<int>* fields = knownField(fieldName_)) {
        const QString fieldValue = tokenText();
        if (bare && fieldName_ == "PURCHASEDATE" && !fieldValue.isEmpty())
            table_.setText(Field::Erworben, QStringLiteral("T"));
        assign(*fields, fieldValue);
    } else if (!fieldName_.isEmpty()) {
        ++ignoredFields_[fieldName_];
    }
    clearToken();
    if (braces_ <= 0)
        endEntry();
}

void BibReader::readBareValue()
{
    while (ch_ != ',' && ch_ != ' ' && ch_ != CR && ch_ != LF && ch_ != End) {
        if (closesItem() && braces_ == 1 && quotes_ == 0)
            return; // the entry's closing brace
        Take(1, 0);
    }
}

void BibReader::readDelimitedValue()
{
    readChar();
    while (braces_ + quotes_ > 1 && ch_ != End) {
        takePlainRun();
        Take(1, 0);
    }
    if (quotes_ % 2 && braces_ <= 0)
        endBrokenItem(); // the entry's closing brace came inside the quotes
}

// What follows a value up to the end of its field, such as a "#" concatenation, is appended as written.
void BibReader::readConcatenation()
{
    const qsizetype valueSize = token_.size();
    bool lineBroken = false;
    while (ch_ != End && braces_ > 0) {
        const bool entryLevel = braces_ <= 1 && quotes_ == 0;
        if (entryLevel && (ch_ == ',' || ch_ == CR || ch_ == LF))
            break;
        if (entryLevel && closesItem()) {
            braces_ = 0;
            break;
        }
        if (ch_ == LF && itemStartsLine(pos_)) {
            endBrokenItem();
            break;
        }
        countDelimiter();
        if (ch_ == CR || ch_ == LF) {
            lineBroken = true;
        } else {
            if (lineBroken && !token_.endsWith(' ') && ch_ != ' ')
                token_ += ' ';
            lineBroken = false;
            token_ += char(ch_);
        }
        readChar();
    }
    while (token_.size() > valueSize && token_.endsWith(' '))
        token_.chop(1);
}

// Field names are nearly always ASCII: upper-cased into one reused buffer, without a new string per field.
const QList<int>* BibReader::knownField(const QByteArray& name)
{
    upperName_.resize(name.size());
    char* upper = upperName_.data();
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (quint8(c) >= 0x80) {
            upperName_ = decoded(name).toUpper().toUtf8();
            break;
        }
        upper[i] = c >= 'a' && c <= 'z' ? char(c - 32) : c;
    }
    const auto found = fieldsByName_.constFind(upperName_);
    return found == fieldsByName_.constEnd() ? nullptr : &found.value();
}

void BibReader::assign(const QList<int>& fields, const QString& fieldValue)
{
    for (int n : fields) {
        table_.setText(n, fieldValue);
        if (table_.fields()[n].type == FieldType::Date && table_.text(n).isEmpty() && !fieldValue.trimmed().isEmpty())
            result_.unreadDates.append(UnreadDate{decoded(fieldName_), itemName_});
    }
}
