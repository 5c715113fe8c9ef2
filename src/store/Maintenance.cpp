// The database maintenance commands: delete all records, remove the marked duplicates, total of the prices.
#include "store/Maintenance.h"

#include "store/DataModule.h"

#include <QCursor>
#include <QGuiApplication>

namespace {

// The hourglass for a long pass over the table, taken away again however the pass ends.
class WaitCursor {
public:
    // qGuiApp is null when no QGuiApplication exists; the check, repeated in the destructor, keeps
    // set and restore paired.
    WaitCursor()
    {
        if (qGuiApp)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~WaitCursor()
    {
        if (qGuiApp)
            QGuiApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The bulk commands ask once themselves, so the per-record question stays silent while they run.
class DeleteConfirmationSuspended {
public:
    explicit DeleteConfirmationSuspended(DataModule& module)
        : module_(module)
    {
        module_.suspendDeleteConfirmation(true);
    }
    // Turns the question back on at every exit from the scope, an exception from the removal
    // included.
    ~DeleteConfirmationSuspended() { module_.suspendDeleteConfirmation(false); }
    DeleteConfirmationSuspended(const DeleteConfirmationSuspended&) = delete;
    DeleteConfirmationSuspended& operator=(const DeleteConfirmationSuspended&) = delete;

private:
    DataModule& module_;
};

// Calls disableControls for as long as it lives and enableControls when the scope ends, however it
// ends.
class ControlsDisabled {
public:
    explicit ControlsDisabled(Table& table)
        : table_(table)
    {
        table_.disableControls();
    }
    ~ControlsDisabled() { table_.enableControls(); }
    ControlsDisabled(const ControlsDisabled&) = delete;
    ControlsDisabled& operator=(const ControlsDisabled&) = delete;

private:
    Table& table_;
};

// Only ASCII digits count; QChar::isDigit would also accept decimal digits of other scripts.
bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Moves past the digits at position i and returns them.
QString TakeDigits(const QString& text, qsizetype& i)
{
    const qsizetype start = i;
    while (i < text.size() && IsDigit(text[i]))
        ++i;
    return text.mid(start, i - start);
}

QString TakeSign(const QString& text, qsizetype& i)
{
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        return text.mid(i++, 1);
    return {};
}

// A library without prices would otherwise bury the total under one box per record.
constexpr int NamedRecordsAtMost = 30;

// Lists at most the first 30 record numbers: with 35 invalid records the text ends with the 30th
// number followed by ", ... (35 records)".
QString InvalidPriceMessage(const QList<int>& recordNumbers)
{
    QStringList named;
    for (int i = 0; i < recordNumbers.size() && i < NamedRecordsAtMost; ++i)
        named << QString::number(recordNumbers[i]);
    QString list = named.join(QStringLiteral(", "));
    if (recordNumbers.size() > NamedRecordsAtMost)
        list += QStringLiteral(", ... (%1 records)").arg(recordNumbers.size());
    return (recordNumbers.size() == 1 ? QStringLiteral("Invalid number in record no.")
                                      : QStringLiteral("Invalid number in records no."))
           + list + QStringLiteral(". Please check the \"Price\" there.");
}

} // namespace

// Accepts leading spaces, an optional sign, digits, an optional '.' and digits, an optional
// exponent, and nothing after: " -.5" becomes "-0.5e0", giving -0.5. *value, which may be null, is
// set only on success.
bool ParsePrice(const QString& text, double* value)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    const QString sign = TakeSign(text, i);
    const qsizetype bodyStart = i;
    const QString whole = TakeDigits(text, i);
    QString fraction;
    if (i < text.size() && text[i] == u'.')
        fraction = TakeDigits(text, ++i);
    QString exponentSign;
    QString exponent;
    if (i < text.size() && (text[i] == u'E' || text[i] == u'e')) {
        exponentSign = TakeSign(text, ++i);
        exponent = TakeDigits(text, i);
    }
    // Trailing characters, a trailing space or a decimal comma included, refuse the text, as does
    // a body with no characters at all (empty, blanks only or a lone sign).
    if (i != text.size() || i == bodyStart)
        return false;
    // Every part written out, so that the C conversion sees no empty piece.
    const QString canonical = sign + (whole.isEmpty() ? QStringLiteral("0") : whole) + u'.'
                              + (fraction.isEmpty() ? QStringLiteral("0") : fraction) + u'e' + exponentSign
                              + (exponent.isEmpty() ? QStringLiteral("0") : exponent);
    bool ok = false;
    const double number = canonical.toLatin1().toDouble(&ok);
    if (ok && value)
        *value = number;
    return ok;
}

void DeleteAllRecords(DataModule& module)
{
    Table& table = module.table;
    table.first();
    const WaitCursor wait;
    const DeleteConfirmationSuspended quiet(module);
    table.removeWhere([](const Table&, Bookmark) { return true; });
}

int RemoveDuplicates(DataModule& module)
{
    Table& table = module.table;
    table.first();
    int removed = 0;
    {
        const WaitCursor wait;
        const ControlsDisabled frozen(table);
        const DeleteConfirmationSuspended quiet(module);
        removed = table.removeWhere([](const Table& t, Bookmark record) {
            // Case-sensitive and anywhere in the key: "XDUPLIKAT1" goes, "duplikat5" stays.
            return t.valueAt(record, Field::Kuerzel).contains(QLatin1String("DUPLIKAT"), Qt::CaseSensitive);
        });
    }
    // Runs after the scope above has ended, so controls and the confirmation are back when the
    // cursor moves.
    table.first();
    return removed;
}

PriceSum PriceSumText(DataModule& module)
{
    Table& table = module.table;
    const Bookmark remembered = table.bookmark();
    double sum = 0;
    QList<int> invalid;
    {
        const ControlsDisabled frozen(table);
        for (table.first(); !table.eof(); table.next()) {
            const QString text = table.text(Field::Preis);
            double price = 0;
            // Blank prices are passed over silently; only text that is not blank and fails to
            // parse names its record number in the message.
            if (ParsePrice(text, &price))
                sum += price;
            else if (!text.trimmed().isEmpty())
                invalid << table.recNo();
        }
        table.gotoBookmark(remembered);
    }
    // Two decimals, padded on the left to six characters: 12.5 gives " 12.50"; a longer total such
    // as 1234.5 keeps all of "1234.50".
    return PriceSum{QString::number(sum, 'f', 2).rightJustified(6, u' '),
                    invalid.isEmpty() ? QString() : InvalidPriceMessage(invalid)};
}
