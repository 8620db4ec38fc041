#pragma once

#include "core/printing/drawsurface.h"

#include <QFont>
#include <QFontMetrics>
#include <QHash>

#include <optional>

class QPainter;

namespace Talirex {

// The drawing surface on a QPainter: printer pages, PDF files, previews on
// screen. Units are the device's pixels, font sizes are points of the
// device. Face names of the templates map to installed fonts of the same
// kind ("COURIER", "Courier CE" to a monospace font, "Arial" to a sans
// font). In opaque mode text cells are filled white behind the glyphs.
class PainterSurface : public DrawSurface
{
public:
    // The clip rectangle starts as the whole device; the pen at (0, 0).
    explicit PainterSurface(QPainter &painter);

    int textWidth(const QString &text) override;
    int textHeight(const QString &text) override;
    void drawText(QPoint topLeft, const QString &text) override;
    bool drawPicture(QPoint topLeft, const QString &filePath, PictureKind kind) override;

    // The surface's current font as Qt draws it.
    QFont currentQFont();
    // The installed family that stands for a template's face name.
    static QString installedFamily(const QString &face);

    static constexpr int MaxPointSize = 500;

private:
    const QFontMetrics &metrics();

    QPainter &m_painter;
    SurfaceFont m_resolvedFor;
    QFont m_resolved;
    bool m_hasResolved = false;
    std::optional<QFontMetrics> m_metrics; // of m_resolved on the device
    // Widths of single characters per font: the markup measures all 256 at
    // every call to find its cell width.
    QHash<QString, QHash<char16_t, int>> m_characterWidths;
};

} // namespace Talirex
