// Writing CSV for spreadsheet programs.
#include "exchange/CsvText.h"

#include "platform/CodePage.h"

namespace {
// Whether a spreadsheet would run the value, once the apostrophes before it are passed.
bool formulaAfterApostrophes(QStringView value)
{
    qsizetype first = 0;
    while (first < value.size() && value[first] == u'\'')
        ++first;
    return first < value.size() && QStringView(u"=+-@\t\r").contains(value[first]);
}
} // namespace

void AppendCsvValue(QString& text, QStringView value)
{
    text += u'"';
    if (formulaAfterApostrophes(value))
        text += u'\'';
    if (value.contains(u'"'))
        text += value.toString().replace(QStringLiteral("\""), QStringLiteral("\"\""));
    else
        text += value;
    text += u'"';
}

QByteArray SpreadsheetBytes(const QString& text)
{
    bool fits = true;
    QByteArray bytes = EncodeWindows1252(text, &fits);
    if (fits)
        return bytes;
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

QString UnguardedCsvValue(const QString& value)
{
    return value.startsWith(u'\'') && formulaAfterApostrophes(value) ? value.mid(1) : value;
}
