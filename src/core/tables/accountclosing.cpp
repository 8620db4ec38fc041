/*
 * Assigns receipt numbers and turns a held table into a closed-account file. The counter "chksm"
 * is reconciled against the highest number already used by unpaid accounts, the journal and the
 * newest closing, so a lost counter update repeats no number. Closing writes the account under a
 * temporary name, renames it without replacing, then deletes the open-table file.
 * removeStaleOpenTable cleans up when a crash struck between those last two steps.
 */
#include "core/tables/accountclosing.h"

#include "core/files/durablefile.h"
#include "core/files/sharedfile.h"
#include "core/sales/closingslist.h"
#include "core/sales/salesreader.h"
#include "core/tables/tablefiles.h"
#include "core/text/datetimeformat.h"

#include <QFileInfo>
#include <QThread>

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

QString closedPath(const QString &tablesFolder, const TableName &name)
{
    return tableFilePath(tablesFolder, name, QString::fromUtf16(TableFile::ClosedExt));
}

QString openPath(const QString &tablesFolder, const TableName &name)
{
    return tableFilePath(tablesFolder, name, QString::fromUtf16(TableFile::OpenExt));
}

// List readers hold a table file for a moment only; try a few times.
bool removeWithRetries(const QString &path)
{
    // Fifty tries ten milliseconds apart give the readers about half a second; a file already gone
    // counts as removed.
    for (int attempt = 0; attempt < 50; ++attempt) {
        const OpenOutcome outcome = removeSharedFile(path);
        if (outcome == OpenOutcome::Opened || outcome == OpenOutcome::NotFound)
            return true;
        QThread::msleep(10);
    }
    return false;
}

struct HighestNumber : SalesVisitor {
    qint32 highest = 0;
    // Each account header seen in a sales file raises the maximum; item records are skipped.
    void account(const AccountHeader &header, QByteArrayView, qint64) override
    {
        highest = std::max(highest, header.receiptNumber);
    }
    void item(const ItemRecord &, QByteArrayView) override { }
};

qint32 nextNumber(std::optional<qint32> stored, qint32 highestFound)
{
    const qint32 counted = stored.value_or(1);
    // The stored counter wins unless a number at or above it was already used: stored 5 with
    // highest 7 gives 8, highest 5 gives 6, and highest 3 gives 5.
    return highestFound >= counted ? highestFound + 1 : counted;
}

} // namespace

qint32 highestReceiptNumber(const QString &tablesFolder, const QString &outputFolder)
{
    HighestNumber found;
    // Closed-account files are read directly; one that cannot be opened or parsed adds nothing.
    for (const QString &path : filesMatching(tablesFolder, QString::fromUtf16(TableFile::ClosedExt))) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            if (const std::optional<AccountRecord> account = readAccountRecord(file))
                found.highest = std::max(found.highest, account->header.receiptNumber);
    }
    SalesReadOptions options;
    // The attempt count lives inside the lambda, which returns false from its 200th call on.
    options.keepWaiting = [attempts = 0]() mutable { return ++attempts < 200; }; // a payment holds it briefly
    readSalesFile(outputFolder + JournalFileName, found, options);
    for (const ClosingEntry &closing : listClosings(outputFolder)) {
        readSalesFile(outputFolder + closing.fileName, found, options);
        break; // the newest
    }
    return found.highest;
}

std::optional<qint32> settleReceiptCounter(const ReceiptNumbering &numbering)
{
    std::optional<qint32> next;
    // The scan runs inside the update callback, so the number returned is exactly the one written
    // back. A failed update returns nothing even if the callback ran.
    const bool ok = numbering.store.updateInteger({}, u"chksm"_s, [&](std::optional<qint32> stored) {
        next = nextNumber(stored, highestReceiptNumber(numbering.tablesFolder, numbering.outputFolder));
        return *next;
    });
    return ok ? next : std::nullopt;
}

