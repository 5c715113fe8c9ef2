// The in-memory table of records.
#include "store/Table.h"

#include "platform/LocaleDate.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <utility>

// yyyy-MM-dd without the general formatter, which is slow enough to show on every post of a long import.
static QString IsoDateText(const QDate& date)
{
    // Only years 1 to 9999 fit the fixed ten characters. Other valid years take the general
    // formatter, and an invalid date gives an empty string, which the table keeps as an unfilled
    // field.
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        return date.isValid() ? date.toString(Qt::ISODate) : QString();
    QString text(10, u'-');
    // Writes value's last digits right to left into `digits` places starting at `at`, padding with
    // zeros: month 3 at 5 puts '3' at 6, then '0' at 5.
    const auto put = [&text](int at, int value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            text[at + i] = QChar(u'0' + value % 10);
    };
    put(0, date.year(), 4);
    put(5, date.month(), 2);
    put(8, date.day(), 2);
    return text;
}

// Scans only the filled fields, so a field never filled and one emptied read the same: an empty
// view. The view points into the arena and lasts only until the row is dropped or compacted.
QStringView Table::Row::value(int field) const
{
    for (quint32 i = 0; i < count; ++i)
        if (values[i].field == field)
            return values[i].view();
    return {};
}

QList<QString> Table::Row::unpack(int fieldCount) const
{
    // fieldCount must exceed every stored field number; unfilled fields stay empty strings.
    QList<QString> unpacked(fieldCount);
    for (quint32 i = 0; i < count; ++i)
        unpacked[values[i].field] = values[i].view().toString();
    return unpacked;
}

Table::Row Table::storeRow(const std::vector<FilledValue>& values)
{
    // One allocation holds the StoredValue array followed by all the texts back to back. Where
    // StoredValue takes 16 bytes, the values "ab" and "xyz" need 2×16 + 5×2 = 42 bytes. The views
    // in values must stay readable until the copy ends.
    qsizetype bytes = qsizetype(values.size() * sizeof(StoredValue));
    for (const FilledValue& value : values)
        bytes += value.text.size() * qsizetype(sizeof(char16_t));
    char* piece = static_cast<char*>(arena_.allocate(bytes));
    auto* stored = reinterpret_cast<StoredValue*>(piece);
    auto* text = reinterpret_cast<char16_t*>(piece + values.size() * sizeof(StoredValue));
    for (size_t i = 0; i < values.size(); ++i) {
        const QStringView value = values[i].text;
        std::memcpy(text, value.utf16(), size_t(value.size()) * sizeof(char16_t));
        // Placement-new, because the arena hands out raw bytes; each entry points at the text just
        // copied for it.
        new (stored + i) StoredValue{values[i].field, int(value.size()), text};
        text += value.size();
    }
    // bytes is kept so that dropRow can count it as waste.
    return Row{stored, quint32(values.size()), quint32(bytes), true};
}

Table::Row Table::storeBuffer()
{
    // Only non-empty buffer values are stored; filled_ views into buffer_ only until storeRow has
    // copied them.
    filled_.clear();
    for (int field = 0; field < buffer_.size(); ++field)
        if (!buffer_[field].isEmpty())
            filled_.push_back(FilledValue{field, buffer_[field]});
    return storeRow(filled_);
}

void Table::dropRow(quint32 row)
{
    // The row's bytes stay in the arena. The empty Row keeps the slot, so later bookmarks keep
    // their numbers and this one stops being valid.
    wasted_ += rows_[row].bytes;
    rows_[row] = Row{};
}

