/*
 * Paints a cell in two passes: the style draws the background and selection with the text removed,
 * then each character is drawn on its own at x positions that digitColumnPositions computes from
 * right to left.
 */
#include "ui/digitcolumndelegate.h"

#include <QApplication>
#include <QPainter>

namespace Talirex {

namespace {

// Every digit takes the width of "0", so digits line up even in proportional fonts. Other
// characters keep their own width.
int slotWidth(const QFontMetrics &metrics, QChar c)
{
    return c.isDigit() ? metrics.horizontalAdvance(u'0') : metrics.horizontalAdvance(c);
}

} // namespace

QList<int> digitColumnPositions(const QFontMetrics &metrics, const QString &text, int rightEdge)
{
    QList<int> positions(text.size());
    // Positions are computed from the last character backwards, starting 3 pixels inside the right
    // edge. Example: "12,50" with "0" 7 px, "," 3 px and rightEdge 100 starts x at 97, giving "0"
    // 90, "5" 83, "," 80, "2" 73 and "1" 66.
    int x = rightEdge - 3;
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        x -= slotWidth(metrics, text[i]);
        positions[i] = x;
    }
    return positions;
}

void DigitColumnDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const
{
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    // Clearing the text makes the style paint only the background and selection, not a second copy
    // of the text.
    background.text.clear();
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    const QString text = index.data(Qt::DisplayRole).toString();
    const QFontMetrics metrics(option.font);
    const QList<int> positions = digitColumnPositions(metrics, text, option.rect.x() + option.rect.width());
    const bool selected = option.state & QStyle::State_Selected;
    painter->save();
    painter->setFont(option.font);
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int width = slotWidth(metrics, text[i]);
        // The box is twice the slot width so a glyph wider than its slot is not clipped. Left
        // alignment pins each glyph to its computed start.
        painter->drawText(QRect(positions[i], option.rect.top() + 1, width * 2, option.rect.height() - 1),
                          Qt::AlignLeft | Qt::AlignTop, QString(text[i]));
    }
    painter->restore();
}

} // namespace Talirex
