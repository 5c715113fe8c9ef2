// Records as JSON lines for scripts.
#include "cli/RecordDump.h"

static QString jsonString(const QString& text)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == u'"' || c == u'\\')
            quoted += u'\\' + QString(c);
        else if (c == u'\n')
            quoted += QStringLiteral("\\n");
        else if (c == u'\r')
            quoted += QStringLiteral("\\r");
        else if (c == u'\t')
            quoted += QStringLiteral("\\t");
        else if (c.unicode() < 0x20)
            quoted += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            quoted += c;
    }
    return quoted + u'"';
}

// Fields with empty values are left out, so a record with no filled field gives "{}".
QString RecordJson(const Table& table, Bookmark record)
{
    QStringList members;
    for (int field = 0; field < table.fieldCount(); ++field) {
        const QString value = table.valueAt(record, field);
        if (!value.isEmpty())
            members << jsonString(table.fields()[field].name) + u':' + jsonString(value);
    }
    return u'{' + members.join(u',') + u'}';
}