ClosedAccount closeTableWithNextNumber(TableSession &session, const ReceiptNumbering &numbering,
                                       const QDateTime &closedAt)
{
    ClosedAccount result;
    // Tells whether the callback ran; if it did, closeTableAccount has already released the
    // session.
    bool attempted = false;
    numbering.store.updateInteger({}, u"chksm"_s, [&](std::optional<qint32> stored) {
        attempted = true;
        const qint32 number
            = nextNumber(stored, highestReceiptNumber(numbering.tablesFolder, numbering.outputFolder));
        result = closeTableAccount(session, numbering.tablesFolder, number, closedAt);
        // A failed closing stores the computed number itself, so the counter only catches up and
        // is not consumed. With stored 5 and highest 7 the number is 8: success stores 9, failure
        // stores 8.
        if (result.outcome != CloseOutcome::Closed)
            return number;
        result.receiptNumber = number;
        return number + 1;
    });
    // Should the counter not be stored, the account's number is found at the
    // next closing all the same.
    if (!attempted)
        session.release();
    return result;
}

std::optional<qint32> takeReceiptNumber(SettingsStore &store)
{
    std::optional<qint32> read;
    const bool ok = store.updateInteger(
        {}, u"chksm"_s, [](std::optional<qint32> n) { return n.value_or(1) + 1; }, &read);
    if (!ok)
        return std::nullopt;
    return read.value_or(1);
}

ClosedAccount closeTableAccount(TableSession &session, const QString &tablesFolder, qint32 receiptNumber,
                                const QDateTime &closedAt)
{
    ClosedAccount result;
    // A session that no longer holds its table yields the default WriteFailed outcome.
    if (!session.isHeld()) {
        session.release();
        return result;
    }
    const TableName tableName = session.tableName();
    const QString target = closedPath(tablesFolder, tableName);
    if (QFileInfo::exists(target)) {
        session.release();
        result.outcome = CloseOutcome::AccountExists;
        return result;
    }

    AccountRecord account;
    account.header.tableName = tableName;
    account.header.receiptNumber = receiptNumber;
    account.header.closedAt = dateTimeToDouble(closedAt);
    account.items = session.readItems().records;

    const QString temp = target + u".new"_s;
    QFile::remove(temp);
    const bool written = writeFileDurably(temp, account.toBytes());
    // Released once the lines are read and the write has ended, so every path below returns with
    // the session released.
    session.release();
    if (!written || renameWithoutReplacing(temp, target) != RenameResult::Renamed) {
        QFile::remove(temp);
        // A rename refused because the target now exists means another closing got there first, so
        // it is reported as AccountExists rather than WriteFailed.
        result.outcome = QFileInfo::exists(target) ? CloseOutcome::AccountExists : CloseOutcome::WriteFailed;
        return result;
    }
    // Should the open-table file stay behind, the next opening finds it stale.
    removeWithRetries(openPath(tablesFolder, tableName));
    result.outcome = CloseOutcome::Closed;
    result.closedFilePath = target;
    result.receiptNumber = receiptNumber;
    return result;
}

bool removeStaleOpenTable(const QString &tablesFolder, const TableName &name)
{
    const QString open = openPath(tablesFolder, name);
    QFile closedFile(closedPath(tablesFolder, name));
    QFile openFile(open);
    if (!closedFile.open(QIODevice::ReadOnly) || !openFile.open(QIODevice::ReadOnly))
        return false;
    const std::optional<AccountRecord> account = readAccountRecord(closedFile);
    const QList<ItemRecord> openItems = readItemRecords(openFile).records;
    openFile.close();
    // Empty open tables and any mismatch in the lines keep the file.
    if (!account || openItems.isEmpty() || account->items != openItems)
        return false;
    // A split may give the table the same lines anew after the closing;
    // only a file last written before the account was closed is left over.
    const QDateTime lastWritten = QFileInfo(open).lastModified();
    if (lastWritten > dateTimeFromDouble(account->header.closedAt))
        return false;
    return removeSharedFile(open) == OpenOutcome::Opened;
}

} // namespace Talirex
