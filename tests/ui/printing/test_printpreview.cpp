// The preview draws what a print job draws: the same pages, pixel for pixel,
// as the markup on a painter surface over images of the screen's resolution.

#include "printingtesthelpers.h"
#include "ui/paintersurface.h"
#include "ui/printpreview.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QtTest>

#include <deque>

using namespace Talirex;
using namespace Qt::StringLiterals;
using namespace printingtest;

namespace {

// A print job onto images, one per page.
class ImagePages : public PrintJob
{
public:
    // Opens the first page at once, so the painter is active before anything draws and pageCount()
    // starts at 1.
    ImagePages(const QSize &size, int dpiX, int dpiY)
        : m_size(size),
          m_dpiX(dpiX),
          m_dpiY(dpiY)
    {
        addPage();
    }
    // The painter is ended before addPage begins it on the new image, because one QPainter can
    // paint on only one device at a time.
    void newPage() override
    {
        m_painter.end();
        addPage();
    }
    QPainter &painter() { return m_painter; }
    // Ending the painter finishes the last page; call it once drawing is done. The deque is then
    // copied into a list in page order.
    QList<QImage> finish()
    {
        m_painter.end();
        return {m_pages.begin(), m_pages.end()};
    }
    // While drawing, pageCount() - 1 is the index of the page being painted, which TracingSurface
    // stores with each text.
    int pageCount() const { return int(m_pages.size()); }

private:
    // Converts the DPI to dots per meter: 96 / 0.0254 = 3779.5, stored as 3780. The white fill
    // makes the blank areas of every page white. Then the painter begins on the new page.
    void addPage()
    {
        QImage &page = m_pages.emplace_back(m_size, QImage::Format_RGB32);
        page.setDotsPerMeterX(qRound(m_dpiX / 0.0254));
        page.setDotsPerMeterY(qRound(m_dpiY / 0.0254));
        page.fill(Qt::white);
        m_painter.begin(&page);
    }

