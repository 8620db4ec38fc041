#pragma once

#include <QList>
#include <QStyledItemDelegate>

class QFontMetrics;

namespace Talirex {

// Draws a grid cell's text right-aligned with its digits on the pitch of
// "0", so that digits stand in columns whatever the font: the text ends 3
// pixels left of the cell's right edge, 1 pixel below the cell's top.
//
// Each digit takes a slot as wide as "0"; every other character (the
// decimal comma, a sign, "%") takes only its own width. A comma in a
// digit-wide slot would leave a gap after it ("58, 00"); at its own width
// it stands where it does in ordinary text. The columns still line up,
// because the texts of one column end alike (money always has two decimals
// after its comma, a rate always ends with "%").
class DigitColumnDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};

// Where each character of the text starts, for a cell whose right edge is
// at rightEdge (the x just outside the cell).
QList<int> digitColumnPositions(const QFontMetrics &metrics, const QString &text, int rightEdge);

} // namespace Talirex
