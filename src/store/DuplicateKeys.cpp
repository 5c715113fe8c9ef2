// The "DUPLIKAT" keys the imports give records whose key is taken.
#include "store/DuplicateKeys.h"

#include "store/Schema.h"
#include "store/Table.h"

#include <QDate>
#include <QTime>
#include <algorithm>

QString DuplicateKeys::next(Table& table, qint64 itemNumber)
{
    // The day count makes 1 January of year 1 day 1.
    const qint64 dayNumber = QDate::currentDate().toJulianDay() - QDate(1, 1, 1).toJulianDay() + 1;
    qint64 number = std::max<qint64>(QTime::currentTime().msecsSinceStartOfDay() + dayNumber + itemNumber, next_);
    QString key;
    do
        key = QStringLiteral("DUPLIKAT") + QString::number(number++);
    while (table.locate(Field::Kuerzel, key));
    // number already stands one past the returned key, so the next call starts after it even
    // within the same millisecond.
    next_ = number;
    return key;
}
