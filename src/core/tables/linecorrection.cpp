/*
 * Rewrites one table line through the session and derives the replacement records and the
 * kitchen's view of the corrected line.
 */
#include "core/tables/linecorrection.h"

#include "core/tables/orderentry.h"

namespace Talirex {

LineRewrite rewriteTableLine(TableSession &session, int line,
                             const std::function<ItemRecord(const ItemRecord &before)> &change)
{
    LineRewrite rewrite;
    rewrite.before = session.readItemAt(line);
    // change runs only when the line was read. after stays empty if the write fails; otherwise it
    // is what the file gives back.
    if (rewrite.before && session.writeItemAt(line, change(*rewrite.before)))
        rewrite.after = session.readItemAt(line);
    return rewrite;
}

ItemRecord withOtherDish(const ItemRecord &line, quint16 code, float price, double writtenAt)
{
    // Starting from a default record resets every field other than code, price, count and time.
    ItemRecord changed;
    changed.code = code;
    changed.price = price;
    changed.count = line.count > 0 ? line.count : 0;
    changed.writtenAt = writtenAt;
    return changed;
}

ItemRecord withOtherCount(const ItemRecord &before, const ItemRecord &line, qint32 count, double writtenAt)
{
    ItemRecord changed = before;
    changed.code = line.code;
    changed.price = shownMoney(line.price);
    changed.count = count;
    changed.writtenAt = writtenAt;
    return changed;
}

void trackCorrectedLine(KitchenLists &kitchen, const ItemRecord &record, const QString &name, int line,
                        bool kitchenDish)
{
    if (kitchenDish) {
        kitchen.trackKitchenItem(record, name, line, false);
        return;
    }
    const QList<KitchenLine> &current = kitchen.current();
    // A bar dish touches the kitchen list only when that slot has pieces. It becomes a zero-count
    // entry, which takeTickets turns into a cancellation of what was sent.
    if (current.size() >= line && current[line - 1].record.count > 0) {
        ItemRecord nothing = record;
        nothing.count = 0;
        kitchen.trackKitchenItem(nothing, name, line, false);
    }
}

} // namespace Talirex
