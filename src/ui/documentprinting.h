#pragma once

#include "core/printing/documenttemplate.h"
#include "core/settings/settingsstore.h"

#include <optional>

namespace Talirex {

// Printing a document on a printer slot, as every program does it: read the
// slot, take its template (or a fixed one), start the job with the title,
// print the header, each body line and the footer with the slot's
// "Diacritic" switch, end the job.
struct SlotPrintOptions {
    std::optional<DocumentTemplate> fixedTemplate; // instead of the slot's template
    bool skipUnusedSlot = false; // print nothing when "Used" is off
};

struct SlotPrintResult {
    enum class Status { Printed, SlotNotUsed, Failed };
    Status status = Status::Failed;
    QString message; // why it failed
    QString printer; // the queue printed to; empty for a PDF file
    QString outputFile; // the PDF file when there was no printer
};

SlotPrintResult printDocumentOnSlot(const SettingsStore &store, int slot, const QString &title,
                                    const DocumentContent &content, const SlotPrintOptions &options = {});

} // namespace Talirex
