// The BibTeX reader: the import's grammar, read character by character, one record per entry.
#include "bibtex/BibReader.h"

#include "platform/CodePage.h"
#include "store/Schema.h"

#include <QDate>
#include <QTime>
#include <algorithm>

namespace {
constexpr char16_t EndOfFileMark = 26;
constexpr char16_t CR = 13;
constexpr char16_t LF = 10;

// The character's code in the Windows code page; characters outside it count as high ones.
int ansiCode(QChar c)
{
    if (c.unicode() < 128)
        return c.unicode();
    bool fits = false;
    const QByteArray byte = EncodeWindows1252(QString(c), &fits);
    return fits ? quint8(byte.at(0)) : 255;
}

bool skippable(QChar c) { return ansiCode(c) < 33 || ansiCode(c) > 154; }

// A key that cannot collide with a key typed by hand: the moment in milliseconds plus the item's number.
QString duplicateKey(int itemCount)
{
    const qint64 dayNumber = QDate::currentDate().toJulianDay() - QDate(1, 1, 1).toJulianDay() + 1;
    return QStringLiteral("DUPLIKAT") + QString::number(QTime::currentTime().msecsSinceStartOfDay() + dayNumber + itemCount);
}
} // namespace

BibReader::BibReader(Table& table, const QStringList& bibFieldNames, const BibProgress& progress)
    : table_(table)
    , progress_(progress)
{
    for (int n = 1; n < bibFieldNames.size(); ++n)
        if (!bibFieldNames[n].isEmpty())
            fieldsByName_[bibFieldNames[n].toUpper()] << n;
}

BibReader::~BibReader() = default;

void BibReader::readChar()
{
    ch_ = pos_ < text_->size() ? text_->at(pos_++) : QChar(EndOfFileMark);
}

bool BibReader::endOfInput() const { return ch_ == EndOfFileMark || fileAtEnd() || endReached_; }

void BibReader::skipLine()
{
    while (ch_ != LF && ch_ != EndOfFileMark)
        readChar();
}

void BibReader::clearToken()
{
    token_.truncate(0);
    lineBroken_ = false;
}

// Braces nest; a double quote inside braces is a letter (as in {\"e}), only one outside them opens or closes a value.
void BibReader::countDelimiter()
{
    if (ch_ == u'{')
        ++braces_;
    else if (ch_ == u'}')
        --braces_;
    else if (ch_ == u'"' && braces_ <= 1)
        quotes_ += quotes_ % 2 ? -1 : 1;
}

void BibReader::Take(int maxBraces, int maxQuotes)
{
    countDelimiter();
    const bool closing = (ch_ == u'}' || ch_ == u'"') && braces_ <= maxBraces && quotes_ <= maxQuotes;
    if (ch_ == CR || ch_ == LF) {
        lineBroken_ = true;
    } else if (!closing) {
        // A line end inside a value stands for a blank, unless one is already there.
        if (lineBroken_ && !token_.isEmpty() && !token_.endsWith(u' ') && ch_ != u' ')
            token_ += u' ';
        lineBroken_ = false;
        token_ += ch_;
    }
    readChar();
    if (ch_ == EndOfFileMark || fileAtEnd())
        endReached_ = true;
}

void BibReader::reportProgress()
{
    if (!progress_.progress || progressMaximum_ == 0)
        return;
    const int position = std::min(itemCount_, progressMaximum_);
    const int percent = int(qint64(position) * 100 / progressMaximum_);
    if (percent != lastPercent_) {
        lastPercent_ = percent;
        progress_.progress(position, progressMaximum_);
    }
}

BibReadResult BibReader::read(const QString& text)
{
    text_ = &text;
    pos_ = 0;
    // Every "@" may start an item, so the position never passes this maximum.
    progressMaximum_ = int(text.count(u'@'));
    table_.append();
    for (;;) {
        reportProgress();
        clearToken();
        readChar();
        bool finished = false;
        while (!finished && skippable(ch_)) {
            if (ch_ == EndOfFileMark || fileAtEnd())
                finished = true;
            else
                readChar();
        }
        if (finished)
            break;
        if (ch_ == u'@') {
            if (!readItemWord())
                break;
        } else if (inEntry_) {
            readFieldLine();
        } else {
            skipLine(); // text between entries
        }
        if (endOfInput())
            break;
    }
    // The record appended after the last entry is dropped; an entry cut off by the end of the file keeps what was read.
    if (table_.state() == Table::State::Insert)
        table_.cancel();
    else
        table_.post();
    return std::move(result_);
}

