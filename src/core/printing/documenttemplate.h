#pragma once

#include "core/printing/drawsurface.h"
#include "core/settings/settingsstore.h"
#include "core/text/namevaluelist.h"

#include <QList>

#include <functional>
#include <optional>

namespace Talirex {

// A printed document: "Header" once, "Body" once per line, "Footer" once at
// the end, each in the print markup with variables written "<%NAME>".
struct DocumentTemplate {
    QString header;
    QString body;
    QString footer;
    QString discount; // "Sleva", receipts only: edited and previewed, not printed

    friend bool operator==(const DocumentTemplate &, const DocumentTemplate &) = default;
};

// The settings subkey that holds the template of printer slot 1 to 5:
// "Ucet", "Bony", "Trzba", "Spotreba", "Zrcadla"; empty for other numbers.
QString templateSubkey(int slot);
// Missing sections read as empty text.
DocumentTemplate loadDocumentTemplate(const SettingsStore &store, int slot);
bool saveDocumentTemplate(SettingsStore &store, int slot, const DocumentTemplate &documentTemplate);

// Replaces every "<%NAME>" by the value of NAME in the list (any case;
// empty when missing or without a list). There is no escape and no nesting:
// the characters around a variable stay, so "<FT-5_<%STUL>>" becomes
// "<FT-5_" + value + ">". A "<%" without ">" takes the rest as the name.
QString fillTemplate(const QString &text, const NameValueList *variables);
inline QString fillTemplate(const QString &text, const NameValueList &variables)
{
    return fillTemplate(text, &variables);
}

// The split-table overview, which users cannot edit.
DocumentTemplate splitOverviewTemplate();

// What a printing program supplies: the variables of the header, of each
// line and of the footer. The list is the same for the whole document, so a
// value stays until it is set again and the footer sees the last line's.
struct DocumentContent {
    std::function<void(NameValueList &)> setHeaderVariables;
    qsizetype lineCount = 0;
    std::function<void(NameValueList &, qsizetype line)> setLineVariables;
    std::function<void(NameValueList &)> setFooterVariables;
};

// Fills and draws the header, every body line and the footer, one markup
// call each.
void printDocument(DrawSurface &surface, PrintJob *printer, const DocumentTemplate &documentTemplate,
                   const DocumentContent &content, bool keepDiacritics);

// One document of a job that prints several (the takings of the bar and of
// the kitchen, a set of receipts from the archive).
struct JobDocument {
    DocumentContent content;
    std::optional<DocumentTemplate> ownTemplate = std::nullopt; // instead of the job's template
    // The layout editor's preview draws the receipt's "Sleva" section between
    // the body and the footer; printed documents never do.
    bool withDiscountSection = false;
};

// Draws the documents one after another on the same surface, as one job.
// Each document continues on the page where the one before ended, as a
// receipt printer's roll would, and starts a new line when that one ended
// inside a line. The font and background mode are set back to what they were
// when the job started, so that a document looks the same whether it is
// printed alone or as one of a set; within a document they carry over from
// section to section as usual.
void printDocuments(DrawSurface &surface, PrintJob *printer, const DocumentTemplate &jobTemplate,
                    const QList<JobDocument> &documents, bool keepDiacritics);

} // namespace Talirex
