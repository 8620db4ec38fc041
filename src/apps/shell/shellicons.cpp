/*
 * Draws every shell icon in code as a rounded coloured tile with a white pictogram, laid out in
 * 64-unit coordinates and scaled to the pixel size asked for. tileFor maps a name to a background
 * colour and a drawing function. drawTile paints the tile and then the pictogram into a
 * transparent pixmap. shellIcon bundles 32, 48 and 64 pixel renderings into one QIcon, and the
 * logo reuses the register pictogram on its own background.
 */
#include "apps/shell/shellicons.h"

#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

// Every icon is drawn on a 64-unit grid and scaled to the pixmap.
constexpr int grid = 64;

// A background colour and a function that paints the pictogram in grid units on a painter that is
// already scaled.
struct Tile {
    QColor background;
    void (*draw)(QPainter &);
};

// Width is in grid units, so the default 4 becomes 2 pixels at size 32; round caps and joins keep
// the strokes soft.
QPen line(const QColor &colour = Qt::white, qreal width = 4)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void drawRegister(QPainter &p)
{
    p.setPen(line());
    p.setBrush(Qt::NoBrush);
    p.drawRect(14, 30, 36, 20);
    p.drawRect(20, 14, 24, 10);
    p.drawLine(32, 24, 32, 30);
    p.setPen(line(Qt::white, 3));
    for (int x = 20; x <= 44; x += 8)
        p.drawPoint(x, 38);
    p.drawLine(20, 44, 44, 44);
}

void drawTakings(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRect(14, 36, 8, 14);
    p.drawRect(28, 26, 8, 24);
    p.drawRect(42, 16, 8, 34);
    p.setPen(line(Qt::white, 3));
    p.drawLine(12, 52, 52, 52);
}

void drawConsumption(QPainter &p)
{
    p.setPen(line());
    p.setBrush(Qt::NoBrush);
    QPainterPath pot;
    pot.moveTo(14, 26);
    pot.lineTo(18, 50);
    pot.lineTo(46, 50);
    pot.lineTo(50, 26);
    p.drawPath(pot);
    p.drawLine(10, 26, 54, 26);
    // Qt angles are in sixteenths of a degree; a start of 0 with a span of 180 degrees draws the
    // upper half of each ellipse.
    p.drawArc(22, 10, 8, 12, 0, 180 * 16);
    p.drawArc(34, 10, 8, 12, 0, 180 * 16);
}

void drawEditor(QPainter &p)
{
    p.setPen(line());
    p.setBrush(Qt::NoBrush);
    p.drawRect(16, 12, 32, 40);
    p.setPen(line(Qt::white, 3));
    for (int y = 22; y <= 42; y += 8)
        p.drawLine(22, y, 42, y);
}

void drawMirror(QPainter &p)
{
    p.setPen(line());
    p.setBrush(Qt::NoBrush);
    p.drawLine(32, 12, 32, 52);
    p.drawLine(14, 20, 50, 20);
    p.drawLine(22, 52, 42, 52);
    // A start of 180 degrees with a span of 180 draws the lower half of each ellipse.
    p.drawArc(8, 22, 14, 12, 180 * 16, 180 * 16);
    p.drawArc(42, 22, 14, 12, 180 * 16, 180 * 16);
}

void drawDocuments(QPainter &p)
{
    p.setPen(line());
    p.setBrush(Qt::NoBrush);
    p.drawRect(14, 28, 36, 16);
    p.drawRect(20, 12, 24, 16);
    p.drawRect(20, 40, 24, 14);
    p.setPen(line(Qt::white, 2));
    p.drawLine(24, 46, 40, 46);
    p.drawLine(24, 50, 36, 50);
}

void drawKey(QPainter &p)
{
    p.setPen(line());
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(22, 32), 9, 9);
    p.drawLine(31, 32, 52, 32);
    p.drawLine(46, 32, 46, 40);
    p.drawLine(40, 32, 40, 38);
}

void drawGear(QPainter &p)
{
    p.setPen(line(Qt::white, 6));
    // Eight teeth, each a line from radius 14 to 20, turned a further 45 degrees about the centre;
    // save and restore stop each rotation from adding onto the next.
    for (int i = 0; i < 8; ++i) {
        p.save();
        p.translate(32, 32);
        p.rotate(i * 45);
        p.drawLine(0, 14, 0, 20);
        p.restore();
    }
    p.setPen(line());
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(32, 32), 13, 13);
    p.drawEllipse(QPointF(32, 32), 5, 5);
}

