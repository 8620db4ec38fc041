/*
 * Walks sales data account by account and hands each account closed within the options' period to
 * a visitor. readSalesFile opens the file, waiting while it is held if the options allow, then
 * either reads it whole and walks the bytes in memory or, above SalesWholeReadLimit, streams it
 * from the open device. SalesWalk runs one loop over either input: BlockInput buffers a device in
 * a bounded block and MemoryInput serves a view. Each pass reports progress, peeks a header, stops
 * at damage or at the end of the data, and otherwise visits or skips the account.
 */
#include "core/sales/salesreader.h"

#include "core/files/sharedfile.h"
#include "core/text/cp1250.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

using Status = SalesReadOutcome::Status;

bool hasControlByte(QByteArrayView nameBytes)
{
    for (const char c : nameBytes)
        if (quint8(c) < 0x20)
            return true;
    return false;
}

// Why the header cannot start an account; empty when it can.
QString headerDamage(QByteArrayView bytes, bool strictNames)
{
    // The checks run in this order, and the first one that fails gives the reason. A name with a
    // control byte is reported as such even when the line count is also 0, and the file name check
    // runs only when strictNames is set.
    const QByteArrayView name = bytes.first(TableName::Size);
    if (hasControlByte(name))
        return u"table name holds a control byte"_s;
    if (AccountHeader::lineCountIn(bytes) == 0)
        return u"account has line count 0"_s;
    if (strictNames && !isSafeTableFileName(name))
        return u"table name is not a safe file name"_s;
    return {};
}

bool outsidePeriod(double closedAt, const SalesReadOptions &options)
{
    // Both bounds are inclusive, and the default `to` of infinity sets no upper bound. Example:
    // from 100 and to 200 skip accounts closed at 99.5 or 200.5 but visit one closed at 200.
    return (options.from != 0 && closedAt < options.from) || closedAt > options.to;
}

int percentOf(qint64 position, qint64 size)
{
    // A size of 0 gives 0 instead of a division by zero. Example: position 5 000 000 in a 20 000
    // 000-byte file gives 25.
    return size > 0 ? int(position * 100 / size) : 0;
}

// Serves a device's bytes from a block of 256 KiB, read in one call where
// the device allows: records are parsed where they lie in the block, and
// a whole account is held in one piece (an account longer than the block,
// at most 2 MiB by its 16-bit line count, widens it for the rest of the
// file). Never more than that is held, so a file of any size can be read.
class BlockInput
{
public:
    explicit BlockInput(QIODevice &device)
        : m_device(device),
          m_position(device.pos()),
          m_block(BlockSize, Qt::Uninitialized)
    {
    }

    qint64 position() const { return m_position; }
    qint64 size() const { return m_device.size(); }
    bool failed() const { return m_failed; }
    QString errorString() const { return m_device.errorString(); }

    // The next `size` bytes in one piece, without passing them; fewer where
    // the data ends or a read failed (see failed()).
    QByteArrayView peek(qint64 size)
    {
        // The device is read only when the block lacks bytes and the device has not ended. After
        // the end, whatever is left is served as it is.
        if (m_end - m_at < size && !m_ended)
            fill(size);
        return QByteArrayView(m_block.constData() + m_at, std::min(size, m_end - m_at));
    }

    // Passes over bytes that peek() served.
    void advance(qint64 size)
    {
        m_at += size;
        m_position += size;
    }

