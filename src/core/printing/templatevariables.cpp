#include "core/printing/templatevariables.h"

#include "core/text/datetimeformat.h"
#include "core/text/numbertext.h"

#include <QLocale>

namespace Talirex {

namespace {

const QLocale &czech()
{
    static const QLocale locale(QLocale::Czech, QLocale::Czechia);
    return locale;
}

QString twoDigits(int value)
{
    return QString::number(value).rightJustified(2, u'0');
}

void setDateTimeSet(NameValueList &list, const QString &prefix, const QDateTime &when)
{
    const QDate date = when.date();
    const QTime time = when.time();
    const auto set = [&](const char *name, const QString &value) {
        list.setValue(prefix + QLatin1String(name), value);
    };
    set("CAS", CzechLongTime(time));
    set("CAS.H", QString::number(time.hour()));
    set("CAS.H0", twoDigits(time.hour()));
    set("CAS.M", QString::number(time.minute()));
    set("CAS.M0", twoDigits(time.minute()));
    set("CAS.S", QString::number(time.second()));
    set("CAS.S0", twoDigits(time.second()));
    set("DATUM", CzechShortDate(date));
    set("DATUM.DEN", czech().dayName(date.dayOfWeek(), QLocale::ShortFormat));
    set("DATUM.DENL", CzechDayName(date.dayOfWeek()));
    set("DATUM.M", QString::number(date.month()));
    set("DATUM.M0", twoDigits(date.month()));
    set("DATUM.MESIC", czech().standaloneMonthName(date.month(), QLocale::ShortFormat));
    set("DATUM.MESICL", CzechMonthName(date.month()));
    set("DATUM.R", date.toString(QStringLiteral("yy")));
    set("DATUM.RR", date.toString(QStringLiteral("yyyy")));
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
    const long double price = parseDecimalOr(key.price, 0);
    list.setValue(QStringLiteral("KOD"), key.code);
    list.setValue(QStringLiteral("KOD.CENA"), MoneyText(price));
    list.setValue(QStringLiteral("KOD.POCET"), key.count);
    list.setValue(QStringLiteral("KOD.CELKEM"), MoneyText(total));
    list.setValue(QStringLiteral("KOD.NAZEV"), name);
}

void copyLineVariables(NameValueList &list, std::initializer_list<const char *> names)
{
    for (const char *name : names)
        list.setValue(QLatin1String(name), list.value(u"KOD."_qs + QLatin1String(name)));
}

} // namespace

void SetDateVariables(NameValueList &list, const QDateTime &when, const QString &workplaceName)
{
    setDateTimeSet(list, QString(), when);
    list.setValue(QStringLiteral("PRACOVISTE"), workplaceName);
}

void SetPeriodVariables(NameValueList &list, const QString &prefix, double dateTime)
{
    if (dateTime == 0) {
        list.setValue(prefix + u"DATUM", QStringLiteral("poslední"));
        return;
    }
    setDateTimeSet(list, prefix, dateTimeFromDouble(dateTime));
}

void SetItemVariables(NameValueList &list, const ItemRecord &item, const QString &dishName)
{
    list.setValue(QStringLiteral("JIDLO"), dishName);
    list.setValue(QStringLiteral("JIDLO.NAZEV"), dishName);
    list.setValue(QStringLiteral("JIDLO.CENA"), MoneyText(item.price));
    list.setValue(QStringLiteral("JIDLO.POCET"), MoneyText(item.count));
    list.setValue(QStringLiteral("JIDLO.CELKEM"),
                  MoneyText(static_cast<long double>(item.count) * item.price));
    list.setValue(QStringLiteral("JIDLO.KOD"), QString::number(item.code));
}

void SetItemVariablesWithVat(NameValueList &list, const ItemRecord &item, const QString &dishName,
                             const QString &rateText)
{
    SetItemVariables(list, item, dishName);
    list.setValue(QStringLiteral("JIDLO.DPH"), rateText);
}

void SetVatVariables(NameValueList &list, const std::array<float, 3> &rates,
                     const std::array<float, 3> &sums)
{
    std::array<float, 3> rate = rates;
    std::array<float, 3> sum = sums;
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
        if (sum[i] != 0) {
            const long double gross = sum[i];
            const long double net = gross / ((static_cast<long double>(rate[i]) + 100) / 100);
            // A rate is a single-precision number: seven digits say all it holds.
            text = GeneralNumberText(rate[i], 7) + u'%';
            base = MoneyText(net);
            tax = MoneyText(gross - net);
            total = MoneyText(gross);
        }
        list.setValue(prefix + u".TEXT", text);
        list.setValue(prefix + u".ZAKLAD", base);
        list.setValue(prefix + u".DAN", tax);
        list.setValue(prefix + u".CELKEM", total);
    }
}

void SetSalesLineVariables(NameValueList &list, const QString &key, const QString &nameText)
{
    const LineKey parts = splitLineKey(key);
    const auto [name, type] = splitNameText(nameText);
    const long double price = parseDecimalOr(parts.price, 0);
    const long double count = parseInteger(parts.count).value_or(0);
    setLineCommon(list, parts, name, count * price);
    list.setValue(QStringLiteral("KOD.TYP"), type);
    copyLineVariables(list, {"CENA", "NAZEV", "POCET", "CELKEM"});
}

void SetMaterialLineVariables(NameValueList &list, const QString &key, const QString &nameText)
{
    const LineKey parts = splitLineKey(key);
    const auto [name, unit] = splitNameText(nameText);
    const long double price = parseDecimalOr(parts.price, 0);
    const long double quantity = parseDecimalOr(parts.count, 0);
    setLineCommon(list, parts, name, price * quantity);
    list.setValue(QStringLiteral("KOD.JEDNOTKA"), unit);
    list.setValue(QStringLiteral("KOD.JEDN"), unit);
    copyLineVariables(list, {"CENA", "NAZEV", "JEDNOTKA", "POCET", "CELKEM"});
}

} // namespace Talirex
