#pragma once

#include "core/records/menufile.h"
#include "core/text/namevaluelist.h"

#include <QList>

#include <array>

namespace Talirex {

// The dish group of every code on the menu, for the sales totals: 0 bar,
// 1 kitchen, and 255 for a code that is not on the menu (those rows show
// in neither group). lookupDish cannot tell a missing code from a bar dish,
// so the totals look groups up here.
class MenuGroups
{
public:
    static constexpr quint8 NotOnMenu = 255;

    MenuGroups(); // an empty menu: every code is NotOnMenu
    explicit MenuGroups(const QList<Dish> &dishes);
    // The menu list of the programs ("0007" -> name, price, group, VAT);
    // where a code occurs twice the first entry counts, as in the list.
    explicit MenuGroups(const NameValueList &menu);

    quint8 groupOf(quint16 code) const { return m_groups[code]; }

private:
    void setFirst(quint16 code, quint8 group);

    std::array<quint8, 65536> m_groups;
    std::array<bool, 65536> m_known{};
};

} // namespace Talirex