    // Passes over up to `size` bytes; fewer when the data ends, -1 on an error.
    qint64 skip(qint64 size)
    {
        // Bytes already in the block are passed first, and only the rest reaches the device.
        // Example: skipping 320 bytes with 100 left in the block advances 100 and then seeks 220
        // further.
        const qint64 inBlock = std::min(size, m_end - m_at);
        advance(inBlock);
        if (inBlock == size)
            return size;
        if (m_device.isSequential())
            return readThrough(size - inBlock, inBlock);
        // The seek is bounded by the bytes left in the device, so a skip past the end reports
        // fewer bytes and does not move beyond the end. The block is empty at this point, so the
        // next peek reads from the new position.
        const qint64 count = std::min(size - inBlock, std::max<qint64>(0, m_device.size() - m_device.pos()));
        if (!m_device.seek(m_device.pos() + count)) {
            m_failed = true;
            return -1;
        }
        m_position += count;
        return inBlock + count;
    }

private:
    static constexpr qint64 BlockSize = 256 * 1024;

    // Moves what is left to the start, widens the block where one piece
    // needs more, and reads until `size` bytes are there or the data ends.
    void fill(qint64 size)
    {
        const qint64 left = m_end - m_at;
        std::memmove(m_block.data(), m_block.constData() + m_at, size_t(left));
        m_at = 0;
        m_end = left;
        const qint64 capacity = std::max(qint64(m_block.size()), size);
        if (m_block.size() < capacity)
            m_block.resize(capacity);
        while (m_end < size) {
            // Each read asks for all the free capacity, not just the missing bytes, so later peeks
            // are served from memory. A read of 0 ends the data, and a negative one also marks
            // failure.
            const qint64 got = m_device.read(m_block.data() + m_end, capacity - m_end);
            if (got < 0)
                m_failed = true;
            if (got <= 0) {
                m_ended = true;
                return;
            }
            m_end += got;
        }
    }

    qint64 readThrough(qint64 size, qint64 done)
    {
        while (size > 0) {
            // Discards in pieces of at most one block, so a long skip on a sequential device does
            // not widen the block.
            const qint64 got = peek(std::min(size, BlockSize)).size();
            if (m_failed)
                return -1;
            if (got == 0)
                return done;
            advance(got);
            size -= got;
            done += got;
        }
        return done;
    }

    QIODevice &m_device;
    qint64 m_position;
    QByteArray m_block;
    qint64 m_at = 0;
    qint64 m_end = 0;
    bool m_ended = false; // the device had no more to give
    bool m_failed = false;
};

// Serves bytes already in memory, as BlockInput serves a device's.
class MemoryInput
{
public:
    explicit MemoryInput(QByteArrayView bytes)
        : m_bytes(bytes)
    {
    }

    qint64 position() const { return m_at; }
    qint64 size() const { return m_bytes.size(); }
    bool failed() const { return false; }
    QString errorString() const { return {}; }

    QByteArrayView peek(qint64 size) const
    {
        // Clamps at the end: a request past it returns the bytes that are left, and at the very
        // end it returns an empty view.
        return m_bytes.sliced(m_at, std::min(size, m_bytes.size() - m_at));
    }
    void advance(qint64 size) { m_at += size; }
    qint64 skip(qint64 size)
    {
        const qint64 count = std::min(size, m_bytes.size() - m_at);
        m_at += count;
        return count;
    }

private:
    QByteArrayView m_bytes;
    qint64 m_at = 0;
};

template<typename Input>
class SalesWalk
{
public:
    SalesWalk(Input &input, SalesVisitor &visitor, const SalesReadOptions &options)
        : m_input(input),
          m_visitor(visitor),
          m_options(options),
          m_takesAccountsWhole(visitor.takesAccountsWhole())
    {
    }

