#pragma once

#include "core/printing/documenttemplate.h"
#include "core/settings/settingsstore.h"

#include <optional>

namespace Talirex {

// Printing on a printer slot, as every program does it: read the slot, take
// its template (or a fixed one), start the job with the title, print the
// header, each body line and the footer of every document with the slot's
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

// The documents printed one after another in one job (see printDocuments),
// each with the slot's template (or the fixed one) unless it brings its own.
SlotPrintResult printDocumentsOnSlot(const SettingsStore &store, int slot, const QString &title,
                                     const QList<JobDocument> &documents,
                                     const SlotPrintOptions &options = {});

// One document in a job of its own.
SlotPrintResult printDocumentOnSlot(const SettingsStore &store, int slot, const QString &title,
                                    const DocumentContent &content, const SlotPrintOptions &options = {});

} // namespace Talirex
