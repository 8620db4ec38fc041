#pragma once

#include "core/printing/documenttemplate.h"
#include "core/tables/tablerecords.h"
#include "core/text/namevaluelist.h"

#include <QDateTime>

#include <array>

namespace Talirex {

// What a receipt needs besides its account: the menu for the dish names and
// VAT classes, the workplace's VAT switch and rates A, B, C, and the name of
// the workplace.
struct ReceiptContext {
    NameValueList menu;
    bool useVat = false;
    std::array<float, 3> vatRates{5, 22, 99};
    QString workplaceName;
    // The archive shows no number for an account without the numbering
    // mark (0); the register prints the stored number whatever the mark.
    bool zeroUnnumbered = false;
};

// What a receipt fills in: "CISLO", "UCET" (see zeroUnnumbered), "STUL",
// the date set of
// `printedAt`, per line the item set (with "JIDLO.DPH" when VAT is on) and the
// running "CELKEM", and the VAT recapitulation before the footer when VAT is
// on. The register passes the time of printing; a reprint from the archive
// passes the closing time, so that it is the same receipt.
//
// The content keeps its own copies of the context and the account, so it may
// outlive both, and it starts its totals afresh at every header, so it can be
// drawn any number of times (a preview redraws it at every change).
DocumentContent receiptContent(const ReceiptContext &context, const AccountRecord &account,
                               const QDateTime &printedAt);

} // namespace Talirex
