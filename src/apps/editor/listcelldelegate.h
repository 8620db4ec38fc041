#pragma once

#include "ui/digitcolumndelegate.h"
#include "ui/maskedcelldelegate.h"

#include <QStringList>

#include <optional>

namespace Talirex {

// What a cell of an editor's list is and how it is edited and drawn.
enum class CellKind {
    Masked, // a code: typed through its mask
    Name, // free text of at most 255 characters
    Price, // typed through its mask, drawn on the digit pitch
    Vat, // a drop-down of the rates in use that also takes a typed rate
    Choice, // a drop-down of a fixed list (group, unit)
    Mark, // drawn as a check mark; never typed into
};

// One delegate per column. In a drop-down, Left, Right, Tab and Shift+Tab
// commit it and hand the grid one column to the left or right (moveColumn).
// Ins and Del (with any modifier) stay with a cell being typed into; a
// drop-down is committed and closed first, and they go to the window.
class ListCellDelegate : public DigitColumnDelegate
{
    Q_OBJECT
public:
    ListCellDelegate(CellKind kind, const QString &suiteMask, const QStringList &items, QObject *parent);

    CellKind kind() const { return m_kind; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

Q_SIGNALS:
    void moveColumn(int step);

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    CellKind m_kind;
    std::optional<CellMask> m_mask;
    QStringList m_items;
};

} // namespace Talirex
