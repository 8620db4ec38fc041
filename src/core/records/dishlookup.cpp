/*
 * Builds and parses the NUL-separated menu values keyed by four-digit code, so writer and
 * lookupDish agree on the order name, price text, group, VAT class.
 */
#include "core/records/dishlookup.h"

#include "core/text/numbertext.h"
#include "core/text/textroutines.h"

namespace Talirex {

QString dishCodeText(int code)
{
    return padZeros(QString::number(code), 4);
}

QString menuEntryValue(const QString &name, float price, int group, int vatClass)
{
    const QChar zero(u'\0');
    return name + zero + moneyText(price) + zero + QString::number(group) + zero + QString::number(vatClass);
}

DishInfo lookupDish(const NameValueList &menu, int code)
{
    DishInfo dish;
    const qsizetype i = menu.indexOfName(dishCodeText(code));
    if (i < 0)
        return dish;
    const QStringList parts = menu.at(i).value.split(QChar(u'\0'));
    dish.name = parts.value(0);
    // Missing or unparsable parts fall back to 0, so a value with fewer than four parts still
    // yields a dish.
    dish.price = parseDecimalOr(parts.value(1), 0);
    dish.group = parseInteger(parts.value(2)).value_or(0);
    dish.vatClass = parseInteger(parts.value(3)).value_or(0);
    return dish;
}

} // namespace Talirex
