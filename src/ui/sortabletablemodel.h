#pragma once

#include "core/text/sortorder.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QSortFilterProxyModel>

#include <algorithm>

namespace Talirex {

// A table model over records whose rows can be sorted for real: sorting
// reorders the records themselves, so what is saved afterwards is saved in
// the sorted order. The cells compared are the column's display texts, in the
// suite's sort order (core/text/sortorder.h).
class SortableTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    // Sorts the first sortableRowCount() rows by the column; rows below them
    // (an entry row) stay where they are. Views keep their current cell on
    // the record it showed.
    void sortRows(int column, SortKind kind);

    // The texts of a column, top to bottom.
    QStringList columnTexts(int column, int role = Qt::DisplayRole) const;

protected:
    virtual int sortableRowCount() const { return rowCount(); }
    // Puts the records in the order given: row i takes the record that was
    // at row order[i]. Called between the layout change signals.
    virtual void reorderRows(const QList<int> &order) = 0;
};

// Reorders a list as reorderRows() is given it.
template<typename T>
void applyRowOrder(QList<T> &items, const QList<int> &order)
{
    QList<T> sorted;
    sorted.reserve(items.size());
    for (int from : order)
        sorted.append(std::move(items[from]));
    for (qsizetype i = order.size(); i < items.size(); ++i)
        sorted.append(std::move(items[i]));
    items = std::move(sorted);
}

// Sorts a view, not the records: for grids that only show (takings,
// consumption, archive). Each column sorts as its kind says (Text unless
// set); whether a Numeric column reads as numbers is decided at each sort().
class SuiteSortProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void setColumnSortKind(int column, SortKind kind);
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    QHash<int, SortKind> m_kinds;
    ColumnOrder m_order = ColumnOrder::forCells({}, SortKind::Text);
};

} // namespace Talirex
