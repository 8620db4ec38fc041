/*
 * Draws the held documents on this widget through printDocuments, the same call a print job makes.
 * relayout runs one measuring pass on a one-pixel image to count the pages and, for an endless
 * sheet, the drawn height, and then sizes the scrolled canvas. The Canvas repeats the same pass at
 * every paint. SheetJob is the job printDocuments is given for page breaks: it moves the painter
 * down one sheet plus gap and clears the new sheet. Every setter and every resize calls relayout,
 * so the page count and canvas size follow the inputs.
 */
#include "ui/printpreview.h"

#include "ui/paintersurface.h"

#include <QImage>
#include <QPainter>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

// A page break moves the painter down to the next sheet.
class SheetJob : public PrintJob
{
public:
    // The step is the sheet height plus the gap. The first sheet is started here, so page one
    // exists even when no break ever comes.
    SheetJob(QPainter &painter, const QSize &sheet, int step)
        : m_painter(painter),
          m_sheet(sheet),
          m_step(step)
    {
        startSheet();
    }

    void newPage() override
    {
        // Translations add up: after n breaks the origin lies n steps down. With a 1123 pixel
        // sheet and a gap of 8, page 2 starts 2262 below the first sheet, which matches
        // pageRect(2).
        m_painter.translate(0, m_step);
        ++m_pages;
        startSheet();
    }

    int pages() const { return m_pages; }

private:
    void startSheet()
    {
        const QRect sheet(QPoint(0, 0), m_sheet);
        // The clip replaces the previous sheet's clip, so text that runs past the bottom stays out
        // of the gap and out of the next sheet.
        m_painter.setClipRect(sheet);
        m_painter.fillRect(sheet, Qt::white);
    }

    QPainter &m_painter;
    QSize m_sheet;
    int m_step;
    int m_pages = 1;
};

int millimetresToPixels(qreal millimetres, int dotsPerInch)
{
    // At 96 dpi, 210 mm gives 210 / 25.4 * 96 = 793.7, rounded to 794. The clamp keeps at least
    // one pixel and bounds very large sizes.
    return std::clamp(qRound(millimetres / 25.4 * dotsPerInch), 1, 1'000'000);
}

} // namespace

class PrintPreview::Canvas : public QWidget
{
public:
    explicit Canvas(PrintPreview &preview)
        : m_preview(preview)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().dark());
        // The gap is 0 for an endless sheet, so that sheet starts at the canvas corner.
        painter.translate(m_preview.gap(), m_preview.gap());
        m_preview.drawPages(painter);
    }

private:
    PrintPreview &m_preview;
};

PrintPreview::PrintPreview(QWidget *parent)
    : QScrollArea(parent)
{
    setWidget(new Canvas(*this));
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Sizes the canvas once even before any document is set.
    relayout();
}

void PrintPreview::setDocument(const DocumentTemplate &documentTemplate, const DocumentContent &content)
{
    setDocuments(documentTemplate, {JobDocument{.content = content}});
}

void PrintPreview::setDocuments(const DocumentTemplate &jobTemplate, const QList<JobDocument> &documents)
{
    m_template = jobTemplate;
    m_documents = documents;
    relayout();
}

void PrintPreview::setKeepDiacritics(bool keep)
{
    m_keepDiacritics = keep;
    relayout();
}

void PrintPreview::setPaperSize(const QSizeF &millimetres)
{
    m_paperMillimetres = millimetres;
    relayout();
}

void PrintPreview::setScrollable(bool scrollable)
{
    m_scrollable = scrollable;
    relayout();
}

void PrintPreview::drawOn(DrawSurface &surface) const
{
    // With no job there are no page breaks; everything goes on one sheet at the surface's origin.
    printDocuments(surface, nullptr, m_template, m_documents, m_keepDiacritics);
}

QRect PrintPreview::pageRect(int page) const
{
    const QSize sheet = sheetSize();
    // With a sheet 1123 high and a gap of 8, page 1 starts at 8 + 1 * 1131 = 1139.
    return QRect(QPoint(gap(), gap() + page * (sheet.height() + gap())), sheet);
}

void PrintPreview::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    relayout();
}

QSize PrintPreview::sheetSize() const
{
    // A width of 0 follows the view; the gap is 0 here unless the sheet is paged.
    const int width = m_paperMillimetres.width() > 0
                          ? millimetresToPixels(m_paperMillimetres.width(), logicalDpiX())
                          : std::max(1, viewport()->width() - 2 * gap());
    const int height
        = paged() ? millimetresToPixels(m_paperMillimetres.height(), logicalDpiY()) : m_sheetHeight;
    return {width, std::max(1, height)};
}

PrintPreview::Drawn PrintPreview::drawPages(QPainter &painter) const
{
    const QSize sheet = sheetSize();
    painter.save();
    SheetJob job(painter, sheet, sheet.height() + gap());
    PainterSurface surface(painter);
    surface.setClipRect(QRect(QPoint(0, 0), sheet));
    // The job is passed only for paged sheets, so an endless sheet never breaks.
    printDocuments(surface, paged() ? &job : nullptr, m_template, m_documents, m_keepDiacritics);
    // Adds the height of a sample line with an accented capital and descenders to the pen's y, so
    // the last line drawn counts whole.
    const int bottom = surface.penPosition().y() + surface.textHeight(u"AČy_§"_s);
    // Drops the sheet translations and clip before the painter goes back to its caller.
    painter.restore();
    return {job.pages(), bottom};
}

void PrintPreview::relayout()
{
    // A sheet as wide as the view is cut rather than scrolled sideways.
    const bool sideways = m_scrollable && m_paperMillimetres.width() > 0;
    setHorizontalScrollBarPolicy(sideways ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(m_scrollable ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // Reset to the view height before measuring, because sheetSize reads it for an endless sheet.
    m_sheetHeight = viewport()->height();
    // An endless sheet without scrolling shows nothing below the view, so there is nothing to
    // measure and it has one page.
    if (m_scrollable || paged()) {
        // A pass on an image of one pixel with the screen's resolution, so
        // that the fonts measure as they will draw.
        QImage scratch(1, 1, QImage::Format_RGB32);
        // Dots per metre is dpi divided by 0.0254: 96 dpi gives 3780.
        scratch.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
        scratch.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
        QPainter painter(&scratch);
        const Drawn drawn = drawPages(painter);
        m_pageCount = drawn.pages;
        // An endless scrolled sheet grows to what was drawn but never shrinks below the view.
        if (!paged() && m_scrollable)
            m_sheetHeight = std::max(m_sheetHeight, drawn.height);
    } else {
        m_pageCount = 1;
    }
    const QRect last = pageRect(m_pageCount - 1);
    // The canvas reaches the last page's bottom right edge plus one trailing gap.
    QSize canvas(last.right() + 1 + gap(), last.bottom() + 1 + gap());
    if (!m_scrollable)
        canvas = canvas.boundedTo(viewport()->size());
    // The canvas is kept at least one pixel square.
    widget()->resize(canvas.expandedTo(QSize(1, 1)));
    widget()->update();
}

} // namespace Talirex
