#include "ui/digitcolumndelegate.h"

#include <QApplication>
#include <QPainter>

namespace Talirex {

void DigitColumnDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const
{
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    const QString text = index.data(Qt::DisplayRole).toString();
    const QFontMetrics metrics(option.font);
    const int cellWidth = metrics.horizontalAdvance(u'0');
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    painter->setFont(option.font);
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    int x = option.rect.right() - 3 - cellWidth;
    for (qsizetype i = text.size() - 1; i >= 0; --i, x -= cellWidth)
        painter->drawText(QRect(x, option.rect.top() + 1, cellWidth * 2, option.rect.height() - 1),
                          Qt::AlignLeft | Qt::AlignTop, QString(text[i]));
    painter->restore();
}

} // namespace Talirex
