#pragma once

#include "core/printing/documenttemplate.h"

#include <QScrollArea>
#include <QSizeF>

class QPainter;

namespace Talirex {

// Documents drawn on screen the way they print: the same markup interpreter
// on the same painter surface, with the same page breaks, the fonts in
// points of the screen. It serves the layout editor (one endless sheet as
// wide as the view, redrawn at every change, no scrolling) and the on-screen
// copies of reports (pages one under the other, scrolled). No printer is
// involved.
//
// The contents are drawn again at every paint, so they must fill the same
// values each time they run.
class PrintPreview : public QScrollArea
{
    Q_OBJECT

public:
    explicit PrintPreview(QWidget *parent = nullptr);

    void setDocument(const DocumentTemplate &documentTemplate, const DocumentContent &content);
    // Several documents as one print job would draw them (printDocuments).
    void setDocuments(const DocumentTemplate &jobTemplate, const QList<JobDocument> &documents);
    // The printer slot's "Diacritic" switch.
    void setKeepDiacritics(bool keep);
    // The printable area of the paper in millimetres (a slot's printer gives
    // it as pageLayout().paintRect(QPageLayout::Millimeter)). Width 0: as
    // wide as the view, never scrolled sideways. Height 0: one endless sheet
    // without page breaks, as a receipt roll; otherwise pages of that height,
    // broken where the printer would.
    void setPaperSize(const QSizeF &millimetres);
    // Off: no scroll bars, and what runs past the bottom of the view is not
    // shown.
    void setScrollable(bool scrollable);

    // Draws what the preview shows onto another surface, from its top left
    // corner (a recording, to see what is drawn where).
    void drawOn(DrawSurface &surface) const;

    int pageCount() const { return m_pageCount; }
    // Page 0, 1, ... on the widget() that scrolls, in its pixels.
    QRect pageRect(int page) const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    class Canvas;
    struct Drawn {
        int pages = 1;
        int height = 0; // of what was drawn
    };

    // Draws the sheets and the documents at the painter's origin.
    Drawn drawPages(QPainter &painter) const;
    bool paged() const { return m_paperMillimetres.height() > 0; }
    int gap() const { return paged() ? PageGap : 0; }
    QSize sheetSize() const; // endless sheet: height of the view
    void relayout();

    static constexpr int PageGap = 8;

    DocumentTemplate m_template;
    QList<JobDocument> m_documents;
    bool m_keepDiacritics = true;
    QSizeF m_paperMillimetres;
    bool m_scrollable = true;
    int m_pageCount = 1;
    int m_sheetHeight = 0;
};

} // namespace Talirex