    SalesReadOutcome run()
    {
        const qint64 size = m_input.size();
        double previousClosedAt = 0;
        for (;;) {
            const qint64 offset = m_input.position();
            if (m_options.progress && !m_options.progress(percentOf(offset, size)))
                return finish(Status::Stopped);
            const QByteArrayView headerBytes = m_input.peek(AccountHeader::Size);
            if (m_input.failed())
                return failed();
            // Fewer than 36 bytes ends the walk as Read. An empty view is a clean end, while a
            // partial header is noted as a problem but not as damage.
            if (headerBytes.size() < AccountHeader::Size) {
                if (!headerBytes.isEmpty())
                    markProblem(offset, u"incomplete account header"_s);
                return finish(Status::Read);
            }
            if (const QString damage = headerDamage(headerBytes, m_options.strictTableNames);
                !damage.isEmpty()) {
                markProblem(offset, damage);
                // Example: a damaged header at offset 1000 gives damagedAt 1036. It also reports
                // the closing time of the account before it, even if that account was skipped as
                // outside the period.
                m_outcome.damagedAt = offset + AccountHeader::Size;
                m_outcome.lastGoodClosedAt = previousClosedAt;
                return finish(Status::Damaged);
            }
            const double closedAt = AccountHeader::closedAtIn(headerBytes);
            const int items = AccountHeader::lineCountIn(headerBytes) - 1; // not 0: that is damage
            // This is set before the account is visited or skipped, so a damaged header that
            // follows reports this account's time either way.
            previousClosedAt = closedAt;
            const bool complete = outsidePeriod(closedAt, m_options) ? skipAccount(offset, items)
                                                                     : visitAccount(offset, items);
            if (m_input.failed())
                return failed();
            if (!complete)
                return finish(Status::Read);
        }
    }

private:
    // The header still unpassed at the front of the input, so that the
    // account's bytes come in one piece.
    bool visitAccount(qint64 offset, int items)
    {
        // Example: a line count of 4 means 3 items, so 36 + 3 x 32 = 132 bytes are asked for in
        // one piece.
        const QByteArrayView bytes = m_input.peek(AccountHeader::Size + qint64(items) * ItemRecord::Size);
        if (m_input.failed())
            return false;
        // Only whole items count. With 110 of the 132 bytes held, held is (110 - 36) / 32 = 2 and
        // whole is the first 100 bytes; the 10 trailing bytes are passed but never visited.
        const int held = int((bytes.size() - AccountHeader::Size) / ItemRecord::Size);
        const QByteArrayView whole = bytes.first(AccountHeader::Size + qint64(held) * ItemRecord::Size);
        ++m_outcome.accountsVisited;
        // A visitor that takes accounts whole gets only accountEnd, with the same bytes.
        if (!m_takesAccountsWhole)
            visitParts(whole, offset);
        m_visitor.accountEnd(whole);
        m_input.advance(bytes.size());
        if (held < items) {
            markShortAccount(offset, items, held);
            return false;
        }
        return true;
    }

    void visitParts(QByteArrayView whole, qint64 offset)
    {
        const QByteArrayView headerBytes = whole.first(AccountHeader::Size);
        m_visitor.account(AccountHeader::fromBytes(headerBytes), headerBytes, offset);
        for (qsizetype at = AccountHeader::Size; at < whole.size(); at += ItemRecord::Size) {
            const QByteArrayView itemBytes = whole.sliced(at, ItemRecord::Size);
            m_visitor.item(ItemRecord::fromBytes(itemBytes), itemBytes);
        }
    }

    bool skipAccount(qint64 offset, int items)
    {
        m_input.advance(AccountHeader::Size);
        const qint64 wanted = qint64(items) * ItemRecord::Size;
        // A negative count is a read failure, which run() then reports as Failed through
        // m_input.failed().
        const qint64 skipped = m_input.skip(wanted);
        if (skipped < 0)
            return false;
        if (skipped < wanted) {
            // Partial trailing bytes do not count as items: 70 skipped bytes report 2 items held.
            markShortAccount(offset, items, int(skipped / ItemRecord::Size));
            return false;
        }
        return true;
    }

    void markShortAccount(qint64 offset, int announced, int held)
    {
        markProblem(offset, u"account announces %1 items, file holds %2"_s.arg(announced).arg(held));
    }

    void markProblem(qint64 offset, const QString &reason)
    {
        // The walk ends right after every call to this, so the outcome holds at most one problem.
        m_outcome.problemAt = offset;
        m_outcome.reason = reason;
    }

