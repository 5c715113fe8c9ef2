// CsvReader: one read of the whole text, then lines parsed into field positions; a field's text is built on request.
#include "exchange/CsvReader.h"

#include "platform/CodePage.h"
#include "store/Schema.h"

#include <QIODevice>
#include <QLocale>
#include <algorithm>
#include <utility>

namespace {
constexpr char16_t Quote = u'"';
constexpr char16_t CR = u'\r';
constexpr char16_t LF = u'\n';
} // namespace

CsvReader::CsvReader(QIODevice& stream, QChar separator)
    : CsvReader(DecodeText(stream.readAll()), separator)
{}

CsvReader::CsvReader(QString text, QChar separator, qsizetype maxValueLength)
    : text_(std::move(text))
    , separator_(separator.isNull() ? localeListSeparator() : separator)
    , maxValueLength_(maxValueLength)
    , fields_(StandardFieldCount)
{
    // The text always ends with CR and NUL, so the last line ends like every other, line break or not.
    text_ += QChar(CR);
    text_ += QChar(u'\0');
    reset();
}

QChar CsvReader::localeListSeparator()
{
    return QLocale().decimalPoint() == QStringLiteral(",") ? QChar(u';') : QChar(u',');
}

void CsvReader::reset()
{
    position_ = 0;
    lineStart_ = 0;
    endReached_ = false;
    eof_ = false;
    fieldCount_ = 0;
}

void CsvReader::first()
{
    reset();
    next();
}

// From the opening quote to the character after the closing one; doubled quotes are passed, and separators and
// line breaks belong to the section. A section that is never closed would take the rest of the text as one value.
qsizetype CsvReader::skipQuoted(qsizetype at) const
{
    const QChar* text = text_.constData();
    const qsizetype last = text_.size() - 2;
    for (qsizetype i = at + 1; i < last; ++i) {
        if (text[i] != Quote)
            continue;
        if (text[i + 1] != Quote)
            return i + 1;
        ++i;
    }
    throw CsvError("a quote opened on this line is never closed", lineAt(at));
}

void CsvReader::storeField(qsizetype start, qsizetype end)
{
    if (end - start > maxValueLength_)
        throw CsvError(QStringLiteral("a value longer than %1 characters").arg(maxValueLength_).toStdString());
    if (fieldCount_ == MaxCsvFieldsPerLine)
        throw CsvError(QStringLiteral("more than %1 fields on one line").arg(MaxCsvFieldsPerLine).toStdString());
    if (size_t(fieldCount_) == fields_.size())
        fields_.resize(std::min(fields_.size() * 2, size_t(MaxCsvFieldsPerLine)));
    fields_[size_t(fieldCount_++)] = CsvFieldSpan{start, end - start};
}

void CsvReader::next()
{
    fieldCount_ = 0;
    if (endReached_) {
        if (eof_)
            throw CsvError("Try to read past eof");
        eof_ = true;
        return;
    }
    const QChar* text = text_.constData();
    const char16_t separator = separator_.unicode();
    lineStart_ = position_;
    qsizetype fieldStart = position_;
    qsizetype at = text[position_] == Quote ? skipQuoted(position_) : position_;
    for (;;) {
        const char16_t c = text[at].unicode();
        if (c == CR || c == LF)
            break;
        if (c == separator) {
            storeField(fieldStart, at);
            fieldStart = at + 1;
            at = text[fieldStart] == Quote ? skipQuoted(fieldStart) : fieldStart;
        } else {
            ++at;
        }
    }
    if (at != position_)
        storeField(fieldStart, at);
    const qsizetype next = at + (text[at] == CR && text[at + 1] == LF ? 2 : 1);
    if (next == text_.size() - 1)
        endReached_ = true;
    else
        position_ = next;
}

QString CsvReader::field(int index) const
{
    if (index < 0 || index >= fieldCount_)
        return {};
    const CsvFieldSpan field = fields_[size_t(index)];
    if (field.length == 0)
        return {};
    if (text_[field.start] != Quote)
        return text_.mid(field.start, field.length);
    // Text after the closing quote keeps its last character.
    const bool closed = text_[field.start + field.length - 1] == Quote;
    QString inner = text_.mid(field.start + 1, field.length - (closed ? 2 : 1));
    if (inner.contains(Quote))
        inner.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return inner;
}

int CsvReader::lineNumber() const
{
    return lineAt(lineStart_);
}

int CsvReader::lineAt(qsizetype position) const
{
    int line = 1;
    const QChar* text = text_.constData();
    for (qsizetype i = 0; i < position; ++i) {
        if (text[i] == LF || (text[i] == CR && text[i + 1] != LF))
            ++line;
    }
    return line;
}
