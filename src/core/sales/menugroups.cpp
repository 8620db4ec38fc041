#include "core/sales/menugroups.h"

#include "core/records/dishlookup.h"

namespace Talirex {

MenuGroups::MenuGroups()
{
    m_groups.fill(NotOnMenu);
}

MenuGroups::MenuGroups(const QList<Dish> &dishes)
    : MenuGroups()
{
    for (const Dish &dish : dishes)
        setFirst(dish.code, dish.group);
}

MenuGroups::MenuGroups(const NameValueList &menu)
    : MenuGroups()
{
    for (const NameValueList::Entry &entry : menu.entries()) {
        bool ok = false;
        const uint code = entry.name.toUInt(&ok);
        if (ok && code <= 0xFFFF && menu.contains(dishCodeText(int(code))))
            setFirst(quint16(code), quint8(lookupDish(menu, int(code)).group));
    }
}

void MenuGroups::setFirst(quint16 code, quint8 group)
{
    if (m_known[code])
        return;
    m_known[code] = true;
    m_groups[code] = group;
}

} // namespace Talirex
