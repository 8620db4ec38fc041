#include "core/tables/orderentry.h"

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

float shownMoney(long double value)
{
    // Through the text itself: its rounding (half away from zero on the
    // exact binary value, and the switch to significant digits) is the one
    // the waiter sees, and values that are no number ("NAN") count as 0.
    return float(parseDecimalOr(moneyText(value), 0));
}

float ordersTotal(const QList<ItemRecord> &lines)
{
    float total = 0;
    for (const ItemRecord &line : lines)
        total += shownMoney(lineTotal(line.price, line.count));
    return total;
}

} // namespace Talirex
