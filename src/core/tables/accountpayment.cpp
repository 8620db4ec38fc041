#include "core/tables/accountpayment.h"

#include "core/files/durablefile.h"
#include "core/files/filewait.h"
#include "core/files/sharedfile.h"
#include "core/tables/tablerecords.h"

#include <QBuffer>

namespace Talirex {

namespace {

bool sameAccount(const AccountHeader &a, const AccountHeader &b)
{
    return a.tableName == b.tableName && a.receiptNumber == b.receiptNumber && a.closedAt == b.closedAt;
}

bool journalHolds(const RecordsRead<AccountRecord> &journal, const AccountHeader &header)
{
    for (const AccountRecord &account : journal.records)
        if (sameAccount(account.header, header))
            return true;
    return false;
}

RecordsRead<AccountRecord> parseJournal(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return readAccountRecords(buffer);
}

} // namespace

PaymentOutcome payClosedAccount(const QString &closedFilePath, const JournalPaths &paths,
                                const std::function<bool()> &keepWaiting)
{
    SharedFile journal(paths.journal);
    const OpenOutcome opened
        = waitForSharedFile(journal, FileAccess::ReadWrite, FileSharing::OthersMayOnlyWrite, keepWaiting);
    if (opened == OpenOutcome::SharingViolation)
        return PaymentOutcome::Cancelled;
    if (opened != OpenOutcome::Opened)
        return PaymentOutcome::WriteFailed; // no permission, no folder: waiting would not help

    SharedFile closed(closedFilePath);
    if (closed.open(FileAccess::Read, FileSharing::Exclusive) != OpenOutcome::Opened)
        return PaymentOutcome::AccountUnreadable;
    const QByteArray accountBytes = closed.device().readAll();
    if (accountBytes.size() < AccountHeader::Size)
        return PaymentOutcome::AccountUnreadable;
    const AccountHeader header = AccountHeader::fromBytes(accountBytes);

    QFile &device = journal.device();
    if (!device.seek(0))
        return PaymentOutcome::WriteFailed;
    const QByteArray journalBytes = device.readAll();
    writeFileDurably(paths.backup, journalBytes); // a failed backup does not stop the payment

    const RecordsRead<AccountRecord> existing = parseJournal(journalBytes);
    const bool alreadyThere = journalHolds(existing, header);
    if (!alreadyThere) {
        // An earlier append of this very account that never finished left
        // a torn copy at the end; it is cut so the journal stays readable.
        // Any other damage is kept as it is.
        const bool tornCopy
            = existing.damagedAt >= 0 && accountBytes.startsWith(journalBytes.mid(existing.damagedAt));
        const qint64 end = tornCopy ? existing.damagedAt : journalBytes.size();
        if ((end != journalBytes.size() && !device.resize(end)) || !device.seek(end)
            || device.write(accountBytes) != accountBytes.size() || !journal.flushToDisk()) {
            device.resize(end);
            return PaymentOutcome::WriteFailed;
        }
    }
    journal.close();
    closed.close();
    removeSharedFile(closedFilePath);
    return alreadyThere ? PaymentOutcome::AlreadyInJournal : PaymentOutcome::Paid;
}

} // namespace Talirex
