/*
 * Keeps the grid as a list of string lists with one entry per header, so the header count fixes
 * the column count. Reads go through text(), which gives an empty string for any cell outside the
 * grid. Writes go through setData(), appendRow(), insertEmptyRow() and clearRow(); each pads rows
 * to the header width and tells views through the matching begin/end pair or dataChanged. Sorting
 * is left to SortableTableModel, which hands the new order to reorderRows().
 */
#include "ui/textgridmodel.h"

namespace Talirex {

TextGridModel::TextGridModel(const QStringList &headers, QObject *parent)
    : SortableTableModel(parent),
      m_headers(headers)
{
}

int TextGridModel::rowCount(const QModelIndex &parent) const
{
    // The model is flat: under a valid parent there are no rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TextGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_headers.size());
}

QVariant TextGridModel::data(const QModelIndex &index, int role) const
{
    // Only display and edit text come from here; every other role, alignment included, gets an
    // invalid variant.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return text(index.row(), index.column());
}

bool TextGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Any column in range can be written here; m_editable only decides, through flags(), which
    // cells a view lets the user edit.
    if (!index.isValid() || role != Qt::EditRole || index.row() >= rowCount()
        || index.column() >= columnCount())
        return false;
    m_rows[index.row()][index.column()] = value.toString();
    Q_EMIT dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

QVariant TextGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0
        && section < m_headers.size())
        return m_headers[section];
    return {};
}

Qt::ItemFlags TextGridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = SortableTableModel::flags(index);
    if (index.isValid() && m_editable.contains(index.column()))
        result |= Qt::ItemIsEditable;
    return result;
}

bool TextGridModel::removeRows(int row, int count, const QModelIndex &parent)
{
    // A range running past the end is refused as a whole: on three rows, row 2 with count 2
    // returns false and removes nothing.
    if (parent.isValid() || row < 0 || count <= 0 || row + count > rowCount())
        return false;
    beginRemoveRows({}, row, row + count - 1);
    m_rows.remove(row, count);
    endRemoveRows();
    return true;
}

void TextGridModel::appendRow(const QStringList &texts)
{
    QStringList row(m_headers.size());
    // Extra texts are dropped and missing ones stay empty. With six headers, a row given two texts
    // fills columns 0 and 1, and the other four cells are empty.
    for (qsizetype i = 0; i < std::min(row.size(), texts.size()); ++i)
        row[i] = texts[i];
    beginInsertRows({}, rowCount(), rowCount());
    m_rows.append(row);
    endInsertRows();
}

void TextGridModel::insertEmptyRow(int row)
{
    // A position out of range is clamped: -3 inserts at the top, 99 appends.
    row = std::clamp(row, 0, rowCount());
    beginInsertRows({}, row, row);
    m_rows.insert(row, QStringList(m_headers.size()));
    endInsertRows();
}

void TextGridModel::clearRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    m_rows[row] = QStringList(m_headers.size());
    Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1), {Qt::DisplayRole, Qt::EditRole});
}

void TextGridModel::clear()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

QString TextGridModel::text(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return {};
    return m_rows[row][column];
}

void TextGridModel::reorderRows(const QList<int> &order)
{
    applyRowOrder(m_rows, order);
}

} // namespace Talirex
