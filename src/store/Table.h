// The in-memory table of records: field definitions, cursor, edit states, indexes (order), filter, bookmarks and
// events.
#pragma once

#include "store/Schema.h"
#include "store/TextArena.h"

#include <QDate>
#include <QList>
#include <QMultiHash>
#include <QObject>
#include <QString>
#include <QStringView>
#include <functional>
#include <vector>

struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    int size = 0; // characters, as the file records it; never limits a value

    bool operator==(const FieldDef&) const = default;
};

// An order of the records: ascending by the listed fields, ties kept in the order the records were added.
struct IndexDef {
    QString name;
    QList<int> fields;
    bool caseInsensitive = false;
    bool descending = false;
    // The text a field's value is ordered by, when it is not the value itself (a list ordered as it shows).
    std::function<QString(int field, const QString& value)> keyOf;
};

// A date as the table reads one: ReadLocaleDate's forms (ISO, the locale's short and long forms); else invalid.
QDate ReadDateText(const QString& text);

// A stable handle of one record; 0 means none.
using Bookmark = quint32;

class Table : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    using FilterFunction = std::function<bool(const Table&, Bookmark)>;

    explicit Table(QObject* parent = nullptr);

    // Structure. Replacing the fields drops every record and index and opens the table.
    void setFields(const QList<FieldDef>& fields);
    const QList<FieldDef>& fields() const { return fields_; }
    int fieldCount() const { return int(fields_.size()); }
    int fieldIndex(const QString& name) const; // ignoring case; -1 when missing
    bool isActive() const { return state_ != State::Inactive; }
    // A filled field of a record.
    struct Cell {
        int field;
        QString value;
    };
    // Loading a file: records are added to a fresh table without events, and that table's content then
    // replaces another's at once (fields and records; indexes are dropped).
    void loadRecord(QList<QString>&& values);
    // The same from the record's filled fields, in ascending field order, each field at most once.
    void loadRecord(std::vector<Cell>&& cells);
    void adoptContents(Table& source);
    // Every record in the current order, the filter left aside.
    std::vector<Bookmark> allInOrder() const;

    // Indexes. The active index is the browsing order; without one, records follow their order of addition.
    void clearIndexes();
    void addIndex(const IndexDef& index);
    void setActiveIndex(const QString& name);
    QString activeIndex() const;
    const QList<IndexDef>& indexes() const { return indexes_; }

    // Filter: while filtered, only the records the function accepts are visible.
    void setFilterFunction(FilterFunction filter);
    void setFiltered(bool on);
    bool isFiltered() const { return filtered_; }
    void refilter(); // evaluates the filter again for every record

    // Cursor over the visible records in the current order.
    int recordCount() const;
    bool isEmpty() const { return recordCount() == 0; }
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    void first();
    void last();
    void next();
    void prior();
    int recNo() const; // 1-based position of the current record; 0 when there is none
    void setRecNo(int recNo);
    Bookmark bookmark() const { return current_; }
    bool gotoBookmark(Bookmark bookmark);
    bool bookmarkValid(Bookmark bookmark) const;
    int recNoOf(Bookmark bookmark) const;    // 0 when the record is not visible
    Bookmark bookmarkAt(int position) const; // position 0-based among the visible records
    bool locate(int field, const QString& value, Qt::CaseSensitivity cs = Qt::CaseSensitive);

    // Values of the current record (of the edit buffer while editing), copies of their own. Dates are held as
    // yyyy-MM-dd.
    QString text(int field) const;
    QString text(const QString& fieldName) const { return text(fieldIndex(fieldName)); }
    QDate date(int field) const;
    void setText(int field, const QString& value); // puts the table into edit state when browsing
    void setText(const QString& fieldName, const QString& value) { setText(fieldIndex(fieldName), value); }
    void setDate(int field, const QDate& value);
    QString valueAt(Bookmark bookmark, int field) const;
    // The stored value itself, for passes that only read: valid until the table next changes.
    QStringView viewAt(Bookmark bookmark, int field) const;
    // Calls visit(field, value) for every filled field of a record, in field order. The view is valid during the
    // call only: a visitor that keeps a value keeps value.toString().
    template <typename Visit>
    void visitFilled(Bookmark bookmark, Visit visit) const
    {
        if (bookmarkValid(bookmark)) {
            const Row& row = rows_[bookmark - 1];
            for (quint32 i = 0; i < row.count; ++i)
                visit(row.values[i].field, row.values[i].view());
        }
    }
    int filledCount(Bookmark bookmark) const { return bookmarkValid(bookmark) ? int(rows_[bookmark - 1].count) : 0; }

    // Edit states.
    State state() const { return state_; }
    bool isEditing() const { return state_ == State::Edit || state_ == State::Insert; }
    void edit();
    void append();
    bool post(); // false when the before-post rule refused
    void cancel();
    bool remove(); // deletes the current record; false when the before-delete rule refused
    // Deletes in one pass every visible record that doomed accepts and the before-delete rule (asked with that
    // record current) lets go; returns how many went and ends on the first record. Linear where remove() per
    // record would be quadratic.
    int removeWhere(const std::function<bool(const Table&, Bookmark)>& doomed);
    void checkBrowseMode(); // posts a pending edit
    void emptyTable();

    // Events. before-post may change the edit buffer; before-delete returns false to keep the record.
    std::function<void(Table&)> beforePost;
    std::function<bool(Table&)> beforeDelete;
    std::function<void(Table&)> onNewRecord;

    // Bound controls are not told of changes between these two calls.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return disabled_ > 0; }

