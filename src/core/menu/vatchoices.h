#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace Talirex {

class SettingsStore;

// The VAT rates a workplace uses, as the editors offer them: one item per
// rate of "DPHA", "DPHB", "DPHC" that is neither 0 nor 99 (99 marks an unused
// rate), written as the rate followed by "%" ("21%"). Each item keeps the
// class it stands for, so a record's class is never taken from an item's
// position: with DPHA = 0 the first item is class 2, not class 1.
class VatChoices
{
public:
    struct Item {
        QString text;
        quint8 vatClass = 0;
    };

    static VatChoices fromSettings(const SettingsStore &store);
    static VatChoices fromRates(const std::array<float, 3> &rates);

    const QList<Item> &items() const { return m_items; }
    QStringList texts() const;
    // The item of the class; empty when the class is 0 or its rate is not in use.
    QString textOf(int vatClass) const;
    // The class of an item's text; nothing for any other text ("99%", "7%").
    std::optional<quint8> classOf(const QString &text) const;

private:
    QList<Item> m_items;
};

// "21" -> "21%", as a rate typed into a VAT cell is kept: one trailing blank
// removed and "%" appended.
QString typedVatText(const QString &typed);

} // namespace Talirex
