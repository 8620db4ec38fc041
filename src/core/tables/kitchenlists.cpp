/*
 * Keeps the sent and current kitchen lists indexed by line, filling gaps with zero-count
 * placeholders. takeTickets compares the two position by position into dishes to cook and to
 * cancel, then empties all three lists.
 */
#include "core/tables/kitchenlists.h"

namespace Talirex {

void KitchenLists::clear()
{
    m_sent.clear();
    m_current.clear();
    m_removed.clear();
}

void KitchenLists::place(QList<KitchenLine> &list, const KitchenLine &entry, int line)
{
    if (line < 1)
        return;
    KitchenLine placeholder = entry;
    placeholder.record.count = 0;
    while (list.size() < line)
        list.append(placeholder);
    list[line - 1] = entry;
}

void KitchenLists::trackKitchenItem(const ItemRecord &record, const QString &name, int line, bool loading)
{
    const KitchenLine entry{record, name};
    if (loading)
        place(m_sent, entry, line);
    place(m_current, entry, line);
}

bool KitchenLists::forgetKitchenItem(int line)
{
    const bool known = line >= 1 && m_current.size() >= line;
    // Removing the entry shifts later entries down, so entry i stays with line i + 1 after the
    // line's deletion.
    if (known)
        m_current.removeAt(line - 1);
    if (line >= 1 && m_sent.size() >= line) {
        const KitchenLine sent = m_sent.takeAt(line - 1);
        // Only a sent line with pieces is kept for cancelling; placeholders are dropped.
        if (sent.record.count >= 1)
            m_removed.append(sent);
    }
    return known;
}

KitchenTickets KitchenLists::takeTickets()
{
    KitchenTickets tickets;
    for (qsizetype i = 0; i < m_current.size(); ++i) {
        KitchenLine current = m_current[i];
        if (i >= m_sent.size()) {
            tickets.newItems.append(current);
            continue;
        }
        KitchenLine sent = m_sent[i];
        // If the slot now holds a different dish, the sent one is cancelled whole and the current
        // one ordered whole. If it holds the same dish, only the difference is sent: sent 2, now 5
        // orders 3.
        if (sent.record.code != current.record.code) {
            tickets.newItems.append(current);
            tickets.cancelledItems.append(sent);
        } else if (current.record.count > sent.record.count) {
            current.record.count -= sent.record.count;
            tickets.newItems.append(current);
        } else if (current.record.count < sent.record.count) {
            sent.record.count -= current.record.count;
            tickets.cancelledItems.append(sent);
        }
    }
    tickets.cancelledItems += m_removed;
    clear();
    // Placeholders and zero differences print nothing.
    const auto nothingToCook = [](const KitchenLine &p) { return p.record.count <= 0; };
    tickets.newItems.removeIf(nothingToCook);
    tickets.cancelledItems.removeIf(nothingToCook);
    return tickets;
}

} // namespace Talirex
