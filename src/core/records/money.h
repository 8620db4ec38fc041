#pragma once

namespace Talirex {

// Money in the files is a single-precision float (Kč). Two precisions meet
// when it is added up:
//
// - the total a receipt or a report shows for one account stays single
//   precision: that is what the receipt printed and what the register
//   keeps for the table (see orderentry.h). Lists that only add up a
//   table's records to show a figure (the register's table lists) use a
//   MoneySum, as they always did;
// - every sum over several accounts or days (takings, a table's takings,
//   consumption, a period) is a double, so that a printed or exported total
//   equals the one on screen however many accounts it covers. Summing them
//   in single precision loses whole crowns past a few hundred thousand.
//
// Lives with the records because the register, the sales readers and the
// later computations all use it, and none of them may depend on another.

using AccountMoney = float;

// A sum of money over several accounts or lines.
class MoneySum
{
public:
    constexpr MoneySum() = default;

    constexpr MoneySum &operator+=(double amount)
    {
        m_value += amount;
        return *this;
    }
    constexpr double value() const { return m_value; }

private:
    double m_value = 0;
};

} // namespace Talirex
