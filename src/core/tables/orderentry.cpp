#include "core/tables/orderentry.h"

#include "core/records/dishlookup.h"
#include "core/text/numbertext.h"
#include "core/text/textroutines.h"

namespace Talirex {

std::optional<int> parseDishCode(const QString &text)
{
    const QString trimmed = removeSpaces(text);
    bool ok = false;
    const int code = trimmed.toInt(&ok);
    if (!ok || trimmed.isEmpty() || code < 0 || code > 9999 || trimmed.startsWith(u'-')
        || trimmed.startsWith(u'+'))
        return std::nullopt;
    return code;
}

std::optional<qint32> parseOrderCount(const QString &text)
{
    bool ok = false;
    const qint32 count = trimTrailingSpaces(text).toInt(&ok);
    if (!ok || count <= 0)
        return std::nullopt;
    return count;
}

float lineTotal(float price, qint32 count)
{
    return price * float(count);
}

float priceOfText(const QString &priceText)
{
    return float(parseDecimalOr(priceText, 0));
}

OrderLine orderLineOf(const ItemRecord &record, const NameValueList &menu)
{
    const DishInfo dish = lookupDish(menu, record.code);
    return {QString::number(record.code), dish.name, moneyText(record.price),
            QString::number(record.count) + u'x', moneyText(lineTotal(record.price, record.count))};
}

float ordersTotal(const QList<OrderLine> &lines)
{
    float total = 0;
    for (const OrderLine &line : lines)
        total += float(parseDecimalOr(line.totalText, 0));
    return total;
}

} // namespace Talirex
