#pragma once

#include "core/settings/settingsstore.h"

class QPrinter;

namespace Talirex {

// Printer slots on CUPS. A slot (settings subkey "Printer1" .. "Printer5")
// keeps the CUPS queue in "Device", the page setup in "Data", the queue's
// make and model in "Driver", an empty "Port", and the switches "Diacritic"
// and "Used".

// Selects the slot's printer on `printer` and reads its two switches.
// Without the slot: false, the switches stay and the printer keeps its
// selection. With a value missing, or a queue this machine no longer has,
// the default printer is taken, else the first one. A machine without any
// printer prints into PDF files in the spool folder (PrinterJob names them).
// True when the slot's values were all read.
bool readPrinterSlot(const SettingsStore &store, QPrinter &printer, int slot, bool &diacritic, bool &used);

// Stores the printer's current queue and page setup and the two switches.
bool writePrinterSlot(SettingsStore &store, const QPrinter &printer, int slot, bool diacritic, bool used);

// True when the printer prints to a queue of this machine or into a PDF file.
bool printerIsAvailable(const QPrinter &printer);
// The default printer, else the first, else PDF output.
void selectFallbackPrinter(QPrinter &printer);

// The page setup as stored in "Data" (paper, orientation, copies; at most
// 156 bytes), and back. Bytes that do not read as a page setup change nothing.
QByteArray pageSetupBytes(const QPrinter &printer);
bool applyPageSetup(QPrinter &printer, const QByteArray &bytes);

} // namespace Talirex
