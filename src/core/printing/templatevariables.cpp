/*
 * Fills the named variables that print templates read: date and time sets, item lines, the VAT
 * recapitulation, and sales and raw-material lines. A sales or material line arrives as a key
 * "code+price=count" plus a name text that may hold a NUL followed by a type or unit. Both are
 * split, the line total is computed in long double, and the main KOD. values are then copied under
 * their bare names.
 */
#include "core/printing/templatevariables.h"

#include "core/text/datetimeformat.h"
#include "core/text/numbertext.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

const QLocale &czech()
{
    static const QLocale locale(QLocale::Czech, QLocale::Czechia);
    return locale;
}

QString twoDigits(int value)
{
    // rightJustified pads but never cuts: 7 gives "07", while 123 stays "123".
    return QString::number(value).rightJustified(2, u'0');
}

// Every name gets the prefix, so several date sets can sit in one list. With an empty prefix the
// names stay bare, so at 9:05 "CAS.H0" is "09" and "CAS.M" is "5".
void setDateTimeSet(NameValueList &list, const QString &prefix, const QDateTime &when)
{
    const QDate date = when.date();
    const QTime time = when.time();
    const auto set
        = [&](const char *name, const QString &value) { list.setValue(prefix + QLatin1String(name), value); };
    set("CAS", czechLongTime(time));
    set("CAS.H", QString::number(time.hour()));
    set("CAS.H0", twoDigits(time.hour()));
    set("CAS.M", QString::number(time.minute()));
    set("CAS.M0", twoDigits(time.minute()));
    set("CAS.S", QString::number(time.second()));
    set("CAS.S0", twoDigits(time.second()));
    set("DATUM", czechShortDate(date));
    set("DATUM.DEN", czech().dayName(date.dayOfWeek(), QLocale::ShortFormat));
    set("DATUM.DENL", czechDayName(date.dayOfWeek()));
    set("DATUM.M", QString::number(date.month()));
    set("DATUM.M0", twoDigits(date.month()));
    set("DATUM.MESIC", czech().standaloneMonthName(date.month(), QLocale::ShortFormat));
    set("DATUM.MESICL", czechMonthName(date.month()));
    set("DATUM.R", date.toString(u"yy"_s));
    set("DATUM.RR", date.toString(u"yyyy"_s));
    set("DATUM.D", QString::number(date.day()));
    set("DATUM.D0", twoDigits(date.day()));
}

struct LineKey {
    QString code;
    QString price;
    QString count;
};

// "code+price=count"
LineKey splitLineKey(const QString &key)
{
    // The "=" is searched for only after the "+", and the code ends at whichever comes first.
    // "12+45=3" gives code "12", price "45" and count "3"; "12=3" gives an empty price; "12" alone
    // gives only a code. A missing part stays empty and later parses as 0.
    const qsizetype plus = key.indexOf(u'+');
    const qsizetype equals = key.indexOf(u'=', plus < 0 ? 0 : plus + 1);
    const qsizetype codeEnd = plus >= 0 ? plus : equals >= 0 ? equals : key.size();
    LineKey parts;
    parts.code = key.left(codeEnd);
    if (plus >= 0)
        parts.price = key.mid(plus + 1, (equals < 0 ? key.size() : equals) - plus - 1);
    if (equals >= 0)
        parts.count = key.mid(equals + 1);
    return parts;
}

// "name" + NUL + "type or unit"
std::pair<QString, QString> splitNameText(const QString &nameText)
{
    const qsizetype nul = nameText.indexOf(QChar(0));
    if (nul < 0)
        return {nameText, QString()};
    return {nameText.left(nul), nameText.mid(nul + 1)};
}

void setLineCommon(NameValueList &list, const LineKey &key, const QString &name, long double total)
{
    // Only the price is parsed here; the count is stored as written. The total comes from the
    // caller, because sales and material lines read the count differently.
    const long double price = parseDecimalOr(key.price, 0);
    list.setValue(u"KOD"_s, key.code);
    list.setValue(u"KOD.CENA"_s, moneyText(price));
    list.setValue(u"KOD.POCET"_s, key.count);
    list.setValue(u"KOD.CELKEM"_s, moneyText(total));
    list.setValue(u"KOD.NAZEV"_s, name);
}

void copyLineVariables(NameValueList &list, std::initializer_list<const char *> names)
{
    // This reads back the KOD. values, so it must run after they are set, or the bare names copy
    // stale values.
    for (const char *name : names)
        list.setValue(QLatin1String(name), list.value(u"KOD."_s + QLatin1String(name)));
}

} // namespace

void setDateVariables(NameValueList &list, const QDateTime &when, const QString &workplaceName)
{
    setDateTimeSet(list, QString(), when);
    list.setValue(u"PRACOVISTE"_s, workplaceName);
}