    SalesReadOutcome finish(Status status)
    {
        m_outcome.status = status;
        return m_outcome;
    }

    SalesReadOutcome failed()
    {
        m_outcome.message = u"Chyba při čtení souboru: "_s + m_input.errorString();
        return finish(Status::Failed);
    }

    Input &m_input;
    SalesVisitor &m_visitor;
    const SalesReadOptions &m_options;
    const bool m_takesAccountsWhole;
    SalesReadOutcome m_outcome;
};

} // namespace

bool isSafeTableFileName(QByteArrayView nameBytes)
{
    // An empty name passes, because no byte refuses it.
    for (const char byte : nameBytes) {
        const bool asciiLetterDigitOrSpace = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z')
                                             || (byte >= '0' && byte <= '9') || byte == ' ';
        // Beyond ASCII, Windows-1250 holds letters, but no digit or space.
        if (!asciiLetterDigitOrSpace && !(quint8(byte) >= 0x80 && fromCp1250Char(byte).isLetter()))
            return false;
    }
    return true;
}

SalesReadOutcome readSales(QIODevice &device, SalesVisitor &visitor, const SalesReadOptions &options)
{
    // The views handed to the visitor point into the block, which later peeks move or widen. A
    // visitor must therefore copy whatever it keeps.
    BlockInput input(device);
    return SalesWalk(input, visitor, options).run();
}

SalesReadOutcome readSales(QByteArrayView bytes, SalesVisitor &visitor, const SalesReadOptions &options)
{
    MemoryInput input(bytes);
    return SalesWalk(input, visitor, options).run();
}

namespace {

// Waits while a register holds the file, as the options allow.
bool openSalesFile(SharedFile &file, const SalesReadOptions &options, SalesReadOutcome &outcome)
{
    for (;;) {
        const OpenOutcome opened = file.open(FileAccess::Read, FileSharing::OthersMayOnlyRead);
        if (opened == OpenOutcome::Opened)
            return true;
        if (opened == OpenOutcome::NotFound) {
            outcome.status = Status::Missing;
            return false;
        }
        if (opened == OpenOutcome::SharingViolation) {
            // Without keepWaiting, or once it returns false, a held file ends as Abandoned.
            // Otherwise another attempt follows after a 20 ms sleep.
            if (options.keepWaiting && options.keepWaiting()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                continue;
            }
            outcome.status = Status::Abandoned;
            return false;
        }
        // Any open outcome other than opened, not found or a sharing violation is a failure,
        // reported with the path and the error text on separate lines.
        outcome.status = Status::Failed;
        outcome.message = u"Soubor nelze otevřít:\r\n"_s + file.path() + u"\r\n"_s + file.errorText();
        return false;
    }
}

std::optional<QByteArray> readOpenSalesFileWhole(SharedFile &file, SalesReadOutcome &outcome)
{
    std::optional<QByteArray> bytes = file.readWhole();
    if (!bytes) {
        outcome.status = Status::Failed;
        outcome.message = u"Chyba při čtení souboru: "_s + QString::fromLocal8Bit(std::strerror(errno));
    }
    return bytes;
}

} // namespace

SalesReadOutcome readSalesFile(const QString &path, SalesVisitor &visitor, const SalesReadOptions &options)
{
    SalesReadOutcome outcome;
    SharedFile file(path);
    if (!openSalesFile(file, options, outcome))
        return outcome;
    if (file.sizeWhenOpened() > SalesWholeReadLimit)
        return readSales(file.device(), visitor, options);
    const std::optional<QByteArray> bytes = readOpenSalesFileWhole(file, outcome);
    // The file is closed before the walk, so it is held only while it is read into memory. The
    // visitor's views point into `bytes`, which lives until the walk returns.
    file.close();
    return bytes ? readSales(*bytes, visitor, options) : outcome;
}

} // namespace Talirex
