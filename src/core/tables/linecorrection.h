#pragma once

#include "core/tables/kitchenlists.h"
#include "core/tables/tablerecords.h"
#include "core/tables/tablesession.h"

#include <QString>

#include <functional>
#include <optional>

namespace Talirex {

// A correction rewrites one line of the held table in place (line n counts
// from 1) and reads it back, so that the log states what the file holds.
struct LineRewrite {
    std::optional<ItemRecord> before; // none: the line could not be read; nothing was written
    std::optional<ItemRecord> after; // none: the write or the read back failed
};
LineRewrite rewriteTableLine(TableSession &session, int line,
                             const std::function<ItemRecord(const ItemRecord &before)> &change);

// What a line becomes when its dish is corrected: the new code and price,
// the line's count as the grid has it (a count below 1 becomes 0).
ItemRecord withOtherDish(const ItemRecord &line, quint16 code, float price, double writtenAt);
// What a line becomes when its count is corrected: the file's record with
// the code and the shown price of the line as the grid has it.
ItemRecord withOtherCount(const ItemRecord &before, const ItemRecord &line, qint32 count, double writtenAt);

// The kitchen hears of a corrected line: a kitchen dish as it is now; a
// kitchen dish corrected into a bar dish is cancelled.
void trackCorrectedLine(KitchenLists &kitchen, const ItemRecord &record, const QString &name, int line,
                        bool kitchenDish);

} // namespace Talirex
