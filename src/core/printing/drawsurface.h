#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

namespace Talirex {

// What the markup interpreter draws on: a printer page, a PDF page, a
// preview on screen or a recording for tests. Font, background mode, pen
// position and clip rectangle belong to the surface and stay as they are
// between calls until somebody changes them. Positions and sizes are
// integer surface units (device pixels of the printer or of the screen).

struct SurfaceFont {
    QString face; // as the templates name it ("COURIER", "Arial")
    int size = 10; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;

    friend bool operator==(const SurfaceFont &, const SurfaceFont &) = default;
};

enum class BackgroundMode {
    Opaque, // text cells are filled with the background colour first
    Transparent, // glyphs only
};

// The picture formats a template may name, told by the file's extension.
enum class PictureKind { None, Bitmap, Icon, Metafile, Jpeg };
PictureKind pictureKindOf(const QString &fileName);

class DrawSurface
{
public:
    virtual ~DrawSurface() = default;

    const SurfaceFont &font() const { return m_font; }
    void setFont(const SurfaceFont &font) { m_font = font; }
    BackgroundMode backgroundMode() const { return m_backgroundMode; }
    void setBackgroundMode(BackgroundMode mode) { m_backgroundMode = mode; }
    QPoint penPosition() const { return m_pen; }
    void moveTo(QPoint position) { m_pen = position; }

    // The drawable area. Its bottom edge is top + height (exclusive), the
    // first row below the area.
    QRect clipRect() const { return m_clip; }
    void setClipRect(const QRect &clip) { m_clip = clip; }
    int clipBottom() const { return m_clip.y() + m_clip.height(); }

    // Extent of the text in the current font.
    virtual int textWidth(const QString &text) = 0;
    virtual int textHeight(const QString &text) = 0;
    // Draws the text in the current font and background mode with its
    // top-left corner at `topLeft`.
    virtual void drawText(QPoint topLeft, const QString &text) = 0;
    // Draws the picture file unscaled with its top-left corner at
    // `topLeft`; false when it cannot be loaded or drawn.
    virtual bool drawPicture(QPoint topLeft, const QString &filePath, PictureKind kind) = 0;

protected:
    explicit DrawSurface(const SurfaceFont &defaultFont = {})
        : m_font(defaultFont)
    {
    }

private:
    SurfaceFont m_font;
    BackgroundMode m_backgroundMode = BackgroundMode::Opaque;
    QPoint m_pen;
    QRect m_clip;
};

// The running print job as the markup interpreter needs it.
class PrintJob
{
public:
    virtual ~PrintJob() = default;
    virtual void newPage() = 0;
};

} // namespace Talirex
