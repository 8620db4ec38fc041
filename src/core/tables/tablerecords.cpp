/*
 * Reads and writes item records and account headers of table files and journals. headerFields
 * serves FieldReader and FieldWriter alike, so one offset list describes both directions, while
 * fromBytes reads whole headers directly and must keep those same offsets. readAccountRecords
 * reads headers, each followed by the items its line count announces, and reports a cut-off
 * account as damage; readAccountRecord reads one account and accepts a short tail.
 */
#include "core/tables/tablerecords.h"

#include "core/records/binaryfields.h"
#include "core/records/money.h"

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

// The widths add up to the 36-byte header: 5+3+4+1+3+1+7+8+2+2.
template<typename Fields, typename Header>
void headerFields(Fields &f, Header &header)
{
    tableNameField(f, header.tableName); //  0
    f.reserved(3); //  5
    f.i32(header.receiptNumber); //  8
    f.u8(header.kind); // 12
    f.reserved(3); // 13
    f.u8(header.numberingMark); // 16
    f.reserved(7); // 17
    f.f64(header.closedAt); // 24
    f.u16(header.lineCount); // 32
    f.reserved(2); // 34
}

std::optional<AccountHeader> readHeader(QIODevice &device)
{
    // A short read gives no header instead of one padded with zeros.
    const QByteArray bytes = device.read(AccountHeader::Size);
    if (bytes.size() < AccountHeader::Size)
        return std::nullopt;
    return AccountHeader::fromBytes(bytes);
}

std::optional<ItemRecord> readItem(QIODevice &device)
{
    const QByteArray bytes = device.read(ItemRecord::Size);
    if (bytes.size() < ItemRecord::Size)
        return std::nullopt;
    return ItemRecord::fromBytes(bytes);
}

} // namespace

QByteArray ItemRecord::toBytes() const
{
    FieldWriter w;
    itemFields(w, *this);
    return w.result();
}

ItemRecord ItemRecord::fromShortBytes(QByteArrayView bytes)
{
    FieldReader r(bytes);
    ItemRecord item;
    itemFields(r, item);
    return item;
}

QByteArray AccountHeader::toBytes() const
{
    FieldWriter w;
    headerFields(w, *this);
    return w.result();
}

AccountHeader AccountHeader::fromBytes(QByteArrayView bytes)
{
    // A whole header, as the sales readers hand over by the hundred
    // thousand: read straight at the offsets of headerFields().
    if (bytes.size() >= Size) {
        const char *at = bytes.data();
        AccountHeader header;
        header.tableName = TableName::fromRecordBytes(bytes.first(TableName::Size));
        header.receiptNumber = qFromLittleEndian<qint32>(at + 8);
        header.kind = quint8(at[12]);
        header.numberingMark = quint8(at[16]);
        // closedAtIn and lineCountIn read at offsets 24 and 32 without a size check, which the
        // size test above makes safe to rely on.
        header.closedAt = closedAtIn(bytes);
        header.lineCount = lineCountIn(bytes);
        return header;
    }
    // Shorter input goes through headerFields, so the fields it cannot reach keep their defaults.
    FieldReader r(bytes);
    AccountHeader header;
    headerFields(r, header);
    return header;
}

QByteArray AccountRecord::toBytes() const
{
    AccountHeader h = header;
    // The stored count always includes the header line: three items are written with lineCount 4,
    // whatever header.lineCount held.
    h.lineCount = quint16(items.size() + 1);
    QByteArray bytes = h.toBytes();
    for (const ItemRecord &item : items)
        bytes += item.toBytes();
    return bytes;
}

double AccountRecord::total() const
{
    // The line totals are summed through MoneySum rather than added as plain doubles.
    MoneySum sum;
    for (const ItemRecord &item : items)
        sum += item.lineTotal();
    return sum.value();
}

RecordsRead<ItemRecord> readItemRecords(QIODevice &device, const RecordSink<ItemRecord> &sink)
{
    return readFixedRecords<ItemRecord>(device, u"incomplete item record"_s, sink);
}

RecordsRead<AccountRecord> readAccountRecords(QIODevice &device)
{
    RecordsRead<AccountRecord> result;
    for (;;) {
        // The header's offset is kept so a damage report points at the start of the cut-off
        // account, not at its item.
        const qint64 offset = device.pos();
        const QByteArray headerBytes = device.read(AccountHeader::Size);
        // An empty read is the clean end of the journal; only a partial header counts as damage.
        if (headerBytes.isEmpty())
            return result;
        if (headerBytes.size() < AccountHeader::Size) {
            result.markDamaged(offset, u"incomplete account header"_s);
            return result;
        }
        AccountRecord account;
        account.header = AccountHeader::fromBytes(headerBytes);
        for (int i = 0; i < account.header.itemCount(); ++i) {
            const std::optional<ItemRecord> item = readItem(device);
            if (!item) {
                // Example: lineCount 4 announces 3 items; if the file ends after 2, the message
                // reads "account announces 3 items, file holds 2", and the accounts read before it
                // are still returned.
                result.markDamaged(
                    offset,
                    u"account announces %1 items, file holds %2"_s.arg(account.header.itemCount()).arg(i));
                return result;
            }
            account.items.append(*item);
        }
        result.records.append(account);
    }
}

std::optional<AccountRecord> readAccountRecord(QIODevice &device)
{
    const std::optional<AccountHeader> header = readHeader(device);
    if (!header)
        return std::nullopt;
    AccountRecord account;
    account.header = *header;
    for (int i = 0; i < account.header.itemCount(); ++i) {
        const std::optional<ItemRecord> item = readItem(device);
        // Unlike readAccountRecords, a missing item ends the list without error, so a truncated
        // account comes back with the items it has.
        if (!item)
            break;
        account.items.append(*item);
    }
    return account;
}

} // namespace Talirex