bool BibReader::readItemWord()
{
    if (inEntry_)
        endEntry(); // the entry before lacked its closing brace
    ++itemCount_;
    readChar();
    while (ch_ != u'{') {
        if (endOfInput())
            return false;
        token_ += ch_;
        readChar();
    }
    braces_ = 1;
    quotes_ = 0;
    const QString word = token_.toLower();
    if (word == u"preamble") {
        readPreamble();
        return true;
    }
    if (word == u"string")
        return readString();
    if (word == u"comment") {
        skipComment();
        return true;
    }
    table_.setText(Field::Typ, word);
    return readEntryHeader();
}

void BibReader::readPreamble()
{
    readChar();
    clearToken();
    while (braces_ > 0 && !endReached_)
        Take(0, 0);
    result_.preamble = token_;
}

bool BibReader::readString()
{
    clearToken();
    readChar();
    if (!result_.abbreviations)
        result_.abbreviations.emplace();
    while (ch_ == u' ' || ch_ == CR || ch_ == LF)
        readChar();
    while (ch_ != u' ' && ch_ != u'=') {
        if (endOfInput())
            return false;
        token_ += ch_;
        readChar();
    }
    const QString name = token_;
    clearToken();
    while (ch_ == u' ' || ch_ == u'=')
        readChar();
    while (braces_ > 0 && !endReached_)
        Take(0, 0);
    token_.remove(u'"');
    result_.abbreviations->append(Abbreviation{name, token_});
    return true;
}

// As BibTeX and its successors do: the whole brace group after @comment is passed over.
void BibReader::skipComment()
{
    while (braces_ > 0) {
        readChar();
        if (ch_ == EndOfFileMark)
            return;
        if (ch_ == u'{')
            ++braces_;
        else if (ch_ == u'}')
            --braces_;
    }
}

bool BibReader::readEntryHeader()
{
    clearToken();
    readChar();
    while (ch_ != u',') {
        if (endOfInput())
            return false;
        if (ch_ == u'}') {
            // An entry without fields, as the export writes a record that has only its type and key.
            startEntry(token_.trimmed());
            braces_ = 0;
            endEntry();
            return true;
        }
        token_ += ch_;
        readChar();
    }
    startEntry(token_);
    clearToken();
    return true;
}

void BibReader::startEntry(const QString& key)
{
    table_.post();
    const Bookmark remembered = table_.bookmark();
    const bool taken = table_.locate(Field::Kuerzel, key);
    table_.gotoBookmark(remembered);
    table_.edit();
    if (taken) {
        table_.setText(Field::Kuerzel, duplicateKey(itemCount_));
        ++result_.renamedKeys;
    } else {
        table_.setText(Field::Kuerzel, key);
    }
    ++result_.entries;
    inEntry_ = true;
}

void BibReader::endEntry()
{
    table_.post();
    table_.append();
    inEntry_ = false;
}

void BibReader::readFieldLine()
{
    if (ch_ == u'}') {
        if (--braces_ <= 0)
            endEntry();
        return;
    }
    while (ch_ != u' ' && ch_ != u'=' && ch_ != LF && ch_ != CR && ch_ != EndOfFileMark && !endReached_)
        Take(1, 0);
    if (endOfInput())
        return;
    if (braces_ <= 0) {
        endEntry();
        return;
    }
    const QString fieldName = token_;
    clearToken();
    while (ch_ == u' ')
        readChar();
    if (ch_ != u'=') {
        skipLine(); // no field here
        return;
    }
    while (ch_ == u'=' || ch_ == u' ' || ch_ == CR || ch_ == LF)
        readChar();
    if (ch_ == u'"')
        ++quotes_;
    else if (ch_ == u'{')
        ++braces_;
    const bool bare = braces_ + quotes_ < 2;
    if (bare)
        readBareValue();
    else
        readDelimitedValue();
    const QString fieldValue = token_ + readConcatenation();
    clearToken();
    const auto known = fieldsByName_.constFind(upperCased(fieldName));
    if (known != fieldsByName_.constEnd()) {
        if (bare && fieldName == u"PURCHASEDATE" && !fieldValue.isEmpty())
            table_.setText(Field::Erworben, QStringLiteral("T"));
        assign(known.value(), fieldValue);
    } else if (!fieldName.isEmpty()) {
        ++result_.ignoredFields[fieldName.toLower()];
    }
    if (braces_ <= 0)
        endEntry();
}

