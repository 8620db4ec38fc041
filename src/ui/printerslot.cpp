/*
 * Converts a printer selection to and from slot values in the settings store, and a page layout to
 * and from a short semicolon-separated byte string. readPrinterSlot reads the values, selects the
 * stored queue or a fallback, then applies the page setup. writePrinterSlot stores the queue name
 * and make and model as CP1250 bytes, with the page setup. selectFallbackPrinter gives every path
 * the same order: default printer, first printer, PDF.
 */
#include "ui/printerslot.h"

#include "core/settings/workplacesettings.h"
#include "core/text/cp1250.h"

#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

namespace Talirex {

namespace {

// "TXP1;key;width;height;orientation;copies", sizes in points.
constexpr char pageSetupTag[] = "TXP1";
// Writing and parsing both cut to this length, so a stored record longer than this loses its tail
// before it is split.
constexpr int maxPageSetupBytes = 156;

// An empty name never counts as an existing queue.
bool queueExists(const QString &name)
{
    return !name.isEmpty() && QPrinterInfo::availablePrinterNames().contains(name);
}

} // namespace

bool printerIsAvailable(const QPrinter &printer)
{
    // PDF output counts as available whatever printer name is set.
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return true;
    return queueExists(printer.printerName());
}

void selectFallbackPrinter(QPrinter &printer)
{
    QString name = QPrinterInfo::defaultPrinterName();
    if (!queueExists(name)) {
        const QStringList names = QPrinterInfo::availablePrinterNames();
        name = names.isEmpty() ? QString() : names.first();
    }
    // With no queues at all only the format changes to PDF; PrinterJob::begin supplies the file
    // name.
    if (name.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        return;
    }
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(name);
}

QByteArray pageSetupBytes(const QPrinter &printer)
{
    const QPageLayout layout = printer.pageLayout();
    const QSize points = layout.pageSize().sizePoints();
    // The key is cut to 64 Latin-1 bytes. One portrait A4 copy gives "TXP1;A4;595;842;P;1".
    QByteArray bytes = QByteArray(pageSetupTag) + ';' + layout.pageSize().key().toLatin1().left(64) + ';'
                       + QByteArray::number(points.width()) + ';' + QByteArray::number(points.height()) + ';'
                       + (layout.orientation() == QPageLayout::Landscape ? "L" : "P") + ';'
                       + QByteArray::number(printer.copyCount());
    return bytes.left(maxPageSetupBytes);
}

bool applyPageSetup(QPrinter &printer, const QByteArray &bytes)
{
    // Anything other than exactly six fields led by the tag returns false with the printer
    // untouched.
    const QList<QByteArray> fields = bytes.left(maxPageSetupBytes).split(';');
    if (fields.size() != 6 || fields[0] != pageSetupTag)
        return false;
    bool widthOk = false, heightOk = false, copiesOk = false;
    const int width = fields[2].toInt(&widthOk);
    const int height = fields[3].toInt(&heightOk);
    const int copies = fields[5].toInt(&copiesOk);
    // All checks come before any setter, so a record with sizes outside 1..100000 points or copies
    // outside 1..999 changes nothing.
    if (!widthOk || !heightOk || !copiesOk || width <= 0 || height <= 0 || width > 100000 || height > 100000
        || copies < 1 || copies > 999)
        return false;
    // The page size is rebuilt from the stored points, with the stored key used only as its name.
    printer.setPageSize(QPageSize(QSize(width, height), QString::fromLatin1(fields[1])));
    // Any orientation other than "L" is portrait.
    printer.setPageOrientation(fields[4] == "L" ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setCopyCount(copies);
    return true;
}

bool readPrinterSlot(const SettingsStore &store, QPrinter &printer, int slot, bool &diacritic, bool &used)
{
    PrinterSlotValues values;
    // The caller's switches seed the values, so they come back unchanged when the slot is missing
    // or incomplete.
    values.diacritic = diacritic;
    values.used = used;
    switch (readPrinterSlotValues(store, slot, values)) {
    case PrinterSlotRead::Missing:
        // A missing slot keeps a printer that is still available, while an incomplete one always
        // falls back.
        if (!printerIsAvailable(printer))
            selectFallbackPrinter(printer);
        return false;
    case PrinterSlotRead::Incomplete:
        selectFallbackPrinter(printer);
        return false;
    case PrinterSlotRead::Complete:
        break;
    }
    diacritic = values.diacritic;
    used = values.used;
    const QString queue = fromCp1250(values.device);
    if (queueExists(queue)) {
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(queue);
    } else {
        selectFallbackPrinter(printer);
    }
    // The page setup is applied after a fallback as well, and its result is ignored: unreadable
    // Data keeps the printer's page setup while the call still returns true.
    applyPageSetup(printer, values.data);
    return true;
}

bool writePrinterSlot(SettingsStore &store, const QPrinter &printer, int slot, bool diacritic, bool used)
{
    PrinterSlotValues values;
    values.data = pageSetupBytes(printer);
    // Device and Driver are filled only for native output, so a PDF selection stores no queue.
    if (printer.outputFormat() == QPrinter::NativeFormat) {
        values.device = toCp1250(printer.printerName()).left(512);
        values.driver = toCp1250(QPrinterInfo::printerInfo(printer.printerName()).makeAndModel()).left(512);
    }
    values.diacritic = diacritic;
    values.used = used;
    return writePrinterSlotValues(store, slot, values);
}

} // namespace Talirex
