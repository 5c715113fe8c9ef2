// Writing CSV for spreadsheet programs.
#include "exchange/CsvText.h"

#include "platform/CodePage.h"

void AppendCsvValue(QString& text, QStringView value)
{
    text += u'"';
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
