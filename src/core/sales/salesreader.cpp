#include "core/sales/salesreader.h"

#include "core/files/sharedfile.h"
#include "core/text/cp1250.h"

#include <algorithm>
#include <array>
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
QString headerDamage(QByteArrayView bytes, const AccountHeader &header, bool strictNames)
{
    const QByteArrayView name = bytes.first(TableName::Size);
    if (hasControlByte(name))
        return u"table name holds a control byte"_s;
    if (header.lineCount == 0)
        return u"account has line count 0"_s;
    if (strictNames && !isSafeTableFileName(name))
        return u"table name is not a safe file name"_s;
    return {};
}

bool outsidePeriod(double closedAt, const SalesReadOptions &options)
{
    return (options.from != 0 && closedAt < options.from) || closedAt > options.to;
}

int percentOf(qint64 position, qint64 size)
{
    return size > 0 ? int(position * 100 / size) : 0;
}

// Serves a device's bytes from 64 KiB blocks: one read call per block
// rather than one per record, and never more than one block in memory.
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
    bool failed() const { return m_failed; }

    // Copies up to `size` bytes; fewer when the data ends, -1 on a read error.
    qint64 read(char *into, qint64 size)
    {
        qint64 total = 0;
        while (total < size && (m_at < m_end || refill())) {
            const qint64 count = std::min(size - total, m_end - m_at);
            std::memcpy(into + total, m_block.constData() + m_at, size_t(count));
            m_at += count;
            total += count;
        }
        m_position += total;
        return m_failed ? -1 : total;
    }

    // Passes over up to `size` bytes; fewer when the data ends, -1 on an error.
    qint64 skip(qint64 size)
    {
        const qint64 inBlock = std::min(size, m_end - m_at);
        m_at += inBlock;
        m_position += inBlock;
        if (inBlock == size)
            return size;
        if (m_device.isSequential())
            return readThrough(size - inBlock, inBlock);
        const qint64 count = std::min(size - inBlock, std::max<qint64>(0, m_device.size() - m_device.pos()));
        if (!m_device.seek(m_device.pos() + count)) {
            m_failed = true;
            return -1;
        }
        m_position += count;
        return inBlock + count;
    }