signals:
    void currentChanged(); // the cursor moved or the current record's values changed
    void stateChanged();
    void fieldChanged(int field); // a value of the edit buffer changed
    void layoutChanged();         // order, filter, structure or many records changed

private:
    // A filled field as the table keeps it, its text in the table's arena.
    struct StoredValue {
        int field;
        int size;
        const char16_t* text;

        QStringView view() const { return QStringView(text, size); }
    };
    // Only the filled fields of a record are kept: most references fill a dozen of the fields. A record's fields
    // and their texts are one piece of the arena.
    struct Row {
        const StoredValue* values = nullptr;
        quint32 count = 0;
        quint32 bytes = 0; // of the arena
        bool alive = false;

        QStringView value(int field) const;
        QList<QString> unpack(int fieldCount) const;
    };
    struct FilledValue {
        int field;
        QStringView text;
    };

    Row storeRow(const std::vector<FilledValue>& values);
    Row storeBuffer();
    void dropRow(quint32 row);
    void compactIfWasteful();
    void clearRows();

    // What a field keeps of a value: a date as yyyy-MM-dd, a text whole.
    QString stored(int field, const QString& value) const;
    // Puts the value as it is kept into the edit buffer, editing the current record first when browsing.
    void putInBuffer(int field, QString value);
    QString dateText(const QString& value) const;
    bool less(quint32 a, quint32 b) const;
    const IndexDef* active() const;
    void ensureOrder() const;
    void sortAll() const;
    void ensureView() const;
    void invalidateView() const;
    void unlinkFromOrder(quint32 row);
    void linkIntoOrder(quint32 row);
    bool accepted(quint32 row) const;
    void moveTo(int position);
    void announce(void (Table::*signal)());
    void hashInsert(quint32 row);
    void hashRemove(quint32 row);

    QList<FieldDef> fields_;
    std::vector<Row> rows_;           // bookmark = row index + 1
    TextArena arena_;                 // the values of rows_
    qsizetype wasted_ = 0;            // bytes of the arena that rows no longer use
    std::vector<FilledValue> filled_; // a record on its way into the arena; keeps its room
    QList<IndexDef> indexes_;
    int activeIndex_ = -1;
    FilterFunction filter_;
    bool filtered_ = false;
    std::vector<char> rejected_; // per row, valid while filtered

    // The order is kept lazily: added rows wait in pending_ until a position is asked for.
    mutable std::vector<quint32> order_;
    mutable std::vector<quint32> pending_;
    mutable std::vector<char> waiting_; // per row: has a valid entry in pending_
    mutable bool orderDirty_ = false;
    mutable std::vector<quint32> view_; // visible rows in order
    mutable std::vector<int> viewPos_;  // row -> position in view_, -1 when hidden
    mutable bool viewValid_ = false;

    QMultiHash<QStringView, quint32> keyHash_; // values of field 0, for locate
    int aliveCount_ = 0;

    State state_ = State::Inactive;
    quint32 current_ = 0; // bookmark of the current record
    QList<QString> buffer_;
    bool eof_ = true;
    bool bof_ = true;
    int disabled_ = 0;
};
