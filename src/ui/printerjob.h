#pragma once

#include "core/printing/drawsurface.h"

#include <QPainter>
#include <QString>

#include <memory>

class QPrinter;

namespace Talirex {

class PainterSurface;

// One print job on a QPrinter: the markup draws on surface(), a page break
// asks for a new page. A printer without a queue to print to (a machine
// without printers) writes a PDF file into the spool folder, named after
// the job title and the time.
class PrinterJob : public PrintJob
{
public:
    explicit PrinterJob(QPrinter &printer);
    ~PrinterJob() override;
    PrinterJob(const PrinterJob &) = delete;
    PrinterJob &operator=(const PrinterJob &) = delete;

    // False with errorText() when the job cannot start.
    bool begin(const QString &title);
    DrawSurface &surface();
    void newPage() override;
    // Sends the job; false when the printer reported an error.
    bool end();

    QString outputFile() const { return m_outputFile; } // the PDF file, if any
    QString errorText() const { return m_error; }

private:
    QPrinter &m_printer;
    QPainter m_painter;
    std::unique_ptr<PainterSurface> m_surface;
    QString m_outputFile;
    QString m_error;
};

} // namespace Talirex
