/*
 * Draws on a QPainter. Template face names map to installed scalable families, and a QFont with
 * its device metrics is built and cached for the surface's current font. Text is measured and
 * drawn with control characters turned into spaces, and BMP, ICO and JPEG pictures are read
 * through QImageReader. Font resolution is lazy: currentQFont rebuilds only when font() differs
 * from the last resolved SurfaceFont, and metrics() calls it first so m_metrics always belongs to
 * the current font.
 */
#include "ui/paintersurface.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QHash>
#include <QImageReader>
#include <QPainter>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

enum class FontKind { Monospace, Serif, Sans };

// Order matters: the monospace words come first, so "DejaVu Sans Mono" is monospace, and "SANS"
// comes before the serif words, so "MS Sans Serif" is sans. An unmatched face counts as sans.
FontKind kindOfFace(const QString &face)
{
    const QString upper = face.toUpper();
    for (const char *word : {"COURIER", "MONO", "CONSOL", "FIXED", "TERMINAL", "TYPEWRITER"})
        if (upper.contains(QLatin1String(word)))
            return FontKind::Monospace;
    if (upper.contains(u"SANS"))
        return FontKind::Sans;
    for (const char *word : {"TIMES", "SERIF", "ROMAN", "GEORGIA", "GARAMOND", "BOOK"})
        if (upper.contains(QLatin1String(word)))
            return FontKind::Serif;
    return FontKind::Sans;
}

// Metric-compatible stand-ins for the Windows fonts first.
QStringList preferredFamilies(FontKind kind)
{
    switch (kind) {
    case FontKind::Monospace:
        return {u"Liberation Mono"_s, u"DejaVu Sans Mono"_s, u"Noto Sans Mono"_s, u"FreeMono"_s};
    case FontKind::Serif:
        return {u"Liberation Serif"_s, u"DejaVu Serif"_s, u"Noto Serif"_s, u"FreeSerif"_s};
    case FontKind::Sans:
        break;
    }
    return {u"Liberation Sans"_s, u"DejaVu Sans"_s, u"Noto Sans"_s, u"FreeSans"_s};
}

// Only smoothly scalable families count. A case-insensitive exact name wins. Otherwise the kind's
// preferred families are tried in order, and last the system's fixed or general font is used.
// "Courier CE", with no family of that name installed, gets Liberation Mono when that is
// installed.
QString findFamily(const QString &face)
{
    const QStringList families = QFontDatabase::families();
    const auto installed = [&](const QString &name) -> QString {
        for (const QString &family : families)
            if (family.compare(name, Qt::CaseInsensitive) == 0 && QFontDatabase::isSmoothlyScalable(family))
                return family;
        return {};
    };
    if (const QString exact = installed(face.trimmed()); !exact.isEmpty())
        return exact;
    const FontKind kind = kindOfFace(face);
    for (const QString &candidate : preferredFamilies(kind))
        if (const QString family = installed(candidate); !family.isEmpty())
            return family;
    return QFontDatabase::systemFont(kind == FontKind::Monospace ? QFontDatabase::FixedFont
                                                                 : QFontDatabase::GeneralFont)
        .family();
}

// An empty format makes drawPicture fail before the file is opened.
QByteArray readerFormat(PictureKind kind)
{
    switch (kind) {
    case PictureKind::Bitmap:
        return "bmp";
    case PictureKind::Icon:
        return "ico";
    case PictureKind::Jpeg:
        return "jpeg";
    case PictureKind::Metafile: // Qt reads no Windows metafiles
    case PictureKind::None:
        break;
    }
    return {};
}

// Qt lays out a tab as a jump to the next tab stop and a line feed as
// nothing; a printer draws every character in its own cell. Control
// characters only reach the surface through the character-code tag.
QString drawable(const QString &text)
{
    // Each character below 32 becomes one space, so a tab or line feed still takes one character
    // cell.
    QString result = text;
    for (QChar &c : result)
        if (c.unicode() < 32)
            c = u' ';
    return result;
}

} // namespace

