#pragma once

#include "core/printing/drawsurface.h"
#include "core/settings/settingsstore.h"
#include "core/text/namevaluelist.h"

#include <functional>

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

} // namespace Talirex
