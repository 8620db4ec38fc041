/*
 * Moves a closed-account file into the sales journal at most once. The journal is opened first,
 * shared only with writers, and held to the end. The closed file is then opened exclusively, its
 * header checked, and the journal searched for the same account before appending. The closed file
 * is deleted only after the journal has been synced, or once the account is found already there.
 */
#include "core/tables/accountpayment.h"

#include "core/files/durablefile.h"
#include "core/files/filewait.h"
#include "core/files/sharedfile.h"
#include "core/records/filelimits.h"
#include "core/tables/tablerecords.h"

#include <QBuffer>
#include <QFileInfo>

namespace Talirex {

namespace {

bool sameAccount(const AccountHeader &a, const AccountHeader &b)
{
    // An account's identity is these three header fields; item bytes are not compared.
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

enum class Mode { Pay, SettleOnly };

PaymentOutcome moveToJournal(const QString &closedFilePath, const JournalPaths &paths,
                             const std::function<bool()> &keepWaiting, const AccountHeader *shown, Mode mode)
{
    SharedFile journal(paths.journal);
    const OpenOutcome opened
        = waitForSharedFile(journal, FileAccess::ReadWrite, FileSharing::OthersMayOnlyWrite, keepWaiting);
    if (opened == OpenOutcome::SharingViolation)
        return PaymentOutcome::Cancelled;
    if (opened != OpenOutcome::Opened)
        return PaymentOutcome::WriteFailed; // no permission, no folder: waiting would not help
    QFile &device = journal.device();
    // Seeks back to the start on each call, so the journal can be read twice through the same
    // handle.
    const auto journalContent = [&]() -> std::optional<QByteArray> {
        if (!device.seek(0))
            return std::nullopt;
        return device.readAll();
    };

    SharedFile closed(closedFilePath);
    const OpenOutcome closedOpened = closed.open(FileAccess::Read, FileSharing::Exclusive);
    // A missing file counts as paid elsewhere only when the caller named the account and the
    // journal holds it; otherwise it falls through to AccountUnreadable.
    if (closedOpened == OpenOutcome::NotFound && shown) {
        const std::optional<QByteArray> bytes = journalContent();
        if (bytes && journalHolds(parseJournal(*bytes), *shown))
            return PaymentOutcome::AlreadyPaid;
    }
    if (closedOpened != OpenOutcome::Opened || closed.size() > FileLimit::Table)
        return PaymentOutcome::AccountUnreadable;
    const QByteArray accountBytes = closed.device().readAll();
    // A file shorter than a header cannot be identified, so it is refused before fromBytes reads
    // it.
    if (accountBytes.size() < AccountHeader::Size)
        return PaymentOutcome::AccountUnreadable;
    const AccountHeader header = AccountHeader::fromBytes(accountBytes);
    if (shown && !sameAccount(header, *shown))
        return PaymentOutcome::AccountChanged;

    const std::optional<QByteArray> content = journalContent();
    if (!content)
        return PaymentOutcome::WriteFailed;
    const QByteArray &journalBytes = *content;
    const RecordsRead<AccountRecord> existing = parseJournal(journalBytes);
    const bool alreadyThere = journalHolds(existing, header);
    // Settling never appends: an account not yet in the journal is left for the payment dialog.
    if (mode == Mode::SettleOnly && !alreadyThere)
        return PaymentOutcome::WriteFailed;
    if (!alreadyThere) {
        writeFileDurably(paths.backup, journalBytes); // a failed backup does not stop the payment
        // An earlier append of this very account that never finished left
        // a torn copy at the end; it is cut so the journal stays readable.
        // Any other damage is kept as it is.
        const bool tornCopy
            = existing.damagedAt >= 0 && accountBytes.startsWith(journalBytes.mid(existing.damagedAt));
        // Example: a 1000-byte journal damaged from byte 900, whose last 100 bytes equal the
        // account's first 100, is cut to 900 and the account is written from there; any other
        // damage makes end 1000.
        const qint64 end = tornCopy ? existing.damagedAt : journalBytes.size();
        if ((end != journalBytes.size() && !device.resize(end)) || !device.seek(end)
            || device.write(accountBytes) != accountBytes.size() || !journal.flushToDisk()) {
            // On any failure the file is cut back to where the account began, dropping a partial
            // append.
            device.resize(end);
            return PaymentOutcome::WriteFailed;
        }
    }
    // Both handles are closed before the exclusively opened account file is removed; the removal's
    // result does not change the outcome.
    journal.close();
    closed.close();
    removeSharedFile(closedFilePath);
    return alreadyThere ? PaymentOutcome::AlreadyInJournal : PaymentOutcome::Paid;
}

} // namespace

PaymentOutcome payClosedAccount(const QString &closedFilePath, const JournalPaths &paths,
                                const std::function<bool()> &keepWaiting, const AccountHeader *shown)
{
    return moveToJournal(closedFilePath, paths, keepWaiting, shown, Mode::Pay);
}

PaymentOutcome settleUnpaidAccount(const QString &closedFilePath, const JournalPaths &paths)
{
    if (!QFileInfo::exists(paths.journal))
        return PaymentOutcome::WriteFailed;
    int attempts = 0;
    return moveToJournal(
        closedFilePath, paths, [&] { return ++attempts < 100; }, nullptr, Mode::SettleOnly);
}

} // namespace Talirex
