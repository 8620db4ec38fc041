#pragma once

#include "core/tables/tablerecords.h"

#include <QString>

#include <functional>

namespace Talirex {

enum class PaymentOutcome {
    Paid,
    AlreadyInJournal, // a crash struck after the append: only the file was removed now
    Cancelled, // the waiter gave up waiting for the journal
    AccountUnreadable, // another register holds the closed account
    AlreadyPaid, // the account shown is in the journal and its file gone (paid elsewhere)
    AccountChanged, // the file holds another account than the one shown; nothing changed
    WriteFailed, // the journal could not be opened or written; nothing changed
};

struct JournalPaths {
    QString journal; // "Output" + "zavreno.out"
    QString backup; // "Output" + "zavreno.bkp"
};

// Moves a closed account into the sales journal: waits for the journal
// (`keepWaiting` runs between attempts; false gives up), keeps a copy of the
// journal as it was in the backup, appends the account, syncs the journal
// and only then deletes the closed-account file. An account already in the
// journal (same table, receipt number and closing time) is not added twice.
// With `shown`, only that account is paid: the one whose amount the waiter
// collected for.
PaymentOutcome payClosedAccount(const QString &closedFilePath, const JournalPaths &paths,
                                const std::function<bool()> &keepWaiting,
                                const AccountHeader *shown = nullptr);

// Before the payment dialog: an account that a crash left behind after it
// was appended to the journal is settled by deleting its file
// (AlreadyInJournal). Anything else changes nothing (AccountUnreadable,
// Cancelled when the journal is held (not waited for), WriteFailed when it is not there).
PaymentOutcome settleUnpaidAccount(const QString &closedFilePath, const JournalPaths &paths);

} // namespace Talirex
