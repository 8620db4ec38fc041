/*
 * Builds a receipt's DocumentContent as three callbacks, one for the header, one for each line and
 * one for the footer, each capturing the context and the account by value. They share one
 * ReceiptTotals: each line adds its total to the running sum and, for VAT classes 1 to 3, to that
 * class's sum, which the footer turns into the VAT recapitulation. The header clears the totals,
 * so the header must be filled before the lines, and the lines before the footer.
 */
#include "core/printing/receiptcontent.h"

#include "core/printing/templatevariables.h"
#include "core/records/dishlookup.h"
#include "core/text/numbertext.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

QString rateText(float rate)
{
    return generalNumberText(rate) + u'%';
}

// The sums that the lines add up; the footer reads them.
struct ReceiptTotals {
    std::array<float, 3> vatSums{0, 0, 0};
    float running = 0;
};

} // namespace

DocumentContent receiptContent(const ReceiptContext &context, const AccountRecord &account,
                               const QDateTime &printedAt)
{
    // The totals are held through a shared pointer because each lambda captures by copy; a plain
    // struct would give every callback its own separate sums.
    const auto totals = std::make_shared<ReceiptTotals>();

    DocumentContent content;
    content.setHeaderVariables = [=](NameValueList &list) {
        *totals = {};
        const bool hidden = context.zeroUnnumbered && !account.header.isNumbered();
        const QString number = QString::number(hidden ? 0 : account.header.receiptNumber);
        list.setValue(u"CISLO"_s, number);
        list.setValue(u"UCET"_s, number);
        const QString tableName = account.header.tableName.padded();
        list.setValue(u"STUL"_s, tableName);
        list.setValue(u"STUL.NAZEV"_s, tableName);
        setDateVariables(list, printedAt, context.workplaceName);
    };
    content.lineCount = account.items.size();
    content.setLineVariables = [=](NameValueList &list, qsizetype i) {
        const ItemRecord &item = account.items.at(i);
        const DishInfo dish = lookupDish(context.menu, item.code);
        const float lineTotal = item.price * float(item.count);
        totals->running += lineTotal;
        list.setValue(u"CELKEM"_s, generalNumberText(totals->running));
        // With VAT off, or a class outside 1 to 3, the line gets an empty rate and adds to no VAT
        // sum, but it still counts in CELKEM.
        if (context.useVat && dish.vatClass >= 1 && dish.vatClass <= 3) {
            setItemVariablesWithVat(list, item, dish.name, rateText(context.vatRates[dish.vatClass - 1]));
            totals->vatSums[dish.vatClass - 1] += lineTotal;
        } else {
            setItemVariables(list, item, dish.name);
            list.setValue(u"JIDLO.DPH"_s, QString());
        }
    };
    content.setFooterVariables = [=](NameValueList &list) {
        if (context.useVat)
            setVatVariables(list, context.vatRates, totals->vatSums);
    };
    return content;
}

} // namespace Talirex
