// The BibTeX reader: one pass over the bytes of a prepared text, appending one record per entry to a table.
#pragma once

#include "bibtex/BibReaderText.h"
#include "bibtex/Strings.h"
#include "platform/Progress.h"
#include "store/DuplicateKeys.h"
#include "store/Table.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QStringList>
#include <optional>

// An item whose closing brace, parenthesis or quote was missing; it ended where the next item began.
struct BrokenEntry {
    QString key;  // the entry's key, or "@string", "@preamble", "@comment"
    int line = 0; // of the item's "@"
};

struct UnreadDate {
    QString field; // the BibTeX field name as written
    QString key;
};

struct BibReadResult {
    int entries = 0;
    QList<RenamedKey> renamedKeys; // keys that already existed
    QList<BrokenEntry> brokenEntries;
    QList<UnreadDate> unreadDates;    // date values that are no date; the field stays empty
    QMap<QString, int> ignoredFields; // lower-cased field name -> how often it was met
    std::optional<QString> preamble;  // set when the text had a @preamble item; several joined by " # " in order
    std::optional<QList<Abbreviation>> abbreviations; // set when the text had @string items, in file order
    QList<int> strayByteLines; // lines of a UTF-8 file that held a byte that is not UTF-8, read as U+FFFD
    QString refusal;        // why the reader stopped: a value over its limit; the text must then not be taken in at all
    int refusalLine = 0;    // the line of the item the refusal is about
    bool cancelled = false; // the progress's cancel check stopped the reader; the text must not be taken in either
};

// The longest value the reader takes: one beyond it comes from a broken or hostile file, not from a reference.
constexpr qsizetype MaxBibValueBytes = qsizetype(1) << 30;

class BibReader {
public:
    // bibFieldNames: per field number the BibTeX name (entry 0, the key, has none).
    BibReader(Table& table, const QStringList& bibFieldNames, const Progress& progress,
              qsizetype maxValueBytes = MaxBibValueBytes);
    ~BibReader();

    BibReadResult read(const BibText& text);

private:
    void readItems(const BibText& text);
    void readChar();
    bool endOfInput() const;
    bool skippable();
    void skipLine();
    void clearToken();
    QString decoded(const QByteArray& bytes) const;
    // Throws, ending the read, when the value collected is longer than the reader takes.
    void checkValueSize() const;
    QString tokenText() const;
    bool countDelimiter();
    bool closesItem() const;
    void Take(int maxBraces, int maxQuotes);
    void takePlainRun();
    void takeWordRun();
    template <typename Belongs>
    void takeRun(Belongs belongs);
    bool itemStartsLine(qsizetype at) const;
    bool itemStartsAt(qsizetype at, bool acrossLines) const;
    void skipTextBetweenItems();
    void endBrokenItem();
    int lineAt(qsizetype at);
    void reportProgress();
    void passItemsBefore(const BibText& text);

    bool readItemWord();
    void readPreamble();
    void takeToItemEnd();
    bool readString();
    void skipComment();
    bool readEntryHeader();
    void startEntry(const QString& key);
    void readFieldLine();
    void readBareValue();
    void readDelimitedValue();
    void readConcatenation();
    const QList<int>* knownField(const QByteArray& name);
    void assign(const QList<int>& fields, const QString& fieldValue);
    void endEntry();

    Table& table_;
    Progress progress_;
    qsizetype maxValueBytes_;
    QHash<QByteArray, QList<int>> fieldsByName_; // upper-cased BibTeX name in UTF-8 -> field numbers
    BibReadResult result_;

    const char* data_ = nullptr;
    qsizetype size_ = 0;
    bool utf8_ = true;
    qsizetype pos_ = 0;
    int ch_ = 0; // the current byte; End past the last one
    int braces_ = 0;
    int quotes_ = 0;
    bool parenthesised_ = false; // the item opened with "(" and closes with ")"
    QByteArray token_;
    QByteArray fieldName_;
    QByteArray upperName_;
    bool lineBroken_ = false; // a line end was passed inside the value being collected
    bool inEntry_ = false;
    QString entryType_;
    QString itemName_;        // the current item's key, or its "@" word, for the summary
    qsizetype itemStart_ = 0; // position of the current item's "@"
    qsizetype linesCountedTo_ = 0;
    int linesCounted_ = 0;
    QHash<QByteArray, int> ignoredFields_; // field name as written -> how often; named once at the end
    int itemCount_ = 0;
    DuplicateKeys duplicateKeys_;
    int lastPercent_ = -1;
};
