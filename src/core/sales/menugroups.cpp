#include "core/sales/menugroups.h"

#include "core/records/dishlookup.h"
#include "core/text/numbertext.h"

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
        if (!ok || code > 0xFFFF || entry.name != dishCodeText(int(code)))
            continue;
        // The group is the entry's third part; missing or unreadable is no
        // group at all, and only its low 8 bits count.
        const std::optional<int> group = parseInteger(entry.value.section(QChar(u'\0'), 2, 2));
        setFirst(quint16(code), group ? quint8(*group & 0xFF) : NotOnMenu);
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
