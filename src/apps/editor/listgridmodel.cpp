/*
 * Extends TextGridModel with marking colours, per-column alignment and a commit hook. The grid
 * supplies both callbacks: m_marked decides for each row, and m_commit can change or reject a
 * typed value in setData. setText and setRowTexts write through the base class and skip the hook,
 * so the grid's own changes are stored as given.
 */
#include "apps/editor/listgridmodel.h"

#include <QBrush>
#include <QColor>

namespace Talirex {

QVariant ListGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // Without a lookup, no row is marked.
    const bool marked = m_marked && m_marked(index.row());
    switch (role) {
    case MarkedRole:
        return marked;
    case Qt::BackgroundRole:
        return marked ? QVariant(QBrush(QColor(MarkedColour))) : QVariant();
    case Qt::ForegroundRole:
        return marked ? QVariant(QBrush(Qt::white)) : QVariant();
    case Qt::TextAlignmentRole:
        if (m_centred.contains(index.column()))
            return QVariant(Qt::AlignCenter);
        return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return TextGridModel::data(index, role);
    }
}

bool ListGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    std::optional<QString> text = value.toString();
    if (m_commit)
        text = m_commit(index.row(), index.column(), *text);
    // An empty optional from the hook refuses the edit, and the cell keeps its text.
    if (!text)
        return false;
    return TextGridModel::setData(index, *text, role);
}

void ListGridModel::setText(int row, int column, const QString &text)
{
    TextGridModel::setData(index(row, column), text, Qt::EditRole);
}

void ListGridModel::setRowTexts(int row, const QStringList &texts)
{
    for (int column = 0; column < columnCount(); ++column)
        setText(row, column, texts.value(column));
}

QList<QStringList> ListGridModel::allRows() const
{
    QList<QStringList> rows;
    rows.reserve(rowCount());
    for (int row = 0; row < rowCount(); ++row)
        rows.append(rowTexts(row));
    return rows;
}

void ListGridModel::resetRows(const QList<QStringList> &rows)
{
    clear();
    for (const QStringList &row : rows)
        appendRow(row);
    if (rows.isEmpty())
        appendRow({});
}

void ListGridModel::refreshAll()
{
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

} // namespace Talirex
