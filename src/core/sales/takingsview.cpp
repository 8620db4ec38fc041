/*
 * Builds the rows of the by-code and by-table views from the sales totals, limited to one group
 * unless AllGroups is given, and sorted by key. Each view's sum is taken from the money texts it
 * shows, so it agrees with the visible figures. The export writes the same rows for groups 0 and
 * 1.
 */
#include "core/sales/takingsview.h"

#include "core/records/dishlookup.h"
#include "core/text/numbertext.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

// The groups the export writes; AllGroups is not among them.
const int ViewGroups[] = {0, 1};

double moneyValue(const QString &text)
{
    // A money text that does not parse counts as 0.
    return parseDecimalOr(text, 0);
}

template<typename Row>
void sortByKey(QList<Row> &rows, QString Row::*key)
{
    // Stable, so rows whose keys compare equal ignoring case keep the order of the totals.
    std::stable_sort(rows.begin(), rows.end(), [key](const Row &a, const Row &b) {
        return QString::compare(a.*key, b.*key, Qt::CaseInsensitive) < 0;
    });
}

} // namespace

QString dishGroupName(int group)
{
    switch (group) {
    case 0:
        return u"Výčep"_s;
    case 1:
        return u"Kuchyně"_s;
    case AllGroups:
        return u"Vše"_s;
    default:
        return QString::number(group);
    }
}

CodeRows codeRows(const SalesTotals &totals, const NameValueList &menu, int group)
{
    CodeRows result;
    for (const CodeTotal &entry : totals.codeTotals()) {
        if (group != AllGroups && entry.group != group)
            continue;
        CodeRow row;
        row.key = entry.key;
        row.code = dishCodeText(entry.code);
        row.name = lookupDish(menu, entry.code).name;
        row.price = moneyText(double(entry.price));
        row.pieces = entry.pieces;
        // Pieces times price is taken in double, then turned into text. totalValue reads that text
        // back, so 3 pieces at 12.5 add to the sum as the 37.5 shown.
        row.total = moneyText(double(entry.pieces) * double(entry.price));
        row.totalValue = moneyValue(row.total);
        row.group = entry.group;
        result.rows.append(row);
    }
    sortByKey(result.rows, &CodeRow::key);
    for (const CodeRow &row : std::as_const(result.rows)) {
        // Summed after sorting, in the order the rows are shown.
        result.sum += row.totalValue;
        result.pieces += row.pieces;
    }
    return result;
}

TableRows tableRows(const SalesTotals &totals, int group)
{
    struct Keyed {
        QString key;
        TableRow row;
    };
    // TableRow has no key, so the key is carried beside each row only for sorting.
    QList<Keyed> keyed;
    for (const TableTotal &entry : totals.tableTotals()) {
        if (group != AllGroups && entry.group != group)
            continue;
        const QString money = moneyText(entry.money.value());
        keyed.append({entry.key, {entry.tableName, money, moneyValue(money)}});
    }
    sortByKey(keyed, &Keyed::key);
    TableRows result;
    for (const Keyed &k : std::as_const(keyed)) {
        result.rows.append(k.row);
        result.sum += k.row.value;
    }
    return result;
}

TabExport takingsExport(const SalesTotals &totals, const NameValueList &menu, const QString &loadedText)
{
    TabExport out;
    out.addText(u"Export - Tržby\t"_s + loadedText);
    out.addLine();
    for (const int group : ViewGroups) {
        // Each group's rows are built anew from the totals, menu lookups included.
        const CodeRows codes = codeRows(totals, menu, group);
        out.addText(u"Dle kódů\tPracoviště:"_s + dishGroupName(group));
        for (const CodeRow &row : codes.rows)
            out.addLine({row.code, row.name, row.price, QString::number(row.pieces), row.total});
        out.addText(u"Celkem:\t\t\t\t"_s + moneyText(codes.sum));
        out.addLine();
    }
    out.addLine();
    for (const int group : ViewGroups) {
        const TableRows tables = tableRows(totals, group);
        out.addText(u"Dle stolů\tPracoviště:"_s + dishGroupName(group));
        for (const TableRow &row : tables.rows)
            out.addLine({row.table, row.money});
        out.addText(u"Celkem:\t"_s + moneyText(tables.sum));
        out.addLine();
    }
    return out;
}

} // namespace Talirex