void BibReader::readBareValue()
{
    while (ch_ != u',' && ch_ != u' ' && ch_ != CR && ch_ != LF && ch_ != EndOfFileMark && !endReached_) {
        if (ch_ == u'}' && braces_ == 1 && quotes_ == 0)
            return; // the entry's closing brace
        Take(1, 0);
    }
}

void BibReader::readDelimitedValue()
{
    readChar();
    while (braces_ + quotes_ > 1 && !endReached_) {
        takePlainRun();
        Take(1, 0);
    }
}

static bool isPlain(QChar c)
{
    return c != u'{' && c != u'}' && c != u'"' && c != CR && c != LF && c != EndOfFileMark;
}

// Characters that Take would only append go over in one piece; it stops where Take would stop.
void BibReader::takePlainRun()
{
    if (lineBroken_ || !isPlain(ch_))
        return;
    const QString& text = *text_;
    const qsizetype start = pos_ - 1;
    qsizetype end = pos_;
    while (end < text.size() - 1 && isPlain(text[end]))
        ++end;
    token_.append(QStringView(text).mid(start, end - start));
    pos_ = end;
    readChar();
    if (ch_ == EndOfFileMark || fileAtEnd())
        endReached_ = true;
}

// What follows a value up to the end of its field, such as a "#" concatenation; it is kept as written.
QString BibReader::readConcatenation()
{
    QString rest;
    bool lineBroken = false;
    while (ch_ != EndOfFileMark && braces_ > 0) {
        const bool entryLevel = braces_ <= 1 && quotes_ == 0;
        if (entryLevel && (ch_ == u',' || ch_ == CR || ch_ == LF))
            break;
        if (entryLevel && ch_ == u'}') {
            braces_ = 0;
            break;
        }
        countDelimiter();
        if (ch_ == CR || ch_ == LF) {
            lineBroken = true;
        } else {
            if (lineBroken && !rest.endsWith(u' ') && ch_ != u' ')
                rest += u' ';
            lineBroken = false;
            rest += ch_;
        }
        readChar();
    }
    while (rest.endsWith(u' '))
        rest.chop(1);
    return rest;
}

// A value longer than its field is cut to the size; an opening brace whose partner was cut away goes too,
// so that the value written out again still reads back as one value.
static QString cutPaired(const QString& value, const FieldDef& field)
{
    if (field.type != FieldType::Text || value.size() <= field.size)
        return value;
    QString cut = value.left(field.size);
    QList<qsizetype> open;
    for (qsizetype i = 0; i < cut.size(); ++i) {
        if (cut[i] == u'{')
            open << i;
        else if (cut[i] == u'}' && !open.isEmpty())
            open.removeLast();
    }
    for (auto at = open.crbegin(); at != open.crend(); ++at)
        cut.remove(*at, 1);
    return cut;
}

// Field names are nearly always ASCII: upper-cased into one reused string, without a new one per field.
const QString& BibReader::upperCased(const QString& name)
{
    upperName_.resize(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        if (c >= 0x80) {
            upperName_ = name.toUpper();
            return upperName_;
        }
        upperName_[i] = QChar(c >= u'a' && c <= u'z' ? char16_t(c - 32) : c);
    }
    return upperName_;
}

void BibReader::assign(const QList<int>& fields, const QString& fieldValue)
{
    for (int n : fields)
        table_.setText(n, cutPaired(fieldValue, table_.fields()[n]));
}
