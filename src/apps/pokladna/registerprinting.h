#pragma once

#include "core/kitchenlists.h"
#include "core/namevaluelist.h"
#include "core/settingsstore.h"
#include "core/tablerecords.h"
#include "ui/documentprinting.h"

#include <array>

// What the register's documents need besides their lines.
struct RegisterPrintContext {
    const SettingsStore &store;
    const NameValueList &menu;
    bool useVat = false;
    std::array<float, 3> vatRates{5, 22, 99};
};

// The receipt of a closed account on slot 1 (printed even when the slot is
// switched off): header, one body per line with the running "CELKEM", the
// VAT recapitulation when VAT is on, footer.
SlotPrintResult PrintReceipt(const RegisterPrintContext &context, const AccountRecord &account);

// The kitchen ticket of new kitchen lines, or with `storno` the ticket of
// cancelled ones (negative counts under a banner), on slot 2 when it is in use.
SlotPrintResult PrintKitchenTicket(const RegisterPrintContext &context, const QString &tableName,
                                   const QList<TOPolozka> &items, bool storno);

// The overview of a table being split, every piece, under the target name.
SlotPrintResult PrintSplitOverview(const RegisterPrintContext &context, const QString &sourcePath,
                                   const QString &targetName, const QList<ItemRecord> &pieces);
