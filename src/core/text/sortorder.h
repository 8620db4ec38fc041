#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace Talirex {

// The order in which the suite's grids sort their rows by a column.
//
// Text order: the cells are compared as their Windows-1250 bytes, byte by
// byte, ascending, with the letters a-z upper-cased and every other byte as
// it is ("Č" sorts by its byte 0xC8, after "Z" and every ASCII letter; "č"
// stays 0xE8). A shorter cell that is the start of a longer one comes first,
// so the empty cell comes before everything.
//
// Numeric order, asked for by code columns: when every non-empty cell of the
// column reads as a decimal number ("12", "0012", "12,50"), the cells are
// compared as numbers and empty or blank cells come first; as soon as one
// other
// cell is not a number the whole column sorts in text order (raw-material
// codes: "MA12" before "MA2"). Deciding per column rather than per pair keeps
// the order consistent: mixing numeric and text comparisons pair by pair
// would make "9" < "10" < "1A" < "9", a cycle no sort can follow.
//
// Rows whose cells compare equal ("12" and "0012" as numbers) keep their
// order.
enum class SortKind { Numeric, Text };

// <0, 0 or >0 as a comes before, with, or after b in text order.
int compareInTextOrder(QStringView a, QStringView b);
// The bytes that text order compares, for sorting many cells.
QByteArray textOrderKey(QStringView text);

class ColumnOrder
{
public:
    // Decides the order of a column: Numeric becomes Text unless every
    // non-empty cell reads as a number.
    static ColumnOrder forCells(const QStringList &cells, SortKind requested);

    SortKind kind() const { return m_kind; }
    bool lessThan(const QString &a, const QString &b) const;

private:
    explicit ColumnOrder(SortKind kind)
        : m_kind(kind)
    {
    }
    SortKind m_kind;
};

// The rows of a column in sorted order: entry i is the index in `cells` of
// the cell that comes i-th.
QList<int> sortedRowOrder(const QStringList &cells, SortKind requested);

} // namespace Talirex