private:
    static constexpr qint64 BlockSize = 64 * 1024;

    bool refill()
    {
        m_at = 0;
        m_end = 0;
        const qint64 got = m_device.read(m_block.data(), BlockSize);
        if (got < 0) {
            m_failed = true;
            return false;
        }
        m_end = got;
        return got > 0;
    }

    qint64 readThrough(qint64 size, qint64 done)
    {
        std::array<char, 4096> scratch;
        while (size > 0) {
            const qint64 got = read(scratch.data(), std::min<qint64>(size, qint64(scratch.size())));
            if (got <= 0)
                return got < 0 ? -1 : done;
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
    bool m_failed = false;
};

class SalesWalk
{
public:
    SalesWalk(QIODevice &device, SalesVisitor &visitor, const SalesReadOptions &options)
        : m_device(device),
          m_input(device),
          m_visitor(visitor),
          m_options(options)
    {
    }

    SalesReadOutcome run()
    {
        const qint64 size = m_device.size();
        double previousClosedAt = 0;
        for (;;) {
            const qint64 offset = m_input.position();
            if (m_options.progress && !m_options.progress(percentOf(offset, size)))
                return finish(Status::Stopped);
            const qint64 got = readUpTo(m_header.data(), AccountHeader::Size);
            if (got < 0)
                return failed();
            if (got < AccountHeader::Size) {
                if (got > 0)
                    markProblem(offset, u"incomplete account header"_s);
                return finish(Status::Read);
            }
            const QByteArrayView headerBytes(m_header.data(), AccountHeader::Size);
            const AccountHeader header = AccountHeader::fromBytes(headerBytes);
            if (const QString damage = headerDamage(headerBytes, header, m_options.strictTableNames);
                !damage.isEmpty()) {
                markProblem(offset, damage);
                m_outcome.damagedAt = offset + AccountHeader::Size;
                m_outcome.lastGoodClosedAt = previousClosedAt;
                return finish(Status::Damaged);
            }
            previousClosedAt = header.closedAt;
            const int items = header.itemCount();
            const bool complete = outsidePeriod(header.closedAt, m_options)
                                      ? skipItems(offset, items)
                                      : visitAccount(header, headerBytes, offset);
            if (m_failed)
                return failed();
            if (!complete)
                return finish(Status::Read);
        }
    }

private:
    // Reads until `size` bytes are in or the data ends; -1 on a read error.
    qint64 readUpTo(char *into, qint64 size)
    {
        const qint64 got = m_input.read(into, size);
        m_failed = got < 0;
        return got;
    }

    bool visitAccount(const AccountHeader &header, QByteArrayView headerBytes, qint64 offset)
    {
        ++m_outcome.accountsVisited;
        m_visitor.account(header, headerBytes, offset);
        const int items = header.itemCount();
        for (int i = 0; i < items; ++i) {
            const qint64 got = readUpTo(m_item.data(), ItemRecord::Size);
            if (got != ItemRecord::Size) {
                m_visitor.accountEnd();
                if (got >= 0)
                    markShortAccount(offset, items, i);
                return false;
            }
            const QByteArrayView itemBytes(m_item.data(), ItemRecord::Size);
            m_visitor.item(ItemRecord::fromBytes(itemBytes), itemBytes);
        }
        m_visitor.accountEnd();
        return true;
    }

    bool skipItems(qint64 offset, int items)
    {
        const qint64 wanted = qint64(items) * ItemRecord::Size;
        const qint64 skipped = m_input.skip(wanted);
        if (skipped < 0) {
            m_failed = true;
            return false;
        }
        if (skipped < wanted) {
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
        m_outcome.message = u"Chyba při čtení souboru: "_s + m_device.errorString();
        return finish(Status::Failed);
    }

    QIODevice &m_device;
    BlockInput m_input;
    SalesVisitor &m_visitor;
    const SalesReadOptions &m_options;
    SalesReadOutcome m_outcome;
    bool m_failed = false;
    std::array<char, AccountHeader::Size> m_header{};
    std::array<char, ItemRecord::Size> m_item{};
};

} // namespace

bool isSafeTableFileName(QByteArrayView nameBytes)
{
    for (const char byte : nameBytes) {
        const QChar c = fromCp1250Char(byte);
        const bool digit = c >= u'0' && c <= u'9';
        if (!(c == u' ' || digit || c.isLetter()))
            return false;
    }
    return true;
}

SalesReadOutcome readSales(QIODevice &device, SalesVisitor &visitor, const SalesReadOptions &options)
{
    return SalesWalk(device, visitor, options).run();
}

SalesReadOutcome readSalesFile(const QString &path, SalesVisitor &visitor, const SalesReadOptions &options)
{
    SalesReadOutcome outcome;
    SharedFile file(path);
    for (;;) {
        const OpenOutcome opened = file.open(FileAccess::Read, FileSharing::OthersMayOnlyRead);
        if (opened == OpenOutcome::Opened)
            break;
        if (opened == OpenOutcome::NotFound) {
            outcome.status = Status::Missing;
            return outcome;
        }
        if (opened == OpenOutcome::SharingViolation) {
            if (options.keepWaiting && options.keepWaiting()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                continue;
            }
            outcome.status = Status::Abandoned;
            return outcome;
        }
        outcome.status = Status::Failed;
        outcome.message = u"Soubor nelze otevřít:\r\n"_s + path + u"\r\n"_s + file.errorText();
        return outcome;
    }
    outcome = readSales(file.device(), visitor, options);
    file.close();
    return outcome;
}

} // namespace Talirex
