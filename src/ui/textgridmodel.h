#pragma once

#include "ui/sortabletablemodel.h"

#include <QList>
#include <QSet>
#include <QStringList>

namespace Talirex {

// A grid whose records are rows of texts, for lists the windows fill line by
// line (results, the staff list): every row has one text per column.
class TextGridModel : public SortableTableModel
{
    Q_OBJECT
public:
    explicit TextGridModel(const QStringList &headers, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool removeRows(int row, int count, const QModelIndex &parent = {}) override;

    // Columns the user may type into; none unless set.
    void setEditableColumns(const QSet<int> &columns) { m_editable = columns; }

    // A new last row: the texts fill the first columns (as many as there are
    // columns and texts), the other cells are empty.
    void appendRow(const QStringList &texts);
    // An empty row at the position; the rows from there move down.
    void insertEmptyRow(int row);
    // Empties every cell of the row.
    void clearRow(int row);
    void clear();

    QString text(int row, int column) const;
    const QStringList &rowTexts(int row) const { return m_rows.at(row); }

protected:
    void reorderRows(const QList<int> &order) override;

private:
    QStringList m_headers;
    QList<QStringList> m_rows;
    QSet<int> m_editable;
};

} // namespace Talirex
