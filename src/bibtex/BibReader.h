// The BibTeX reader: one pass over the characters of a prepared text, appending one record per entry to a table.
#pragma once

#include "bibtex/BibProgress.h"
#include "bibtex/Strings.h"
#include "store/Table.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QStringList>
#include <optional>

struct BibReadResult {
    int entries = 0;
    int renamedKeys = 0;                 // keys that already existed and became "DUPLIKAT" + number
    QMap<QString, int> ignoredFields;    // lower-cased field name -> how often it was met
    std::optional<QString> preamble;     // set when the text had a @preamble item
    std::optional<QList<Abbreviation>> abbreviations; // set when the text had @string items
};

class BibReader {
public:
    // bibFieldNames: per field number the BibTeX name (entry 0, the key, has none).
    BibReader(Table& table, const QStringList& bibFieldNames, const BibProgress& progress);
    ~BibReader();

    // text: CR LF line ends, tabs and accents already replaced.
    BibReadResult read(const QString& text);

private:
    void readChar();
    bool fileAtEnd() const { return pos_ >= text_->size(); }
    bool endOfInput() const;
    void skipLine();
    void clearToken();
    void countDelimiter();
    void Take(int maxBraces, int maxQuotes);
    void takePlainRun();
    void reportProgress();

    bool readItemWord();
    void readPreamble();
    bool readString();
    void skipComment();
    bool readEntryHeader();
    void startEntry(const QString& key);
    void readFieldLine();
    void readBareValue();
    void readDelimitedValue();
    QString readConcatenation();
    void assign(const QList<int>& fields, const QString& fieldValue);
    const QString& upperCased(const QString& name);
    void endEntry();

    Table& table_;
    BibProgress progress_;
    QHash<QString, QList<int>> fieldsByName_; // upper-cased BibTeX name -> field numbers
    BibReadResult result_;

    const QString* text_ = nullptr;
    qsizetype pos_ = 0;
    QChar ch_;
    int braces_ = 0;
    int quotes_ = 0;
    QString token_;
    QString upperName_;
    bool endReached_ = false;
    bool lineBroken_ = false; // a line end was passed inside the value being collected
    bool inEntry_ = false;
    int itemCount_ = 0;
    int progressMaximum_ = 0;
    int lastPercent_ = -1;
};