// Changed and deleted records leave their old values in the arena; once these outweigh the ones in use, the
// records move into a new arena, so that editing never lets the memory grow without end.
void Table::compactIfWasteful()
{
    constexpr qsizetype Tolerated = qsizetype(16) << 20;
    // Both limits must be passed. With 40 MiB in use, 18 MiB of waste is kept because it is under
    // half of 40, while 21 MiB triggers the move.
    if (wasted_ < Tolerated || wasted_ < arena_.used() / 2)
        return;
    // The old arena lives in old until the loop ends, since the filled_ views read their texts
    // from it while each row is copied.
    const TextArena old = std::exchange(arena_, TextArena());
    wasted_ = 0;
    // keyHash_ holds views into the old arena, so it is rebuilt from the copied rows. The order
    // needs no change, as the values stay the same.
    keyHash_.clear();
    for (quint32 row = 0; row < rows_.size(); ++row) {
        if (!rows_[row].alive)
            continue;
        filled_.clear();
        for (quint32 i = 0; i < rows_[row].count; ++i)
            filled_.push_back(FilledValue{rows_[row].values[i].field, rows_[row].values[i].view()});
        rows_[row] = storeRow(filled_);
        hashInsert(row);
    }
}

// Dropping the arena frees every stored text, so the hash of views into it is cleared with it.
void Table::clearRows()
{
    rows_.clear();
    keyHash_.clear();
    arena_ = TextArena();
    wasted_ = 0;
}

Table::Table(QObject* parent)
    : QObject(parent)
{}

void Table::setFields(const QList<FieldDef>& fields)
{
    // Leaves the table in Browse state, active even with no fields; the filter function, the
    // filtered flag and the event hooks are kept.
    fields_ = fields;
    clearRows();
    indexes_.clear();
    activeIndex_ = -1;
    rejected_.clear();
    order_.clear();
    pending_.clear();
    waiting_.clear();
    orderDirty_ = false;
    aliveCount_ = 0;
    buffer_.clear();
    current_ = 0;
    state_ = State::Browse;
    eof_ = bof_ = true;
    invalidateView();
    announce(&Table::layoutChanged);
    announce(&Table::stateChanged);
}

void Table::loadRecord(QList<QString>&& values)
{
    // Resizing pads missing trailing fields with empty strings and drops values beyond the last
    // field.
    values.resize(fields_.size());
    std::vector<Cell> cells;
    for (int field = 0; field < fields_.size(); ++field)
        if (!values[field].isEmpty())
            cells.push_back(Cell{field, std::move(values[field])});
    loadRecord(std::move(cells));
}

void Table::loadRecord(std::vector<Cell>&& cells)
{
    // Dates are normalised to yyyy-MM-dd here; a date text that cannot be read turns empty and is
    // then left out as unfilled.
    for (Cell& cell : cells)
        if (fields_[cell.field].type == FieldType::Date)
            cell.value = dateText(cell.value);
    filled_.clear();
    for (const Cell& cell : cells)
        if (!cell.value.isEmpty())
            filled_.push_back(FilledValue{cell.field, cell.value});
    // No events are sent and nothing is linked into the lazy order. The order is marked dirty and
    // built whole when first asked for, and rejected_ is not grown, which accepted() treats as
    // visible.
    rows_.push_back(storeRow(filled_));
    hashInsert(quint32(rows_.size() - 1));
    ++aliveCount_;
    orderDirty_ = true;
}

void Table::adoptContents(Table& source)
{
    // Disabling first keeps setFields from announcing. enableControls then emits the layout, state
    // and current signals once, unless an outer disable is still open.
    disableControls();
    setFields(source.fields_);
    // The filter results cleared by setFields are not rebuilt here, so every moved record counts
    // as visible until refilter() runs.
    rows_ = std::move(source.rows_);
    arena_ = std::move(source.arena_);
    wasted_ = std::exchange(source.wasted_, 0);
    keyHash_ = std::move(source.keyHash_);
    aliveCount_ = source.aliveCount_;
    orderDirty_ = true;
    // The source is reset to an empty, active table with no fields, so nothing in it refers to the
    // moved rows.
    source.setFields({});
    enableControls();
    first();
}

std::vector<Bookmark> Table::allInOrder() const
{
    ensureOrder();
    std::vector<Bookmark> result;
    result.reserve(order_.size());
    // Bookmarks are row index + 1, so 0 never names a record.
    for (quint32 row : order_)
        result.push_back(row + 1);
    return result;
}

