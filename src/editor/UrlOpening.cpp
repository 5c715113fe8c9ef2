// What a click on the record's URL opens, and opening it.
#include "editor/UrlOpening.h"

#include "platform/Dialogs.h"
#include "store/Catalog.h"

#include <QFileInfo>

UrlPlan PlanUrlOpening(const QString& value, bool existsLocally)
{
    if (existsLocally || value.contains(QLatin1String("http://")) || value.contains(QLatin1String("https://")))
        return {value, false};
    if (value.contains(QLatin1String("www")))
        return {QStringLiteral("http://") + value, true};
    // An empty plan makes OpenUrlField return catalogue text 428 instead of opening anything.
    return {};
}

QString OpenUrlField(Table& table)
{
    const QString value = table.text(Field::URL);
    if (value.isEmpty())
        return {};
    const UrlPlan plan = PlanUrlOpening(value, QFileInfo::exists(value));
    if (plan.target.isEmpty())
        return CatalogText(428);
    if (plan.prefixed)
        table.setText(Field::URL, plan.target);
    return shell().openDocument(plan.target);
}
