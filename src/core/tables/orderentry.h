#pragma once

#include "core/tables/tablerecords.h"
#include "core/text/namevaluelist.h"

#include <QString>

#include <optional>

namespace Talirex {

// The texts of one line of the order grid.
struct OrderLine {
    QString codeText; // "0012" as typed for new lines, "12" for loaded ones
    QString name; // empty when the dish is not on the menu
    QString priceText; // money text of the unit price
    QString countText; // "2x"
    QString totalText; // money text of count x price
};

// A dish code typed into the four-position field: "0012" and "12" are the
// same dish. Empty or not a number: none.
std::optional<int> parseDishCode(const QString &text);
// A count typed into the count field: a whole number above 0.
std::optional<qint32> parseOrderCount(const QString &text);

// Count x price in single precision, as the grid and the files keep it.
float lineTotal(float price, qint32 count);
// The unit price stored for a line: the price shown, parsed back.
float priceOfText(const QString &priceText);

OrderLine orderLineOf(const ItemRecord &record, const NameValueList &menu);
// Sum of the lines' totals (money texts) in single precision.
float ordersTotal(const QList<OrderLine> &lines);

} // namespace Talirex
