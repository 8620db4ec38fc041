#pragma once

#include "core/printing/receiptcontent.h"
#include "core/settings/settingsstore.h"
#include "core/tables/kitchenlists.h"
#include "core/tables/tablerecords.h"
#include "core/text/namevaluelist.h"
#include "ui/documentprinting.h"

#include <array>

namespace Talirex {

// What the register's documents need besides their lines.
struct RegisterPrintContext {
    const SettingsStore &store;
    const NameValueList &menu;
    bool useVat = false;
    std::array<float, 3> vatRates{5, 22, 99};
};

// The receipt's context: the menu, the VAT switch and rates, and the
// workplace name read now.
ReceiptContext receiptContext(const RegisterPrintContext &context);

// The receipt of a closed account on slot 1 (printed even when the slot is
// switched off), with the time of printing.
SlotPrintResult printReceipt(const RegisterPrintContext &context, const AccountRecord &account);

// The kitchen ticket of new kitchen lines, or with `cancellation` the ticket of
// cancelled ones (negative counts under a banner), on slot 2 when it is in use.
SlotPrintResult printKitchenTicket(const RegisterPrintContext &context, const QString &tableName,
                                   const QList<KitchenLine> &items, bool cancellation);

// The overview of a table being split, every piece, under the target name.
SlotPrintResult printSplitOverview(const RegisterPrintContext &context, const QString &sourcePath,
                                   const QString &targetName, const QList<ItemRecord> &pieces);

} // namespace Talirex
