/*
 * Prints documents on one numbered printer slot. It loads the slot's settings into a QPrinter, can
 * skip a slot marked unused, and takes either a fixed template from the options or the slot's
 * stored one. It then runs a PrinterJob through begin, printing and end, and reports the status,
 * the PDF file or printer used, and any error text.
 */
#include "ui/documentprinting.h"

#include "ui/printerjob.h"
#include "ui/printerslot.h"

#include <QPrinter>

namespace Talirex {

SlotPrintResult printDocumentsOnSlot(const SettingsStore &store, int slot, const QString &title,
                                     const QList<JobDocument> &documents, const SlotPrintOptions &options)
{
    // The result keeps its initial status unless the slot is skipped or printing ends. On a failed
    // begin or end only the message is filled in.
    SlotPrintResult result;
    QPrinter printer(QPrinter::HighResolution);
    bool diacritic = false;
    bool used = true;
    readPrinterSlot(store, printer, slot, diacritic, used);
    if (!used && options.skipUnusedSlot) {
        result.status = SlotPrintResult::Status::SlotNotUsed;
        return result;
    }
    const DocumentTemplate documentTemplate
        = options.fixedTemplate ? *options.fixedTemplate : loadDocumentTemplate(store, slot);
    PrinterJob job(printer);
    if (!job.begin(title)) {
        result.message = job.errorText();
        return result;
    }
    printDocuments(job.surface(), &job, documentTemplate, documents, diacritic);
    const bool ended = job.end();
    // The output file is recorded even when end fails. The printer name is reported only when the
    // job wrote no file.
    result.outputFile = job.outputFile();
    if (result.outputFile.isEmpty())
        result.printer = printer.printerName();
    if (!ended) {
        result.message = job.errorText();
        return result;
    }
    result.status = SlotPrintResult::Status::Printed;
    return result;
}

SlotPrintResult printDocumentOnSlot(const SettingsStore &store, int slot, const QString &title,
                                    const DocumentContent &content, const SlotPrintOptions &options)
{
    // Wraps the single content in a JobDocument whose other fields keep their defaults.
    return printDocumentsOnSlot(store, slot, title, {JobDocument{.content = content}}, options);
}

} // namespace Talirex