void drawPerson(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(32, 22), 9, 9);
    QPainterPath body;
    body.moveTo(14, 52);
    // One cubic from (14,52) to (50,52) with both control points at y 34 peaks at y 38.5, then
    // closes back along the bottom.
    body.cubicTo(14, 34, 50, 34, 50, 52);
    body.closeSubpath();
    p.drawPath(body);
}

void drawRemote(QPainter &p)
{
    p.setPen(line(Qt::white, 3));
    p.setBrush(Qt::NoBrush);
    p.drawRect(8, 14, 20, 14);
    p.drawRect(36, 36, 20, 14);
    p.drawLine(18, 28, 18, 34);
    p.drawLine(46, 50, 46, 54);
    p.setPen(line(Qt::white, 4));
    p.drawLine(26, 44, 34, 44);
    p.drawLine(30, 40, 34, 44);
    p.drawLine(30, 48, 34, 44);
    p.drawLine(38, 20, 30, 20);
    p.drawLine(34, 16, 30, 20);
    p.drawLine(34, 24, 30, 20);
}

void drawHelp(QPainter &p)
{
    QFont font;
    font.setBold(true);
    font.setPixelSize(44);
    p.setFont(font);
    p.setPen(Qt::white);
    // The pixel size is in grid units like everything else, so the glyph scales with the tile.
    p.drawText(QRect(0, 0, grid, grid), Qt::AlignCenter, u"?"_s);
}

void drawExit(QPainter &p)
{
    p.setPen(line(Qt::white, 5));
    p.setBrush(Qt::NoBrush);
    // Starts at 120 degrees and sweeps 300, leaving a 60-degree gap at the top where the vertical
    // stroke goes.
    p.drawArc(QRectF(16, 16, 32, 32), 120 * 16, 300 * 16);
    p.drawLine(32, 10, 32, 32);
}

void drawNothing(QPainter &) { }

Tile tileFor(const QString &name)
{
    // Matching ignores case, so upper-case special names such as "HELP" and lower-case executable
    // names share one table.
    const QString key = name.toLower();
    if (key == u"pokladna")
        return {QColor(0x2e, 0x7d, 0x32), drawRegister};
    if (key == u"trzby")
        return {QColor(0x15, 0x65, 0xc0), drawTakings};
    if (key == u"spotreba")
        return {QColor(0xef, 0x6c, 0x00), drawConsumption};
    if (key == u"editor")
        return {QColor(0x6a, 0x1b, 0x9a), drawEditor};
    if (key == u"zrcadlo")
        return {QColor(0x00, 0x83, 0x8f), drawMirror};
    if (key == u"podklady")
        return {QColor(0x45, 0x5a, 0x64), drawDocuments};
    if (key == u"majitel")
        return {QColor(0x8d, 0x6e, 0x63), drawKey};
    if (key == u"nastav")
        return {QColor(0x54, 0x6e, 0x7a), drawGear};
    if (key == u"identify")
        return {QColor(0x00, 0x69, 0x5c), drawPerson};
    if (key == u"remote")
        return {QColor(0x28, 0x35, 0x93), drawRemote};
    if (key == u"help")
        return {QColor(0xf9, 0xa8, 0x25), drawHelp};
    if (key == u"exit")
        return {QColor(0xc6, 0x28, 0x28), drawExit};
    // Any other name gets a grey tile with no pictogram.
    return {QColor(0x75, 0x75, 0x75), drawNothing};
}

QPixmap drawTile(const Tile &tile, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Example: size 48 scales by 0.75, so the 60-unit tile, inset 2 units on each side, spans 45
    // pixels.
    p.scale(qreal(size) / grid, qreal(size) / grid);
    p.setPen(Qt::NoPen);
    p.setBrush(tile.background);
    p.drawRoundedRect(QRectF(2, 2, grid - 4, grid - 4), 10, 10);
    tile.draw(p);
    return pixmap;
}

} // namespace

QIcon shellIcon(const QString &name)
{
    const Tile tile = tileFor(name);
    QIcon icon;
    // One pixmap per size lets QIcon pick the closest rendering instead of scaling one bitmap.
    for (int size : {32, 48, 64})
        icon.addPixmap(drawTile(tile, size));
    return icon;
}

QPixmap shellLogo(int size)
{
    return drawTile({QColor(0x8e, 0x24, 0x2a), drawRegister}, size);
}

} // namespace Talirex
