#pragma once

#include "core/settings/settingsstore.h"
#include "core/tables/tablerecords.h"
#include "core/tables/tablesession.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace Talirex {

// Hands out the workplace's next receipt number ("chksm", 1 when missing)
// and stores the one after it, with no other program in between.
std::optional<qint32> takeReceiptNumber(SettingsStore &store);

enum class CloseOutcome {
    Closed,
    AccountExists, // an unpaid account of that name is already there
    WriteFailed, // nothing changed; the table stays open
};

struct ClosedAccount {
    CloseOutcome outcome = CloseOutcome::WriteFailed;
    QString closedFilePath; // the ".stc" file when closed
};

// Freezes the held table's lines into its closed-account file: header
// (receipt number, closing time, line count) and the table file's bytes.
// The account is written under a temporary name, synced and only then
// given its name; the open-table file is deleted after that. The session
// is released in every case.
ClosedAccount closeTableAccount(TableSession &session, const QString &tablesFolder, qint32 receiptNumber,
                                const QDateTime &closedAt);

// After a crash between writing the closed account and deleting the open
// table, both files exist and the open table holds exactly the account's
// lines and was last written before the closing. Such a stale open-table
// file is deleted; true when that happened.
bool removeStaleOpenTable(const QString &tablesFolder, const TableName &name);

} // namespace Talirex
