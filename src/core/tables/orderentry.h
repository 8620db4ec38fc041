#pragma once

#include "core/tables/tablerecords.h"

#include <QList>
#include <QString>

#include <optional>

namespace Talirex {

// A dish code typed into the four-position field: "0012" and "12" are the
// same dish. Empty or not a number: none.
std::optional<int> parseDishCode(const QString &text);
// A count typed into the count field: a whole number above 0.
std::optional<qint32> parseOrderCount(const QString &text);

// The most pieces one ordered line takes.
constexpr qint32 MaxOrderCount = 9999;

// Why a typed count is not taken. Empty and zero are simply not a count yet;
// a fraction ("1,5") or a count above MaxOrderCount is refused with a hint
// rather than read as another number.
enum class OrderCountProblem { None, NotACount, NotWhole, TooLarge };
OrderCountProblem checkOrderCount(const QString &text);

// Count x price in single precision, as the grid and the files keep it.
float lineTotal(float price, qint32 count);

// A money value as the order grid shows it and the register keeps it: rounded
// as its money text rounds it (two decimals; eight significant digits past
// eight integer digits), in single precision. A menu price becomes a line's
// stored price this way, and every line total before it is summed.
float shownMoney(long double value);

// The table's total: the lines' totals as shown, summed in single precision.
float ordersTotal(const QList<ItemRecord> &lines);

} // namespace Talirex
