/*
 * Small painting helpers for grid cells and labels: a check mark drawn into a cell rectangle, and
 * a text colour chosen by the sign of a number.
 */
#include "ui/gridpainting.h"

#include "core/text/numbertext.h"

#include <QLabel>
#include <QPainter>
#include <QPolygon>

namespace Talirex {

void drawCheckMark(QPainter &painter, const QRect &rect, const QBrush &brush)
{
    // save and restore leave the caller's pen and render hints unchanged. For example, a 16×16
    // rectangle at (0, 0) gives w = h = 2 and the points (4, 8), (8, 12), (12, 4).
    painter.save();
    painter.fillRect(rect, brush);
    const int w = rect.width() / 8;
    const int h = rect.height() / 8;
    const int left = rect.x();
    const int top = rect.y();
    const int right = rect.x() + rect.width();
    const int bottom = rect.y() + rect.height();
    QPen pen(Qt::black, 2);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QPolygon line{QPoint(left + 2 * w, top + 4 * h), QPoint(left + 4 * w, bottom - 2 * h),
                        QPoint(right - 2 * w, top + 2 * h)};
    painter.drawPolyline(line);
    painter.restore();
}

QColor signColour(const QString &numberText)
{
    const double value = parseDecimalOr(numberText, 0.0);
    if (value > 0)
        return QColor(0, 128, 0);
    if (value < 0)
        return QColor(255, 0, 0);
    return QColor(0, 0, 0);
}

void colourBySign(QLabel &label)
{
    // The label's palette is copied and only its text role is changed, so its other colours stay.
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, signColour(label.text()));
    label.setPalette(palette);
}

} // namespace Talirex
