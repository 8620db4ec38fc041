/*
 * Gives two ways to sort rows in the suite's order: SortableTableModel moves the records
 * themselves, while SuiteSortProxyModel only reorders the view. sortRows takes the column's texts,
 * gets a permutation from sortedRowOrder and hands it to reorderRows between the layout signals.
 * It also remaps persistent indexes so views follow the records. The proxy builds a ColumnOrder
 * from all of the column's cells at each sort, and lessThan compares through it.
 */
#include "ui/sortabletablemodel.h"

namespace Talirex {

QStringList SortableTableModel::columnTexts(int column, int role) const
{
    QStringList texts;
    const int rows = rowCount();
    texts.reserve(rows);
    for (int row = 0; row < rows; ++row)
        texts.append(index(row, column).data(role).toString());
    return texts;
}

void SortableTableModel::sortRows(int column, SortKind kind)
{
    const int count = std::min(sortableRowCount(), rowCount());
    // Fewer than two rows or an invalid column returns without any signal.
    if (count < 2 || column < 0 || column >= columnCount())
        return;
    QStringList texts = columnTexts(column);
    // Only the sortable rows take part; rows below them keep their place.
    texts.resize(count);
    const QList<int> order = sortedRowOrder(texts, kind);

    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    QList<int> newRowOf(count);
    for (int row = 0; row < count; ++row)
        newRowOf[order[row]] = row;
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &old : before) {
        // Rows below the sortable part keep their row.
        const int row = old.row() < count ? newRowOf[old.row()] : old.row();
        after.append(index(row, old.column()));
    }
    reorderRows(order);
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void SuiteSortProxyModel::setColumnSortKind(int column, SortKind kind)
{
    m_kinds.insert(column, kind);
}

void SuiteSortProxyModel::sort(int column, Qt::SortOrder order)
{
    QStringList texts;
    if (QAbstractItemModel *source = sourceModel()) {
        for (int row = 0; row < source->rowCount(); ++row)
            texts.append(source->index(row, column).data(sortRole()).toString());
    }
    // The order is built from the column's current cells, so a Numeric decision follows the data
    // at each sort; a column that was never set sorts as Text.
    m_order = ColumnOrder::forCells(texts, m_kinds.value(column, SortKind::Text));
    QSortFilterProxyModel::sort(column, order);
}

bool SuiteSortProxyModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    // Compares the sortRole texts; the base sort applies the ascending or descending direction.
    return m_order.lessThan(left.data(sortRole()).toString(), right.data(sortRole()).toString());
}

} // namespace Talirex