int Table::fieldIndex(const QString& name) const
{
    // The first match wins. A result of -1 makes text() return empty and setText() do nothing.
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// ---- indexes and order

void Table::clearIndexes()
{
    indexes_.clear();
    setActiveIndex({});
}

void Table::addIndex(const IndexDef& index)
{
    indexes_ << index;
}

void Table::setActiveIndex(const QString& name)
{
    // Posts a pending edit first. With duplicate names the last one wins; an unknown or empty name
    // leaves no index, so records follow their order of addition.
    checkBrowseMode();
    activeIndex_ = -1;
    for (int i = 0; i < indexes_.size(); ++i)
        if (indexes_[i].name.compare(name, Qt::CaseInsensitive) == 0)
            activeIndex_ = i;
    orderDirty_ = true;
    invalidateView();
    announce(&Table::layoutChanged);
}

QString Table::activeIndex() const
{
    return active() ? active()->name : QString();
}

const IndexDef* Table::active() const
{
    return activeIndex_ >= 0 ? &indexes_[activeIndex_] : nullptr;
}

bool Table::less(quint32 a, quint32 b) const
{
    if (const IndexDef* index = active()) {
        // This comparison serves single lookups and merges. keyOf is called on both sides at every
        // comparison, which is why sortAll makes keys once instead.
        const Qt::CaseSensitivity cs = index->caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
        for (int field : index->fields) {
            const QStringView first = rows_[a].value(field);
            const QStringView second = rows_[b].value(field);
            const int c =
                index->keyOf ? index->keyOf(field, first.toString()).compare(index->keyOf(field, second.toString()), cs)
                             : first.compare(second, cs);
            if (c != 0)
                return index->descending ? c > 0 : c < 0;
        }
    }
    // Ties, and every pair when no index is active, fall back to the row index. This keeps the
    // order strict, and equal keys keep their order of addition even when descending.
    return a < b;
}

void Table::ensureOrder() const
{
    const auto byIndex = [this](quint32 a, quint32 b) { return less(a, b); };
    // A dirty order is rebuilt from every alive row, and pending_ and waiting_ start empty again.
    if (orderDirty_) {
        order_.clear();
        for (quint32 row = 0; row < rows_.size(); ++row)
            if (rows_[row].alive)
                order_.push_back(row);
        sortAll();
        pending_.clear();
        waiting_.clear();
        orderDirty_ = false;
        return;
    }
    // A record changed again while waiting has one valid entry at most: the first one still flagged.
    std::erase_if(pending_, [this](quint32 row) {
        // An entry is kept only while its row is still flagged. Clearing the flag on the first
        // kept entry drops any later duplicate, and rows unlinked while waiting were already
        // unflagged.
        const bool keep = waiting_[row];
        waiting_[row] = 0;
        return !keep;
    });
    if (pending_.empty())
        return;
    // Many pending rows cost more to merge than to sort anew: with 100 rows in order, 26 pending
    // trigger a full rebuild while 25 are sorted and merged. The second call takes the dirty path
    // and returns, so recursion stops there.
    if (pending_.size() > order_.size() / 4) {
        orderDirty_ = true;
        ensureOrder();
        return;
    }
    std::sort(pending_.begin(), pending_.end(), byIndex);
    const auto middle = order_.size();
    order_.insert(order_.end(), pending_.begin(), pending_.end());
    // pending_ is sorted by the same comparison as order_, so one in-place merge gives the
    // combined order.
    std::inplace_merge(order_.begin(), order_.begin() + middle, order_.end(), byIndex);
    pending_.clear();
}

// A full sort compares keys made once per record; case-folded keys order as a case-insensitive comparison does.
void Table::sortAll() const
{
    const IndexDef* index = active();
    if (!index) {
        std::sort(order_.begin(), order_.end());
        return;
    }
    const size_t width = size_t(index->fields.size());
    // Keys that are the stored values themselves are compared in place; only the others are made.
    const bool made = index->keyOf || index->caseInsensitive;
    // Keys are laid out as row × width + field position, sized for every row although only alive
    // rows fill theirs. madeKeys owns the texts that the views in keys then point at.
    std::vector<QString> madeKeys(made ? rows_.size() * width : 0);
    std::vector<QStringView> keys(rows_.size() * width);
    for (quint32 row : order_)
        for (size_t k = 0; k < width; ++k) {
            const int field = index->fields[qsizetype(k)];
            const size_t at = row * width + k;
            keys[at] = rows_[row].value(field);
            if (!made)
                continue;
            QString value = index->keyOf ? index->keyOf(field, keys[at].toString()) : keys[at].toString();
            // keyOf is applied before folding, and folded keys are then compared case-sensitively
            // in before.
            madeKeys[at] = index->caseInsensitive ? std::move(value).toCaseFolded() : std::move(value);
            keys[at] = madeKeys[at];
        }
    const auto before = [&](quint32 a, quint32 b) {
        for (size_t k = 0; k < width; ++k) {
            const int c = keys[a * width + k].compare(keys[b * width + k]);
            if (c != 0)
                return index->descending ? c > 0 : c < 0;
        }
        return a < b;
    };
    // A database is saved in its order, so a load by the same index finds its records sorted already.
    if (!std::is_sorted(order_.begin(), order_.end(), before))
        std::sort(order_.begin(), order_.end(), before);
}

void Table::ensureView() const
{
    if (viewValid_)
        return;
    ensureOrder();
    view_.clear();
    // Hidden and dead rows keep -1, so recNoOf gives 0 for them.
    viewPos_.assign(rows_.size(), -1);
    for (quint32 row : order_) {
        if (!accepted(row))
            continue;
        viewPos_[row] = int(view_.size());
        view_.push_back(row);
    }
    viewValid_ = true;
}

void Table::invalidateView() const
{
    viewValid_ = false;
}

void Table::unlinkFromOrder(quint32 row)
{
    invalidateView();
    // A dirty order is rebuilt whole anyway, so there is nothing to remove it from.
    if (orderDirty_)
        return;
    if (row < waiting_.size() && waiting_[row]) {
        waiting_[row] = 0; // its entry in pending_ is skipped when the order is brought up to date
        return;
    }
    // The binary search compares the row's current values, so callers unlink before the values
    // change. If the row is not where its values place it, the order is rebuilt whole.
    const auto at =
        std::lower_bound(order_.begin(), order_.end(), row, [this](quint32 a, quint32 b) { return less(a, b); });
    if (at != order_.end() && *at == row)
        order_.erase(at);
    else
        orderDirty_ = true;
}

void Table::linkIntoOrder(quint32 row)
{
    invalidateView();
    if (orderDirty_)
        return;
    // waiting_ grows to the row count only when needed; a row already waiting is not queued twice.
    if (waiting_.size() <= row)
        waiting_.resize(rows_.size(), 0);
    if (!waiting_[row]) {
        waiting_[row] = 1;
        pending_.push_back(row);
    }
}

// ---- filter

void Table::setFilterFunction(FilterFunction filter)
{
    filter_ = std::move(filter);
    // A new function takes effect at once only while filtering; otherwise it applies at the next
    // setFiltered(true).
    if (filtered_)
        refilter();
}

void Table::setFiltered(bool on)
{
    checkBrowseMode();
    filtered_ = on;
    refilter();
}

void Table::refilter()
{
    // Dead rows are never marked rejected; the filter receives the bookmark, row + 1.
    rejected_.assign(rows_.size(), 0);
    if (filtered_ && filter_)
        for (quint32 row = 0; row < rows_.size(); ++row)
            rejected_[row] = rows_[row].alive && !filter_(*this, row + 1);
    invalidateView();
    const Bookmark keep = current_;
    // The current record stays current while it is still visible; otherwise the cursor goes to the
    // first visible one.
    if (!bookmarkValid(keep) || recNoOf(keep) == 0)
        first();
    announce(&Table::layoutChanged);
}

bool Table::accepted(quint32 row) const
{
    // Rows beyond rejected_, such as those added by loadRecord since the last refilter, count as
    // visible.
    return !filtered_ || row >= rejected_.size() || !rejected_[row];
}

// ---- cursor

int Table::recordCount() const
{
    // Without a filter the count comes from aliveCount_, so the view is not built.
    if (!filtered_)
        return aliveCount_;
    ensureView();
    return int(view_.size());
}

void Table::moveTo(int position)
{
    // Posts a pending edit, then clamps the position: -1 goes to the first record and a position
    // past the end goes to the last. eof and bof are left to the callers, except on an empty view.
    checkBrowseMode();
    ensureView();
    const int count = int(view_.size());
    if (count == 0) {
        current_ = 0;
        eof_ = bof_ = true;
    } else {
        current_ = view_[std::clamp(position, 0, count - 1)] + 1;
    }
    announce(&Table::currentChanged);
}

void Table::first()
{
    moveTo(0);
    // first sets eof only when there is no record.
    eof_ = current_ == 0;
    bof_ = true;
}

void Table::last()
{
    moveTo(recordCount() - 1);
    eof_ = true;
    bof_ = current_ == 0;
}

void Table::next()
{
    const int position = recNo();
    // Position 0 means no current record or an insert, which checkBrowseMode then posts. At the
    // last record the cursor stays and only eof is set.
    if (position == 0 || position >= recordCount()) {
        checkBrowseMode();
        eof_ = true;
        return;
    }
    // recNo is 1-based and moveTo is 0-based, so passing it unchanged moves one on: from the 3rd
    // record, moveTo(3) reaches the 4th.
    moveTo(position);
    bof_ = false;
}

void Table::prior()
{
    const int position = recNo();
    if (position <= 1) {
        checkBrowseMode();
        bof_ = true;
        return;
    }
    // From the 3rd record, moveTo(1) reaches the 2nd.
    moveTo(position - 2);
    eof_ = false;
}

int Table::recNo() const
{
    // An inserted record has no position until it is posted.
    if (state_ == State::Insert)
        return 0;
    return recNoOf(current_);
}

void Table::setRecNo(int recNo)
{
    moveTo(recNo - 1);
    eof_ = bof_ = current_ == 0;
}

bool Table::bookmarkValid(Bookmark bookmark) const
{
    // In this file rows_ only grows between clears, so a bookmark keeps naming its record until
    // that record is deleted or the table is cleared.
    return bookmark > 0 && bookmark <= rows_.size() && rows_[bookmark - 1].alive;
}

int Table::recNoOf(Bookmark bookmark) const
{
    if (!bookmarkValid(bookmark))
        return 0;
    ensureView();
    return viewPos_[bookmark - 1] + 1;
}

Bookmark Table::bookmarkAt(int position) const
{
    ensureView();
    return position >= 0 && position < int(view_.size()) ? view_[position] + 1 : 0;
}

bool Table::gotoBookmark(Bookmark bookmark)
{
    checkBrowseMode();
    if (!bookmarkValid(bookmark) || !accepted(bookmark - 1))
        return false;
    current_ = bookmark;
    eof_ = bof_ = false;
    announce(&Table::currentChanged);
    return true;
}

bool Table::locate(int field, const QString& value, Qt::CaseSensitivity cs)
{
    checkBrowseMode();
    Bookmark found = 0;
    // Only field 0 with case-sensitive matching can use keyHash_. Every other search scans the
    // visible records in order and takes the first match.
    if (field == 0 && cs == Qt::CaseSensitive) {
        // Among several hashed rows, the visible one earliest in the order wins.
        const QList<quint32> rows = keyHash_.values(value);
        int best = INT_MAX;
        for (quint32 row : rows) {
            if (!accepted(row))
                continue;
            // One candidate needs no position, which keeps repeated locates cheap while records are added.
            const int position = rows.size() == 1 ? 0 : recNoOf(row + 1);
            if (position < best) {
                best = position;
                found = row + 1;
            }
        }
    } else {
        ensureView();
        for (quint32 row : view_)
            if (rows_[row].value(field).compare(value, cs) == 0) {
                found = row + 1;
                break;
            }
    }
    return found && gotoBookmark(found);
}

// ---- values

QString Table::text(int field) const
{
    if (field < 0 || field >= fields_.size())
        return {};
    // While editing, values come from the buffer, including ones not yet posted.
    if (isEditing())
        return buffer_[field];
    return bookmarkValid(current_) ? rows_[current_ - 1].value(field).toString() : QString();
}

QDate Table::date(int field) const
{
    // Kept dates are ISO text already, so the ISO form alone reads them back; an unfilled or
    // non-date field gives an invalid date.
    return QDate::fromString(text(field), Qt::ISODate);
}

QString Table::valueAt(Bookmark bookmark, int field) const
{
    return bookmarkValid(bookmark) && field >= 0 && field < fields_.size() ? rows_[bookmark - 1].value(field).toString()
                                                                           : QString();
}

QStringView Table::viewAt(Bookmark bookmark, int field) const
{
    return bookmarkValid(bookmark) ? rows_[bookmark - 1].value(field) : QStringView();
}

QDate ReadDateText(const QString& text)
{
    return ReadLocaleDate(text);
}

QString Table::dateText(const QString& value) const
{
    // Dates come back from the file as they are kept: those skip the locale's forms and the reading of today's date.
    const QDate kept = QDate::fromString(value, Qt::ISODate);
    if (kept.isValid())
        return IsoDateText(kept);
    // Blank text gives an unfilled field. Text that no form can read gives an invalid date, which
    // IsoDateText turns into the same empty string.
    return value.trimmed().isEmpty() ? QString() : IsoDateText(ReadDateText(value));
}

QString Table::stored(int field, const QString& value) const
{
    return fields_[field].type == FieldType::Date ? dateText(value) : value;
}

void Table::setText(int field, const QString& value)
{
    if (field >= 0 && field < fields_.size())
        putInBuffer(field, stored(field, value));
}

// Its text is what a date field keeps already, so it is not read back: every post stamps a date.
void Table::setDate(int field, const QDate& value)
{
    // An invalid date writes an empty string, which leaves the field unfilled once posted.
    if (field >= 0 && field < fields_.size())
        putInBuffer(field, IsoDateText(value));
}

void Table::putInBuffer(int field, QString value)
{
    // When browsing, this moves into Edit on the current record. If there is no valid current
    // record, edit() does nothing and the value is dropped.
    if (!isEditing())
        edit();
    if (!isEditing())
        return;
    buffer_[field] = std::move(value);
    if (!controlsDisabled())
        emit fieldChanged(field);
}

// ---- edit states

void Table::edit()
{
    if (isEditing() || !bookmarkValid(current_))
        return;
    // The buffer holds every field, with unfilled ones as empty strings.
    buffer_ = rows_[current_ - 1].unpack(fieldCount());
    state_ = State::Edit;
    announce(&Table::stateChanged);
}

void Table::append()
{
    checkBrowseMode();
    if (!isActive())
        return;
    // The buffer's room is kept from record to record: appending many records allocates it once.
    if (buffer_.size() == fields_.size())
        std::fill(buffer_.begin(), buffer_.end(), QString());
    else
        buffer_ = QList<QString>(fields_.size());
    state_ = State::Insert;
    // onNewRecord runs with the state already Insert, so its setText calls fill the new buffer
    // before stateChanged is announced.
    if (onNewRecord)
        onNewRecord(*this);
    announce(&Table::stateChanged);
}

bool Table::post()
{
    if (!isEditing())
        return true;
    // beforePost runs before anything is stored and may change the buffer.
    if (beforePost)
        beforePost(*this);
    quint32 row;
    if (state_ == State::Insert) {
        row = quint32(rows_.size());
        rows_.push_back(storeBuffer());
        ++aliveCount_;
        // rejected_ is grown so that the new row can be marked below; without a filter its entry
        // stays 0.
        if (rejected_.size() < rows_.size())
            rejected_.resize(rows_.size(), 0);
    } else {
        row = current_ - 1;
        // The hash key and the binary search in unlinkFromOrder read the row's old values, so both
        // run before dropRow and before the new values are stored.
        hashRemove(row);
        unlinkFromOrder(row);
        dropRow(row);
        rows_[row] = storeBuffer();
    }
    hashInsert(row);
    linkIntoOrder(row);
    if (filtered_ && filter_)
        rejected_[row] = !filter_(*this, row + 1);
    current_ = row + 1;
    state_ = State::Browse;
    eof_ = bof_ = false;
    // Compaction comes after the hash and the order hold the new row, since it rebuilds the hash
    // from the rows as they stand.
    compactIfWasteful();
    announce(&Table::stateChanged);
    announce(&Table::currentChanged);
    return true;
}

void Table::cancel()
{
    if (!isEditing())
        return;
    // The buffer is thrown away. In Insert nothing was stored, so there is no row to restore.
    buffer_.clear();
    state_ = State::Browse;
    announce(&Table::stateChanged);
    announce(&Table::currentChanged);
}

void Table::checkBrowseMode()
{
    if (isEditing())
        post();
}

bool Table::remove()
{
    // Removing an unposted insert just cancels it.
    if (state_ == State::Insert) {
        cancel();
        return true;
    }
    checkBrowseMode();
    if (!bookmarkValid(current_))
        return false;
    if (beforeDelete && !beforeDelete(*this))
        return false;
    const quint32 row = current_ - 1;
    // Taken before the row goes, so moveTo then lands on the record that followed it, or on the
    // new last one: removing the 3rd of 5 leaves the former 4th as the 3rd.
    const int position = recNo() - 1;
    hashRemove(row);
    unlinkFromOrder(row);
    dropRow(row);
    compactIfWasteful();
    --aliveCount_;
    moveTo(position);
    eof_ = bof_ = current_ == 0;
    announce(&Table::layoutChanged);
    return true;
}

int Table::removeWhere(const std::function<bool(const Table&, Bookmark)>& doomed)
{
    checkBrowseMode();
    ensureView();
    // The loop walks a copy of the view, so nothing the callbacks do to view_ changes which rows
    // are visited.
    const std::vector<quint32> visible = view_;
    int removed = 0;
    for (quint32 row : visible) {
        if (!doomed(*this, row + 1))
            continue;
        // beforeDelete is asked with this record as current, as remove() does.
        current_ = row + 1;
        if (beforeDelete && !beforeDelete(*this))
            continue;
        // Rows are not unlinked one by one, which would search the order each time; instead, dead
        // rows are erased from order_ and pending_ in one pass after the loop.
        hashRemove(row);
        dropRow(row);
        --aliveCount_;
        ++removed;
    }
    compactIfWasteful();
    const auto dead = [this](quint32 row) { return !rows_[row].alive; };
    std::erase_if(order_, dead);
    std::erase_if(pending_, dead);
    invalidateView();
    first();
    announce(&Table::layoutChanged);
    return removed;
}

void Table::emptyTable()
{
    // A pending edit is dropped rather than posted; fields, indexes and the filter setting stay.
    if (isEditing())
        cancel();
    clearRows();
    rejected_.clear();
    order_.clear();
    pending_.clear();
    waiting_.clear();
    aliveCount_ = 0;
    current_ = 0;
    eof_ = bof_ = true;
    invalidateView();
    announce(&Table::layoutChanged);
}

void Table::hashInsert(quint32 row)
{
    // With no fields there is no field 0 to hash. The key is a view into the arena, so a row must
    // leave the hash before its texts are dropped.
    if (!fields_.isEmpty())
        keyHash_.insert(rows_[row].value(0), row);
}

void Table::hashRemove(quint32 row)
{
    if (!fields_.isEmpty())
        keyHash_.remove(rows_[row].value(0), row);
}

// ---- bound controls

void Table::disableControls()
{
    ++disabled_;
}

void Table::enableControls()
{
    // Unbalanced enable calls are ignored. Only the outermost of nested pairs emits, and then it
    // emits all three signals once, since what changed in between is not tracked.
    if (disabled_ > 0 && --disabled_ == 0) {
        emit layoutChanged();
        emit stateChanged();
        emit currentChanged();
    }
}

void Table::announce(void (Table::*signal)())
{
    if (!controlsDisabled())
        emit(this->*signal)();
}
