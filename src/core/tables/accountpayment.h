#pragma once

#include <QString>

#include <functional>

namespace Talirex {

enum class PaymentOutcome {
    Paid,
    AlreadyInJournal, // a crash struck after the append: only the file was removed now
    Cancelled, // the waiter gave up waiting for the journal
    AccountUnreadable, // another register holds the closed account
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
PaymentOutcome payClosedAccount(const QString &closedFilePath, const JournalPaths &paths,
                                const std::function<bool()> &keepWaiting);

} // namespace Talirex