void setPeriodVariables(NameValueList &list, const QString &prefix, double dateTime)
{
    // A time of 0 sets only the prefixed DATUM, to "poslední". The other variables of that set are
    // not touched, so they keep any value written earlier.
    if (dateTime == 0) {
        list.setValue(prefix + u"DATUM", u"poslední"_s);
        return;
    }
    setDateTimeSet(list, prefix, dateTimeFromDouble(dateTime));
}

void setItemVariables(NameValueList &list, const ItemRecord &item, const QString &dishName)
{
    list.setValue(u"JIDLO"_s, dishName);
    list.setValue(u"JIDLO.NAZEV"_s, dishName);
    list.setValue(u"JIDLO.CENA"_s, moneyText(item.price));
    list.setValue(u"JIDLO.POCET"_s, moneyText(item.count));
    list.setValue(u"JIDLO.CELKEM"_s, moneyText(static_cast<long double>(item.count) * item.price));
    list.setValue(u"JIDLO.KOD"_s, QString::number(item.code));
}

void setItemVariablesWithVat(NameValueList &list, const ItemRecord &item, const QString &dishName,
                             const QString &rateText)
{
    setItemVariables(list, item, dishName);
    list.setValue(u"JIDLO.DPH"_s, rateText);
}

void setVatVariables(NameValueList &list, const std::array<float, 3> &rates, const std::array<float, 3> &sums)
{
    std::array<float, 3> rate = rates;
    std::array<float, 3> sum = sums;
    // Non-zero sums are shifted up with their rates so they fill DPHA first, then DPHB. For
    // example, sums 0, 0, 300 at 5, 22 and 33 % become a single DPHA line of 300 at 33 %, while
    // 100, 0, 300 become DPHA 100 at 5 % and DPHB 300 at 33 %.
    if (sum[1] == 0 && sum[2] != 0) {
        sum[1] = sum[2];
        rate[1] = rate[2];
        sum[2] = 0;
    }
    if (sum[0] == 0) {
        sum[0] = sum[1];
        rate[0] = rate[1];
        sum[1] = sum[2];
        rate[1] = rate[2];
        sum[2] = 0;
    }
    static const char *const letters[] = {"DPHA", "DPHB", "DPHC"};
    for (int i = 0; i < 3; ++i) {
        const QString prefix = QLatin1String(letters[i]);
        QString text, base, tax, total;
        // A letter with no sum gets four empty values, which also overwrites anything left in the
        // list from an earlier fill.
        if (sum[i] != 0) {
            const long double gross = sum[i];
            // The sum includes the tax, so the base is the sum divided by 1 + rate/100. For
            // example, 122 at 22 % gives a base of 100 and a tax of 22.
            const long double net = gross / ((static_cast<long double>(rate[i]) + 100) / 100);
            // A rate is a single-precision number: seven digits say all it holds.
            text = generalNumberText(rate[i], 7) + u'%';
            base = moneyText(net);
            tax = moneyText(gross - net);
            total = moneyText(gross);
        }
        list.setValue(prefix + u".TEXT", text);
        list.setValue(prefix + u".ZAKLAD", base);
        list.setValue(prefix + u".DAN", tax);
        list.setValue(prefix + u".CELKEM", total);
    }
}

void setSalesLineVariables(NameValueList &list, const QString &key, const QString &nameText)
{
    const LineKey parts = splitLineKey(key);
    const auto [name, type] = splitNameText(nameText);
    const long double price = parseDecimalOr(parts.price, 0);
    // A sales count is parsed as a whole number, and a bad count counts as 0, whereas a material
    // quantity below is parsed as a decimal. The key "7+12=3" gives a total of 36.
    const long double count = parseInteger(parts.count).value_or(0);
    setLineCommon(list, parts, name, count * price);
    list.setValue(u"KOD.TYP"_s, type);
    copyLineVariables(list, {"CENA", "NAZEV", "POCET", "CELKEM"});
}

void setMaterialLineVariables(NameValueList &list, const QString &key, const QString &nameText)
{
    const LineKey parts = splitLineKey(key);
    const auto [name, unit] = splitNameText(nameText);
    const long double price = parseDecimalOr(parts.price, 0);
    const long double quantity = parseDecimalOr(parts.count, 0);
    setLineCommon(list, parts, name, price * quantity);
    list.setValue(u"KOD.JEDNOTKA"_s, unit);
    list.setValue(u"KOD.JEDN"_s, unit);
    copyLineVariables(list, {"CENA", "NAZEV", "JEDNOTKA", "POCET", "CELKEM"});
}

} // namespace Talirex
