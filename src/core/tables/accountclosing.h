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
    qint32 receiptNumber = 0; // when closed
};

// Where receipt numbers of the workplace are found: the counter and the
// accounts already numbered (unpaid accounts, the journal, the newest closing).
struct ReceiptNumbering {
    SettingsStore &store;
    QString tablesFolder;
    QString outputFolder;
};

// The highest receipt number any account of the folders holds (0 if none).
qint32 highestReceiptNumber(const QString &tablesFolder, const QString &outputFolder);

// The number the next account receives: the counter, or one above the
// highest number found when the counter lags behind (a crash struck between
// writing an account and storing the counter). Stored when it changed.
std::optional<qint32> settleReceiptCounter(const ReceiptNumbering &numbering);

// Freezes the held table's lines into its closed-account file: header
// (receipt number, closing time, line count) and the table file's bytes.
// The account is written under a temporary name, synced and only then
// given its name; the open-table file is deleted after that. The session
// is released in every case.
ClosedAccount closeTableAccount(TableSession &session, const QString &tablesFolder, qint32 receiptNumber,
                                const QDateTime &closedAt);

// Closes the table with the next receipt number. The number is taken
// under the settings lock, the account written and synced with it, and
// only then the counter moves on, so a failed or interrupted closing uses
// no number and a crash between the account and the counter repeats none.
ClosedAccount closeTableWithNextNumber(TableSession &session, const ReceiptNumbering &numbering,
                                       const QDateTime &closedAt);

// After a crash between writing the closed account and deleting the open
// table, both files exist and the open table holds exactly the account's
// lines and was last written before the closing. Such a stale open-table
// file is deleted; true when that happened.
bool removeStaleOpenTable(const QString &tablesFolder, const TableName &name);

} // namespace Talirex
