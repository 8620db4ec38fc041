#include "core/text/numbertext.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

constexpr QChar decimalSeparator = u',';

// The decimal digits of |value| rounded half away from zero to `count`
// significant digits, and the position of the decimal point relative to
// the first digit (123.4 -> "1234", point 3).
struct Decimal {
    QByteArray digits;
    int point = 0;
};

Decimal exactDigits(long double value)
{
    // 40 significant digits lie well beyond the precision of any value
    // the suite stores, so exact ties survive the first rounding intact.
    char buffer[80];
    std::snprintf(buffer, sizeof buffer, "%.39Le", std::fabs(value));
    const QByteArray text(buffer);
    const int e = text.indexOf('e');
    Decimal d;
    d.digits = text.left(e).replace(".", "");
    d.point = text.mid(e + 1).toInt() + 1;
    return d;
}

Decimal roundToDigits(Decimal d, int count)
{
    if (count < 0) {
        d.digits = "0";
        d.point = 1;
        return d;
    }
    if (count >= d.digits.size())
        return d;
    const bool up = d.digits[count] >= '5';
    d.digits.truncate(count);
    if (up) {
        int i = count - 1;
        while (i >= 0 && d.digits[i] == '9')
            d.digits[i--] = '0';
        if (i >= 0) {
            d.digits[i] = char(d.digits[i] + 1);
        } else {
            // 999 -> 1000: one more integer digit, same number of digits
            d.digits.prepend('1');
            if (count > 0)
                d.digits.chop(1);
            ++d.point;
        }
    }
    if (d.digits.isEmpty()) {
        d.digits = "0";
        d.point = 1;
    }
    return d;
}

bool isZero(const QByteArray &digits)
{
    for (char c : digits)
        if (c != '0')
            return false;
    return true;
}

QString nonFiniteText(long double value)
{
    if (std::isnan(value))
        return u"NAN"_s;
    return value < 0 ? u"-INF"_s : u"INF"_s;
}

QString generalText(long double value, int significant, bool forceExponent = false)
{
    Decimal d = roundToDigits(exactDigits(value), significant);
    while (d.digits.size() > 1 && d.digits.endsWith('0'))
        d.digits.chop(1);
    if (isZero(d.digits))
        return u"0"_s;

    QString text = value < 0 ? u"-"_s : QString();
    const QString digits = QString::fromLatin1(d.digits);
    if (forceExponent || d.point > significant || d.point < -3) {
        text += digits.left(1);
        if (digits.size() > 1)
            text += decimalSeparator + digits.mid(1);
        return text + u'E' + QString::number(d.point - 1);
    }
    if (d.point <= 0)
        return text + u'0' + decimalSeparator + QString(-d.point, u'0') + digits;
    if (digits.size() <= d.point)
        return text + digits + QString(d.point - digits.size(), u'0');
    return text + digits.left(d.point) + decimalSeparator + digits.mid(d.point);
}

} // namespace

QString generalNumberText(long double value, int significantDigits)
{
    if (!std::isfinite(value))
        return nonFiniteText(value);
    return generalText(value, qBound(1, significantDigits, 18));
}

QString fixedNumberText(long double value, int decimals, int maxIntegerDigits)
{
    if (!std::isfinite(value))
        return nonFiniteText(value);
    decimals = qBound(0, decimals, 18);
    const Decimal exact = exactDigits(value);
    const Decimal d = roundToDigits(exact, exact.point + decimals);
    if (d.point > maxIntegerDigits)
        return generalText(value, maxIntegerDigits);

    QString digits = QString::fromLatin1(d.digits);
    // Pad so that there is at least one integer digit and all decimals.
    int point = d.point;
    if (point <= 0) {
        digits.prepend(QString(1 - point, u'0'));
        point = 1;
    }
    if (digits.size() < point + decimals)
        digits.append(QString(point + decimals - digits.size(), u'0'));

    QString text = digits.left(point);
    if (decimals > 0)
        text += decimalSeparator + digits.mid(point, decimals);
    if (value < 0 && !isZero(d.digits))
        text.prepend(u'-');
    return text;
}

QString limitedFixedNumberText(long double value, int decimals, int significantDigits)
{
    if (!std::isfinite(value))
        return nonFiniteText(value);
    significantDigits = qBound(1, significantDigits, 18);
    const int shown = qBound(0, decimals, 18);
    const Decimal exact = exactDigits(value);
    const Decimal d = roundToDigits(exact, exact.point + shown);
    if (!isZero(d.digits) && d.point + shown > significantDigits)
        return generalText(value, significantDigits, true);
    return fixedNumberText(value, decimals, significantDigits);
}

namespace {

// The money text of a double below 10^7 from its whole hundredths: the
// double times 100 is exact in the 64-bit mantissa of a long double, and
// roundl() rounds half away from zero as the digit rounding does. The
// table lists show one such text per table at every refresh.
std::optional<QString> quickMoneyText(long double value)
{
    if constexpr (std::numeric_limits<long double>::digits < 64)
        return std::nullopt;
    if (!(std::fabs(value) < 1e7L) || static_cast<long double>(static_cast<double>(value)) != value)
        return std::nullopt;
    const long long hundredths = std::llroundl(std::fabs(value) * 100.0L);
    QString text = value < 0 && hundredths != 0 ? u"-"_s : QString();
    text += QString::number(hundredths / 100) + decimalSeparator;
    const int cents = int(hundredths % 100);
    return text + QChar(u'0' + cents / 10) + QChar(u'0' + cents % 10);
}

} // namespace

QString moneyText(long double value)
{
    if (std::optional<QString> quick = quickMoneyText(value))
        return *std::move(quick);
    return fixedNumberText(value, 2, 8);
}

std::optional<double> parseDecimal(const QString &text)
{
    QString normal = text.trimmed();
    normal.replace(decimalSeparator, u'.');
    if (normal.isEmpty() || normal.contains(u' '))
        return std::nullopt;
    bool ok = false;
    const double value = normal.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double parseDecimalOr(const QString &text, double fallback)
{
    return parseDecimal(text).value_or(fallback);
}

std::optional<int> parseInteger(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

} // namespace Talirex
