#pragma once

#include <QStyledItemDelegate>

namespace Talirex {

// Draws a grid cell's text right-aligned one character per "0" width, so
// that digits stand in columns whatever the font: the last character starts
// 3 pixels plus the width of "0" left of the cell's right edge, each earlier
// one a "0" width further left, 1 pixel below the cell's top.
class DigitColumnDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};

} // namespace Talirex
