/*
 * Runs one QPainter session on a QPrinter. begin picks a fallback printer when needed, sends PDF
 * output without a file name into a spool file, opens the painter and creates the PainterSurface.
 * end drops the surface before it ends the painter. surface() is valid only between a successful
 * begin and end.
 */
#include "ui/printerjob.h"

#include "core/printing/printspool.h"
#include "ui/paintersurface.h"
#include "ui/printerslot.h"

#include <QDateTime>
#include <QDir>
#include <QPrinter>

using namespace Qt::StringLiterals;

namespace Talirex {

PrinterJob::PrinterJob(QPrinter &printer)
    : m_printer(printer)
{
}

PrinterJob::~PrinterJob()
{
    // A job still active at destruction is ended, and its result is not reported.
    if (m_painter.isActive())
        end();
}

bool PrinterJob::begin(const QString &title)
{
    if (!printerIsAvailable(m_printer))
        selectFallbackPrinter(m_printer);
    m_printer.setDocName(title);
    m_printer.setCreator(u"Talirex"_s);
    // Only PDF output without a file name gets a spool folder, a 300 dpi resolution and a
    // generated name. A given file name is used as it is.
    if (m_printer.outputFormat() == QPrinter::PdfFormat && m_printer.outputFileName().isEmpty()) {
        const QString folder = spoolFolder();
        if (!QDir().mkpath(folder)) {
            m_error = u"Nelze vytvořit složku pro tisk do souboru: "_s + folder;
            return false;
        }
        m_printer.setResolution(300);
        m_printer.setOutputFileName(spoolFilePath(folder, title, QDateTime::currentDateTime()));
    }
    // Any PDF job records its file, and a native job leaves m_outputFile empty; the error wording
    // below depends on that.
    if (m_printer.outputFormat() == QPrinter::PdfFormat)
        m_outputFile = m_printer.outputFileName();
    if (!m_painter.begin(&m_printer)) {
        m_error = m_outputFile.isEmpty()
                      ? u"Nelze zahájit tisk na tiskárně "_s + m_printer.printerName() + u'.'
                      : u"Nelze zapsat tiskový soubor "_s + m_outputFile + u'.';
        return false;
    }
    m_surface = std::make_unique<PainterSurface>(m_painter);
    return true;
}

DrawSurface &PrinterJob::surface()
{
    return *m_surface;
}

void PrinterJob::newPage()
{
    m_printer.newPage();
}

bool PrinterJob::end()
{
    // The surface holds a reference to m_painter, so it goes first, even when the painter is no
    // longer active.
    m_surface.reset();
    if (!m_painter.isActive())
        return false;
    const bool ended = m_painter.end();
    // A painter that ended but left the printer in its error state still counts as a failed job.
    if (!ended || m_printer.printerState() == QPrinter::Error) {
        m_error = u"Tisk se nepodařilo dokončit."_s;
        return false;
    }
    return true;
}

} // namespace Talirex
