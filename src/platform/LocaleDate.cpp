// Reading a date as a spreadsheet of the user's locale writes it.
#include "platform/LocaleDate.h"

#include <QList>
#include <QRegularExpression>
#include <algorithm>

namespace {
// The year of a two-digit year: the one in the hundred years from 50 before today's.
int windowedYear(int twoDigits, int thisYear)
{
    const int first = thisYear - 50;
    return first + ((twoDigits - first) % 100 + 100) % 100;
}

// Day, month and year from three numbers in the order of the locale's short form (such as dd.MM.yy or M/d/yy).
QDate readNumericDate(const QString& text, const QLocale& locale, int thisYear)
{
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    if (format.contains(QLatin1String("MMM")))
        return {};
    static const QRegularExpression numeric(QStringLiteral("^(\\d{1,4})[^\\d\\w]+(\\d{1,4})[^\\d\\w]+(\\d{1,4})\\.?$"));
    const QRegularExpressionMatch match = numeric.match(text);
    if (!match.hasMatch())
        return {};
    QList<std::pair<qsizetype, QChar>> order{
        {format.indexOf(u'd'), u'd'}, {format.indexOf(u'M'), u'M'}, {format.indexOf(u'y'), u'y'}};
    std::sort(order.begin(), order.end());
    int day = 0, month = 0, year = 0;
    for (int part = 0; part < 3; ++part) {
        const QString digits = match.captured(part + 1);
        const int number = digits.toInt();
        if (order[part].second == u'd')
            day = digits.size() <= 2 ? number : 0;
        else if (order[part].second == u'M')
            month = digits.size() <= 2 ? number : 0;
        else if (digits.size() <= 2)
            year = windowedYear(number, thisYear);
        else
            year = digits.size() == 4 ? number : 0;
    }
    return QDate(year, month, day);
}
} // namespace

QDate ReadLocaleDate(const QString& text, const QLocale& locale, QDate today)
{
    const QString trimmed = text.trimmed();
    QDate date = QDate::fromString(trimmed, Qt::ISODate);
    if (!date.isValid())
        date = readNumericDate(trimmed, locale, today.year());
    if (!date.isValid())
        date = locale.toDate(trimmed, QLocale::LongFormat);
    if (!date.isValid())
        date = locale.toDate(trimmed, QLocale::ShortFormat);
    return date;
}
