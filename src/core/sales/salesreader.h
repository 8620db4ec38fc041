#pragma once

#include "core/tables/tablerecords.h"

#include <QByteArrayView>
#include <QIODevice>
#include <QString>

#include <functional>
#include <limits>

namespace Talirex {

// Sales files: the journal zavreno.out and the closings made from it, account
// records back to back (a 36-byte header, then count - 1 item records of 32
// bytes). The reader takes a day's file whole and walks a larger one through
// a block of bounded size, so a file of any size is read without holding it
// in memory. It hands every account and item to a visitor both parsed and
// as the bytes in the file (extracts and the receipt archive copy them byte
// for byte), or each account's bytes alone to a visitor that takes accounts
// whole.

class SalesVisitor
{
public:
    virtual ~SalesVisitor() = default;
    // An account within the period; its items follow.
    virtual void account(const AccountHeader &header, QByteArrayView bytes, qint64 offset) = 0;
    virtual void item(const ItemRecord &item, QByteArrayView bytes) = 0;
    // After the account's items, or as many of them as the file held;
    // `bytes` are the header's and those items' back to back, as in the file.
    virtual void accountEnd(QByteArrayView bytes) { Q_UNUSED(bytes); }
    // True for a visitor that takes each account from accountEnd's bytes
    // alone: the reader then neither parses the header and items for it nor
    // calls account() and item().
    virtual bool takesAccountsWhole() const { return false; }
};

// Only letters, digits and spaces: what a table name may hold when it
// becomes part of a file name. A damaged header that holds "../" or a
// separator must never become a path.
bool isSafeTableFileName(QByteArrayView nameBytes);

struct SalesReadOptions {
    // Accounts closed outside [from, to] are skipped; from 0 sets no lower
    // bound.
    double from = 0;
    double to = std::numeric_limits<double>::infinity();
    // Table names that are not safe file names count as damage as well, for
    // readers that name files after the tables.
    bool strictTableNames = false;
    // Before each account, with position * 100 / size of the file; false
    // stops the reading.
    std::function<bool(int percent)> progress;
    // While a register holds the file for a moment: runs between attempts to
    // open it (a progress window with Esc processes input there) and ends
    // the wait by returning false. Without it a held file is not waited for.
    std::function<bool()> keepWaiting;
};

struct SalesReadOutcome {
    enum class Status {
        Read, // to the end of the data (a short read ends it)
        Missing, // no such file: adds nothing, reported to nobody
        Damaged, // a damaged header stopped the file; see damagedAt
        Stopped, // the progress callback asked to stop
        Abandoned, // the file stayed held by another program and the wait was given up
        Failed, // any other failure to open or read; see message
    };
    Status status = Status::Read;
    // Damaged: the file position just after the damaged header, and the
    // closing time of the last good account before it (0 when the first
    // header is damaged).
    qint64 damagedAt = -1;
    double lastGoodClosedAt = 0;
    // Where the record starts that the data ended in, or the refused header
    // (-1 when the data ended cleanly), and why, for the data tool.
    qint64 problemAt = -1;
    QString reason;
    QString message; // Failed: a Czech text for the user
    int accountsVisited = 0;

    bool isDamaged() const { return status == Status::Damaged; }
};

SalesReadOutcome readSales(QIODevice &device, SalesVisitor &visitor, const SalesReadOptions &options = {});
// The same over bytes in memory; the views the visitor gets point into them.
SalesReadOutcome readSales(QByteArrayView bytes, SalesVisitor &visitor, const SalesReadOptions &options = {});

// A sales file up to this size is read whole in one call and walked in
// memory (a day's closing is some tens of kilobytes); a larger one, such as
// a journal left open for months, is streamed through a fixed block.
inline constexpr qint64 SalesWholeReadLimit = 8 * 1024 * 1024;

// Opens the file for reading while others may only read (a register cannot
// append meanwhile), reads it and closes it again.
SalesReadOutcome readSalesFile(const QString &path, SalesVisitor &visitor,
                               const SalesReadOptions &options = {});

} // namespace Talirex
