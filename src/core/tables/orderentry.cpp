#include "core/tables/orderentry.h"

#include "core/text/numbertext.h"
#include "core/text/textroutines.h"

#include <algorithm>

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

OrderCountProblem checkOrderCount(const QString &text)
{
    const QString trimmed = trimTrailingSpaces(text);
    if (trimmed.contains(u',') || trimmed.contains(u'.'))
        return OrderCountProblem::NotWhole;
    const std::optional<qint32> count = parseOrderCount(trimmed);
    if (!count) {
        // A long run of digits does not fit an int but is still too many.
        const bool digitsOnly
            = !trimmed.isEmpty()
              && std::all_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c.isDigit(); });
        return digitsOnly && trimmed.count(u'0') != trimmed.size() ? OrderCountProblem::TooLarge
                                                                   : OrderCountProblem::NotACount;
    }
    return *count > MaxOrderCount ? OrderCountProblem::TooLarge : OrderCountProblem::None;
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
