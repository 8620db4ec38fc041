#include "core/tables/orderentry.h"

#include "core/text/numbertext.h"
#include "core/text/textroutines.h"

#include <algorithm>
#include <cmath>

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

namespace {

// The money text's value of a single-precision amount below 10^7, without
// the text: a float times 100 is exact in a double, std::round rounds half
// away from zero like the text, and dividing the whole hundredths by 100
// gives the same double as reading their text back. The order line totals
// every line at each change, and the text costs microseconds per line.
std::optional<float> shownMoneyOfFloat(long double value)
{
    const float single = float(value);
    if (!(std::fabs(single) < 1e7f) || static_cast<long double>(single) != value)
        return std::nullopt;
    const double hundredths = std::round(double(single) * 100.0);
    return hundredths == 0 ? 0.0f : float(hundredths / 100.0);
}

} // namespace

float shownMoney(long double value)
{
    if (const std::optional<float> quick = shownMoneyOfFloat(value))
        return *quick;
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
