/*
 * Implements the grids' text and numeric row orders. Text order turns a cell into Windows-1250
 * bytes with a-z upper-cased and compares the bytes unsigned. Numeric order compares parsed
 * decimals and puts cells that do not parse first. ColumnOrder::forCells picks one kind for the
 * whole column, and both lessThan and sortedRowOrder follow that choice.
 */
#include "core/text/sortorder.h"

#include "core/text/cp1250.h"
#include "core/text/numbertext.h"

#include <algorithm>
#include <numeric>

namespace Talirex {

namespace {

char upperAsciiLetter(char byte)
{
    // Only ASCII letters change, so the byte 0xE8 of "č" stays as it is and does not meet the byte
    // 0xC8 of "Č".
    return byte >= 'a' && byte <= 'z' ? char(byte - 'a' + 'A') : byte;
}

int compareKeys(const QByteArray &a, const QByteArray &b)
{
    // Bytes compare unsigned: 0xC8 ("Č") comes after 'Z'.
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const auto x = uchar(a[i]);
        const auto y = uchar(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    // When one key is a prefix of the other, the shorter comes first: "AB" before "ABC", and the
    // empty key before any other.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

struct NumericCell {
    bool empty;
    double value;
};

} // namespace

QByteArray textOrderKey(QStringView text)
{
    QByteArray key = toCp1250(text);
    for (char &byte : key)
        byte = upperAsciiLetter(byte);
    return key;
}

int compareInTextOrder(QStringView a, QStringView b)
{
    return compareKeys(textOrderKey(a), textOrderKey(b));
}

ColumnOrder ColumnOrder::forCells(const QStringList &cells, SortKind requested)
{
    if (requested == SortKind::Numeric) {
        // Blank cells are skipped. A single other cell that parseDecimal rejects turns the whole
        // column to text order.
        for (const QString &cell : cells)
            if (!cell.trimmed().isEmpty() && !parseDecimal(cell))
                return ColumnOrder(SortKind::Text);
    }
    return ColumnOrder(requested);
}

bool ColumnOrder::lessThan(const QString &a, const QString &b) const
{
    if (m_kind == SortKind::Text)
        return compareInTextOrder(a, b) < 0;
    const auto x = parseDecimal(a);
    const auto y = parseDecimal(b);
    // Cells that are not numbers (only empty ones in a numeric column) first.
    if (!x || !y)
        return !x && y;
    return *x < *y;
}

QList<int> sortedRowOrder(const QStringList &cells, SortKind requested)
{
    QList<int> order(cells.size());
    // Starts from the identity order 0..n-1. stable_sort then keeps equal cells, such as "12" and
    // "0012", in their original row order.
    std::iota(order.begin(), order.end(), 0);
    const ColumnOrder columnOrder = ColumnOrder::forCells(cells, requested);
    if (columnOrder.kind() == SortKind::Text) {
        // Keys and parsed values are computed once per cell, not once per comparison.
        QList<QByteArray> keys;
        keys.reserve(cells.size());
        for (const QString &cell : cells)
            keys.append(textOrderKey(cell));
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return compareKeys(keys[a], keys[b]) < 0; });
    } else {
        QList<NumericCell> numbers;
        numbers.reserve(cells.size());
        for (const QString &cell : cells) {
            const auto value = parseDecimal(cell);
            // The empty flag marks every cell parseDecimal rejects. In a numeric column these can
            // only be blank cells, and their 0.0 value is never compared.
            numbers.append({!value.has_value(), value.value_or(0.0)});
        }
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            if (numbers[a].empty || numbers[b].empty)
                return numbers[a].empty && !numbers[b].empty;
            return numbers[a].value < numbers[b].value;
        });
    }
    return order;
}

} // namespace Talirex
