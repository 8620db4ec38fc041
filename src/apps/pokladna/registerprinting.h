#pragma once

#include "core/settings/settingsstore.h"
#include "core/tables/kitchenlists.h"
#include "core/tables/tablerecords.h"
#include "core/text/namevaluelist.h"
#include "ui/documentprinting.h"

#include <QDateTime>

#include <array>

namespace Talirex {

// What the register's documents need besides their lines.
struct RegisterPrintContext {
    const SettingsStore &store;
    const NameValueList &menu;
    bool useVat = false;
    std::array<float, 3> vatRates{5, 22, 99};
};

// What a receipt fills in: "CISLO", "UCET", "STUL", the date set, per line
// the item set (with "JIDLO.DPH" when VAT is on) and the running "CELKEM",
// and the VAT recapitulation before the footer when VAT is on.
DocumentContent receiptContent(const RegisterPrintContext &context, const AccountRecord &account,
                               const QDateTime &printedAt);

// The receipt of a closed account on slot 1 (printed even when the slot is
// switched off).
SlotPrintResult printReceipt(const RegisterPrintContext &context, const AccountRecord &account);

// The kitchen ticket of new kitchen lines, or with `cancellation` the ticket of
// cancelled ones (negative counts under a banner), on slot 2 when it is in use.
SlotPrintResult printKitchenTicket(const RegisterPrintContext &context, const QString &tableName,
                                   const QList<KitchenLine> &items, bool cancellation);

// The overview of a table being split, every piece, under the target name.
SlotPrintResult printSplitOverview(const RegisterPrintContext &context, const QString &sourcePath,
                                   const QString &targetName, const QList<ItemRecord> &pieces);

} // namespace Talirex
