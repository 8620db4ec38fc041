#pragma once

#include <QBrush>
#include <QColor>
#include <QRect>
#include <QString>

class QLabel;
class QPainter;

namespace Talirex {

// The check mark of the grids' mark columns (a dish with a recipe, a
// composite raw material): the rectangle filled with the brush, then a black
// line 2 pixels wide from (left + 2w, top + 4h) to (left + 4w, bottom - 2h)
// to (right - 2w, top + 2h), w and h being the width and height divided by 8
// (rounded toward zero). Right and bottom are the edges just outside the
// rectangle (x + width, y + height), as the cell's own rectangle has them.
void drawCheckMark(QPainter &painter, const QRect &rect, const QBrush &brush);

// The colour of a number's text: green above 0, red below, black for 0. The
// text is read with the decimal comma; a text that is not a number counts
// as 0.
QColor signColour(const QString &numberText);
// Colours the label's text by the sign of the number it shows.
void colourBySign(QLabel &label);

} // namespace Talirex
