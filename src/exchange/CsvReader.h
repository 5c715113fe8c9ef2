// CsvReader: a delimited text read into memory once and handed out line by line and field by field.
#pragma once

#include <QChar>
#include <QString>
#include <stdexcept>
#include <vector>

class QIODevice;

// A line of more fields than this comes from a broken or hostile file; next refuses it before it takes the memory.
constexpr int MaxCsvFieldsPerLine = 10'000'000;

// Nor is a value longer than this (in UTF-16 units: 1 GB of text).
constexpr qsizetype MaxCsvValueLength = qsizetype(1) << 29;

// Raised by next after the reader has reported its end, for a line of more than MaxCsvFieldsPerLine fields, for
// a value longer than the reader takes and for a quote that is never closed.
class CsvError : public std::runtime_error {
public:
    explicit CsvError(const std::string& what, int line = 0)
        : std::runtime_error(what)
        , line_(line)
    {}
    // The line the fault is on when it is not the line being read (a quote opened on a later line of it); else 0.
    int line() const { return line_; }

private:
    int line_;
};

// One field's place in the text; a quoted field includes its quotes.
struct CsvFieldSpan {
    qsizetype start = 0;
    qsizetype length = 0;
};

class CsvReader {
public:
    // Reads the rest of the stream by the program's reading rule (a UTF-8 file keeps its characters, any other
    // is Windows-1252). A separator of 0 means the locale's list separator.
    CsvReader(QIODevice& stream, QChar separator);
    // The same over text already decoded; a value longer than maxValueLength makes next raise CsvError.
    CsvReader(QString text, QChar separator, qsizetype maxValueLength = MaxCsvValueLength);

    void reset();
    // Parses the next line. After the last line one more call reports the end (atEnd); one more raises CsvError.
    // A line of too many fields, with a value too long or with a quote that never closes raises CsvError too.
    void next();
    void first();
    // The field's text, a quoted field without its quotes and with doubled quotes made single; empty past the end.
    QString field(int index) const;
    int fieldCount() const { return fieldCount_; }
    bool atEnd() const { return eof_; }
    QChar separator() const { return separator_; }
    // The line of the text (1-based) where the current line starts; a quoted line break counts as a line too.
    int lineNumber() const;
    // Where the next line starts and the text's length, for showing progress.
    qsizetype position() const { return position_; }
    qsizetype size() const { return text_.size(); }

    // The locale's list separator: ";" where the decimal separator is a comma, else ",".
    static QChar localeListSeparator();

private:
    qsizetype skipQuoted(qsizetype at) const;
    int lineAt(qsizetype position) const;
    void storeField(qsizetype start, qsizetype end);

    QString text_; // the whole text, then CR and NUL
    QChar separator_;
    qsizetype maxValueLength_;
    qsizetype position_ = 0;
    qsizetype lineStart_ = 0;
    std::vector<CsvFieldSpan> fields_;
    int fieldCount_ = 0;
    bool endReached_ = false;
    bool eof_ = false;
};