    QSize m_size;
    int m_dpiX;
    int m_dpiY;
    // emplace_back on a deque leaves the earlier elements where they are, so the page being
    // painted never moves.
    std::deque<QImage> m_pages; // the painter keeps the address of its page
    // Declared after m_pages, so it is destroyed first and never outlives the image it paints on.
    QPainter m_painter;
};

// The painter surface, noting where each text went.
class TracingSurface : public PainterSurface
{
public:
    // rect is in page coordinates. Its size is the surface's own measure of the text, so verifyInk
    // can look for ink exactly there.
    struct Drawn {
        int page;
        QRect rect;
        QString text;
    };
    TracingSurface(QPainter &painter, const ImagePages &pages)
        : PainterSurface(painter),
          m_pages(pages)
    {
    }
    // Draws first, then records which page was current at that moment. A text drawn after
    // newPage() is therefore tagged with the new page.
    void drawText(QPoint topLeft, const QString &text) override
    {
        PainterSurface::drawText(topLeft, text);
        m_drawn.append(
            {m_pages.pageCount() - 1, QRect(topLeft, QSize(textWidth(text), textHeight(text))), text});
    }
    const QList<Drawn> &drawn() const { return m_drawn; }

private:
    // The surface keeps only a reference. In printOnImages the pages are declared first and so
    // outlive the surface.
    const ImagePages &m_pages;
    QList<Drawn> m_drawn;
};

struct Expected {
    QList<QImage> pages;
    QList<TracingSurface::Drawn> texts;
};

// Prints at the widget's logical DPI, so the images have the preview's pixel scale. With paged
// false no job is passed to printDocuments, and endlessSheet compares only the first image.
Expected printOnImages(const QSize &page, const QWidget &screen, const DocumentTemplate &jobTemplate,
                       const QList<JobDocument> &documents, bool keepDiacritics, bool paged)
{
    ImagePages pages(page, screen.logicalDpiX(), screen.logicalDpiY());
    TracingSurface surface(pages.painter(), pages);
    printDocuments(surface, paged ? &pages : nullptr, jobTemplate, documents, keepDiacritics);
    // Copied out, because the surface is destroyed when this function returns.
    const QList<TracingSurface::Drawn> texts = surface.drawn();
    return {pages.finish(), texts};
}

// Grabs the preview's whole inner widget, including what is scrolled out of view. It is converted
// to RGB32 so that it compares equal to the ImagePages images.
QImage grabCanvas(PrintPreview &preview)
{
    return preview.widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Clips rect to the image first. An empty clip runs no loop and gives false. Any pixel darker than
// mid-gray counts as ink.
bool hasInk(const QImage &image, const QRect &rect)
{
    const QRect inside = rect.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                return true;
    return false;
}

// Every text that is not blanks left ink where it was drawn.
void verifyInk(const QImage &canvas, const QList<TracingSurface::Drawn> &texts,
               const std::function<QRect(int)> &pageRect)
{
    // The final check needs more than three inked texts, so the test cannot pass when every text
    // was blank or clipped away.
    int inked = 0;
    for (const TracingSurface::Drawn &text : texts) {
        const QRect page = pageRect(text.page);
        // Moves the page-relative rectangle onto the canvas, then clips it to the page, so text
        // that runs past an edge is checked only where it shows.
        const QRect where = text.rect.translated(page.topLeft()).intersected(page);
        if (text.text.trimmed().isEmpty() || where.isEmpty())
            continue;
        QVERIFY2(hasInk(canvas, where),
                 qPrintable(u"no ink for \"%1\" on page %2"_s.arg(text.text).arg(text.page)));
        ++inked;
    }
    QVERIFY(inked > 3);
}

// The fourth part is the discount section, which endlessSheet overwrites on each pass. The <%NAME>
// fields are filled from sampleContent.
const DocumentTemplate editedTemplate{u"<FONT Arial><SIZE 12><B>Hospůdka</B><P>Stůl <%STUL><P>"_s,
                                      u"<FT-14_<%JIDLO>><FN<%JIDLO.CELKEM>_-9_2><P>"_s,
                                      u"Celkem <FN<%CELKEM>_-9_2><P>Děkujeme!<P>"_s,
                                      u"Sleva <%SLEVA> %<P>"_s};

// A single item line. STUL and SLEVA are set for the header, CELKEM for the footer. With SLEVA 10
// the discount section yields the "Sleva 10 %" checked in endlessSheet.
DocumentContent sampleContent()
{
    DocumentContent content;
    content.setHeaderVariables = [](NameValueList &v) {
        v.setValue(u"STUL"_s, u"1"_s);
        v.setValue(u"SLEVA"_s, u"10"_s);
    };
    content.lineCount = 1;
    content.setLineVariables = [](NameValueList &v, qsizetype) {
        ItemRecord item;
        item.code = 1234;
        item.price = 56.7f;
        item.count = 8;
        setItemVariables(v, item, u"sekaná na paprice s knedlíkem"_s);
    };
    content.setFooterVariables = [](NameValueList &v) { v.setValue(u"CELKEM"_s, u"12434,50"_s); };
    return content;
}

} // namespace

class TestPrintPreview : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pagesAsPrinted_data()
    {
        QTest::addColumn<bool>("keepDiacritics");
        QTest::newRow("with diacritics") << true;
        QTest::newRow("without diacritics") << false;
    }
    // Prints the same receipts onto images and compares each page of the grabbed preview bit for
    // bit with them, then checks that every text left ink.
    void pagesAsPrinted()
    {
        QFETCH(bool, keepDiacritics);
        PrintPreview preview;
        preview.resize(300, 250);
        preview.setPaperSize(QSizeF(60, 45));
        preview.setKeepDiacritics(keepDiacritics);
        const QList<JobDocument> receipts{{.content = receiptContent(2)}, {.content = receiptContent(1)}};
        preview.setDocuments(receiptTemplate(), receipts);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));

        const QSize page = preview.pageRect(0).size();
        const int dotsPerInch = preview.logicalDpiX();
        // Page width in pixels is millimetres / 25.4 * DPI. At 96 DPI that is 60 / 25.4 * 96 =
        // 226.8, rounded to 227.
        QCOMPARE(page.width(), qRound(60 / 25.4 * dotsPerInch));
        const Expected expected
            = printOnImages(page, preview, receiptTemplate(), receipts, keepDiacritics, true);
        QVERIFY2(expected.pages.size() > 1, "the receipts should need several pages");
        QCOMPARE(preview.pageCount(), expected.pages.size());
        const QImage canvas = grabCanvas(preview);
        // Because the grab includes the scrolled-out part, it is taller than the visible viewport.
        QVERIFY(canvas.height() > preview.viewport()->height()); // it scrolls
        for (int i = 0; i < preview.pageCount(); ++i)
            QVERIFY2(canvas.copy(preview.pageRect(i)) == expected.pages.at(i),
                     qPrintable(u"page %1"_s.arg(i)));
        verifyInk(canvas, expected.texts, [&](int i) { return preview.pageRect(i); });
    }

    // The layout editor's sheet: as wide as the view, Header, Body, Sleva and
    // Footer drawn once, redrawn at every change; cut at the bottom or, for a
    // receipt roll, scrolled.
    void endlessSheet_data()
    {
        QTest::addColumn<bool>("scrollable");
        QTest::addColumn<qreal>("paperWidth");
        QTest::newRow("layout editor") << false << 0.0;
        QTest::newRow("receipt roll") << true << 80.0;
    }
    // Sets a full discount section and then a half-typed one. Each must redraw at once onto a
    // single page that matches the print.
    void endlessSheet()
    {
        QFETCH(bool, scrollable);
        QFETCH(qreal, paperWidth);
        PrintPreview preview;
        preview.resize(260, 90);
        preview.setScrollable(scrollable);
        preview.setPaperSize(QSizeF(paperWidth, 0));
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));

        DocumentTemplate edited = editedTemplate;
        for (const QString &typed : {u"<P>Sleva <%SLEVA> %<P>"_s, u"<P>Slev"_s}) {
            edited.discount = typed;
            const QList<JobDocument> documents{{.content = sampleContent(), .withDiscountSection = true}};
            preview.setDocuments(edited, documents);
            const QImage canvas = grabCanvas(preview);
            QCOMPARE(preview.pageCount(), 1);
            // QTRY_COMPARE, because the scroll bar may show or hide only after further layout
            // events.
            QTRY_COMPARE(preview.verticalScrollBar()->isVisible(), scrollable);
            if (scrollable)
                QVERIFY(canvas.height() > preview.viewport()->height());
            else
                QCOMPARE(canvas.size(), preview.viewport()->size());
            if (paperWidth > 0)
                QCOMPARE(canvas.width(), qRound(paperWidth / 25.4 * preview.logicalDpiX()));

            // Printed onto an image of the canvas's own size, with no page breaks.
            const Expected expected = printOnImages(canvas.size(), preview, edited, documents, true, false);
            QVERIFY(canvas == expected.pages.first());
            verifyInk(canvas, expected.texts, [&](int) { return canvas.rect(); });
            // A failed QVERIFY inside verifyInk returns only from verifyInk, so the loop stops
            // here instead of checking texts after a failure.
            if (QTest::currentTestFailed())
                return;
            QStringList texts;
            for (const TracingSurface::Drawn &text : expected.texts)
                texts.append(text.text);
            // The footer's total is drawn just before the thank-you line.
            QVERIFY2(texts.join(u'|').contains(u"12434,50|Děkujeme!"_s), qPrintable(texts.join(u'|')));
            // The half-typed "<P>Slev" draws as plain text. The full section substitutes SLEVA.
            QVERIFY(texts.contains(typed == u"<P>Slev"_s ? u"Slev"_s : u"Sleva 10 %"_s));
        }
    }
};

QTEST_MAIN(TestPrintPreview)
#include "test_printpreview.moc"
