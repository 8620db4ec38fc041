/*
 * Implements a surface that stores each text, picture and page break as an Operation stamped with
 * the current page, instead of drawing anything. recordNewPage increments the page before storing
 * its marker, so the marker and everything recorded after it carry the new number. lines()
 * regroups the stored texts into printed rows.
 */
#include "core/printing/recordingsurface.h"

#include <QFile>
#include <QMap>

#include <utility>

using namespace Qt::StringLiterals;

namespace Talirex {

RecordingSurface::RecordingSurface(const QRect &clip)
    : DrawSurface(SurfaceFont{u"Recording"_s, 10})
{
    setClipRect(clip);
}

int RecordingSurface::characterWidth(QChar c, bool bold)
{
    static const QString narrow = u"il.,:;'|!"_s;
    static const QString wide = u"MWmw"_s;
    const int width = narrow.contains(c) ? 4 : wide.contains(c) ? 16 : 10;
    return bold ? width + 2 : width;
}

int RecordingSurface::textWidth(const QString &text)
{
    int width = 0;
    for (const QChar c : text)
        width += characterWidth(c, font().bold);
    return width;
}

int RecordingSurface::textHeight(const QString &)
{
    return 2 * font().size;
}

void RecordingSurface::drawText(QPoint topLeft, const QString &text)
{
    m_operations.append({Operation::Text, topLeft, text, font(), backgroundMode(), m_page});
}

bool RecordingSurface::drawPicture(QPoint topLeft, const QString &filePath, PictureKind kind)
{
    QFile file(filePath);
    // A picture counts as drawn only if its kind is known and its file opens and is not empty. On
    // false, the markup printer writes its "Graphic error" text in the picture's place.
    if (kind == PictureKind::None || !file.open(QIODevice::ReadOnly) || file.size() == 0)
        return false;
    m_operations.append({Operation::Picture, topLeft, filePath, font(), backgroundMode(), m_page});
    return true;
}

void RecordingSurface::recordNewPage()
{
    ++m_page;
    m_operations.append({Operation::newPage, penPosition(), {}, font(), backgroundMode(), m_page});
}

QList<RecordingSurface::Operation> RecordingSurface::texts() const
{
    QList<Operation> result;
    for (const Operation &op : m_operations)
        if (op.kind == Operation::Text)
            result.append(op);
    return result;
}

QStringList RecordingSurface::lines() const
{
    // QMap keeps its keys sorted, so rows come out by page and then by y, and the pieces within a
    // row by x. Two texts drawn at the same point are joined in drawing order.
    QMap<std::pair<int, int>, QMap<int, QString>> byLine; // (page, y) -> x -> text
    for (const Operation &op : m_operations)
        if (op.kind == Operation::Text)
            byLine[{op.page, op.at.y()}][op.at.x()] += op.text;
    QStringList result;
    for (const auto &line : std::as_const(byLine)) {
        QString text;
        for (const QString &piece : line)
            text += piece;
        result.append(text);
    }
    return result;
}

} // namespace Talirex
