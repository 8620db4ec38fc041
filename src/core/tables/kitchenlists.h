#pragma once

#include "core/tables/tablerecords.h"

#include <QList>
#include <QString>

namespace Talirex {

// One line as the kitchen lists keep it: the item record and the dish name.
struct KitchenLine {
    ItemRecord record;
    QString name;
};

// What the kitchen has to be told when a table is left.
struct KitchenTickets {
    QList<KitchenLine> newItems; // to cook
    QList<KitchenLine> cancelledItems; // to cancel
    bool isEmpty() const { return newItems.isEmpty() && cancelledItems.isEmpty(); }
};

// The kitchen dishes of the table being shown: as they were when the table
// was opened (sent), as they are now (current), and sent lines deleted by a
// correction (removed). Entry i belongs to line i + 1; lines without a
// kitchen dish are placeholders with count 0.
class KitchenLists
{
public:
    void clear();
    // A kitchen line read from the file (loading) or just written.
    void trackKitchenItem(const ItemRecord &record, const QString &name, int line, bool loading);
    // A line deleted by a correction. False when the current list had no
    // entry for it (the debug dump tells why).
    bool forgetKitchenItem(int line);
    // The difference between what was sent and what is there now; the
    // lists are emptied.
    KitchenTickets takeTickets();

    const QList<KitchenLine> &sent() const { return m_sent; }
    const QList<KitchenLine> &current() const { return m_current; }
    const QList<KitchenLine> &removed() const { return m_removed; }

private:
    static void place(QList<KitchenLine> &list, const KitchenLine &entry, int line);

    QList<KitchenLine> m_sent;
    QList<KitchenLine> m_current;
    QList<KitchenLine> m_removed;
};

} // namespace Talirex
