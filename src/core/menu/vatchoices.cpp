/*
 * Builds the VAT choices from the three workplace rates and maps between a record's class and the
 * text shown for it. Both lookups scan the items in class order and take the first match, so when
 * two classes share a rate, classOf returns the lower class.
 */
#include "core/menu/vatchoices.h"

#include "core/settings/workplacesettings.h"
#include "core/text/numbertext.h"

namespace Talirex {

using namespace Qt::StringLiterals;

VatChoices VatChoices::fromSettings(const SettingsStore &store)
{
    return fromRates({readVatRate(store, 1), readVatRate(store, 2), readVatRate(store, 3)});
}

VatChoices VatChoices::fromRates(const std::array<float, 3> &rates)
{
    VatChoices choices;
    for (int i = 0; i < 3; ++i) {
        if (rates[size_t(i)] == 0 || rates[size_t(i)] == 99)
            continue;
        choices.m_items.append({generalNumberText(rates[size_t(i)]) + u'%', quint8(i + 1)});
    }
    return choices;
}

QStringList VatChoices::texts() const
{
    QStringList result;
    for (const Item &item : m_items)
        result.append(item.text);
    return result;
}

QString VatChoices::textOf(int vatClass) const
{
    for (const Item &item : m_items) {
        if (item.vatClass == vatClass)
            return item.text;
    }
    return {};
}

std::optional<quint8> VatChoices::classOf(const QString &text) const
{
    for (const Item &item : m_items) {
        if (item.text == text)
            return item.vatClass;
    }
    return std::nullopt;
}

// Only one trailing blank is removed: "21 " gives "21%", but "21  " gives "21 %".
QString typedVatText(const QString &typed)
{
    QString text = typed;
    if (text.endsWith(u' '))
        text.chop(1);
    return text + u'%';
}

} // namespace Talirex
