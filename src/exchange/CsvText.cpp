// Writing CSV for spreadsheet programs.
#include "exchange/CsvText.h"

#include "platform/CodePage.h"

void AppendCsvValue(QString& text, const QString& value)
{
    text += u'"';
    if (value.contains(u'"'))
        text += QString(value).replace(QStringLiteral("\""), QStringLiteral("\"\""));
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
