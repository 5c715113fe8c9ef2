// The bibliography window's rules on the style.
#include "biblio/StyleOrder.h"

#include "store/Catalog.h"
#include "store/Schema.h"
#include "store/Table.h"

// Field k of the table goes to entry k and title k - 1, so field 0 never gets an entry. The count
// stops at BibStyleEntryCount. For example, a table with 10 fields gives 9 titles for entries 1 to
// 9.
QStringList StyleFieldTitles(const Table& table)
{
    QStringList titles;
    for (int k = 1; k <= std::min(table.fieldCount() - 1, BibStyleEntryCount); ++k) {
        const QString& name = table.fields()[k].name;
        titles << (k < StandardFieldCount ? TranslateFieldTitle(name, -1, LanguageOffset) : name);
    }
    return titles;
}

void ResetFieldEntries(BibStyle& style, const Table& table)
{
    for (int k = 1; k <= std::min(table.fieldCount() - 1, BibStyleEntryCount); ++k)
        style[k] = BibStyleEntry{table.fields()[k].name.left(StyleNameLength)};
}

QStringList OrderListOf(const BibStyle& style, const QStringList& titles)
{
    QStringList orderList;
    // Each place from 0 to titles.size() - 1 takes the first entry whose Order equals it. A place
    // that no entry holds adds nothing, so the list closes up its gaps.
    for (int position = 0; position < titles.size(); ++position)
        for (int k = 1; k <= titles.size(); ++k)
            if (style[k].Order == position) {
                orderList << titles[k - 1];
                break;
            }
    return orderList;
}

void RenumberOrders(BibStyle& style, const QStringList& titles, const QStringList& orderList)
{
    for (int k = 1; k <= titles.size(); ++k)
        style[k].Order = int(orderList.lastIndexOf(titles[k - 1]));
}