PainterSurface::PainterSurface(QPainter &painter)
    : DrawSurface(SurfaceFont{u"Arial"_s, 10}),
      m_painter(painter)
{
    const QPaintDevice *device = painter.device();
    // A painter without a device gives an empty clip rectangle.
    setClipRect(device ? QRect(0, 0, device->width(), device->height()) : QRect());
}

QString PainterSurface::installedFamily(const QString &face)
{
    // The cache is shared by every surface and keyed by the upper-cased face, so the font database
    // is searched once per face name for the process.
    static QHash<QString, QString> cache;
    const QString key = face.toUpper();
    auto it = cache.constFind(key);
    if (it == cache.constEnd())
        it = cache.insert(key, findFamily(face));
    return *it;
}

QFont PainterSurface::currentQFont()
{
    // The whole SurfaceFont is compared, so a change of size or style also rebuilds the font and
    // its metrics.
    if (m_hasResolved && m_resolvedFor == font())
        return m_resolved;
    const SurfaceFont &wanted = font();
    QFont qfont(installedFamily(wanted.face));
    // Zero, negative and oversized sizes are clamped into 1..500, so a bad template size still
    // gives a drawable font.
    qfont.setPointSize(std::clamp(wanted.size, 1, MaxPointSize));
    qfont.setBold(wanted.bold);
    qfont.setItalic(wanted.italic);
    qfont.setUnderline(wanted.underline);
    // With kerning off, pair adjustments between neighbouring glyphs do not change a string's
    // advance.
    qfont.setKerning(false);
    m_resolved = qfont;
    m_resolvedFor = wanted;
    m_hasResolved = true;
    // The metrics are built for the painter's device, so widths and heights come out in device
    // pixels.
    m_metrics.emplace(m_resolved, m_painter.device());
    return m_resolved;
}

const QFontMetrics &PainterSurface::metrics()
{
    currentQFont();
    return *m_metrics;
}

int PainterSurface::textWidth(const QString &text)
{
    if (text.size() != 1)
        return metrics().horizontalAdvance(drawable(text));
    const SurfaceFont &f = font();
    // Arial 10 bold, not italic or underlined, gives the key "Arial|10|100". The face is taken as
    // written, so "arial" and "Arial" get separate tables.
    const QString key = f.face + u'|' + QString::number(f.size) + u'|' + QChar(u'0' + f.bold)
                        + QChar(u'0' + f.italic) + QChar(u'0' + f.underline);
    QHash<char16_t, int> &widths = m_characterWidths[key];
    const auto found = widths.constFind(text.front().unicode());
    if (found != widths.constEnd())
        return *found;
    // Measured after drawable, so a control character gets a space's width, as it is drawn.
    const int width = metrics().horizontalAdvance(drawable(text));
    widths.insert(text.front().unicode(), width);
    return width;
}

int PainterSurface::textHeight(const QString &)
{
    return metrics().height();
}

void PainterSurface::drawText(QPoint topLeft, const QString &drawnText)
{
    const QString text = drawable(drawnText);
    const QFont qfont = currentQFont();
    const QFontMetrics &fontMetrics = metrics();
    // The white cell uses the same advance and height that textWidth and textHeight report.
    if (backgroundMode() == BackgroundMode::Opaque)
        m_painter.fillRect(QRect(topLeft, QSize(fontMetrics.horizontalAdvance(text), fontMetrics.height())),
                           Qt::white);
    m_painter.setFont(qfont);
    m_painter.setPen(Qt::black);
    // QPainter draws text from its baseline, so the ascent turns the cell's top-left into the
    // baseline.
    m_painter.drawText(QPoint(topLeft.x(), topLeft.y() + fontMetrics.ascent()), text);
}

bool PainterSurface::drawPicture(QPoint topLeft, const QString &filePath, PictureKind kind)
{
    const QByteArray format = readerFormat(kind);
    if (format.isEmpty())
        return false;
    QImageReader reader(filePath, format);
    // EXIF orientation is ignored and the image is drawn as stored, at its pixel size.
    reader.setAutoTransform(false);
    const QImage image = reader.read();
    if (image.isNull())
        return false;
    m_painter.drawImage(topLeft, image);
    return true;
}

} // namespace Talirex
