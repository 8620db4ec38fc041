#pragma once

#include "core/records/recordsread.h"
#include "core/tables/tablename.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QList>
#include <QtEndian>

#include <bit>
#include <optional>

namespace Talirex {

// The item record: one ordered line of a table, 32 bytes little-endian.
//   0  u16  dish code          4  f32  unit price (Kč)
//   2  --   reserved           8  i32  count (pieces)
//  12  f64  date-time when written
//  20  --   reserved (12 bytes)
// Reserved bytes are written as zero and ignored on reading.
struct ItemRecord {
    static constexpr int Size = 32;

    quint16 code = 0;
    float price = 0;
    qint32 count = 0;
    double writtenAt = 0;

    QByteArray toBytes() const;
    // The record at the start of the bytes; missing bytes read as zero.
    // Inline for whole records, which the sales readers hand over by the
    // million: read straight at the offsets of itemFields() below.
    static ItemRecord fromBytes(QByteArrayView bytes)
    {
        if (bytes.size() < Size)
            return fromShortBytes(bytes);
        const char *at = bytes.data();
        ItemRecord item;
        item.code = qFromLittleEndian<quint16>(at);
        item.price = std::bit_cast<float>(qFromLittleEndian<quint32>(at + 4));
        item.count = qFromLittleEndian<qint32>(at + 8);
        item.writtenAt = std::bit_cast<double>(qFromLittleEndian<quint64>(at + 12));
        return item;
    }
    double lineTotal() const { return double(count) * double(price); }
    bool operator==(const ItemRecord &) const = default;

private:
    static ItemRecord fromShortBytes(QByteArrayView bytes);
};

// The item record's layout for FieldReader and FieldWriter alike (see
// binaryfields.h); records that hold items store them through it.
template<typename Fields, typename Item>
void itemFields(Fields &f, Item &item)
{
    f.u16(item.code); //  0
    f.reserved(2); //  2
    f.f32(item.price); //  4
    f.i32(item.count); //  8
    f.f64(item.writtenAt); // 12
    f.reserved(12); // 20
}

// The account header that starts every closed account, 36 bytes.
//   0  5 bytes  table name, space padded    8  i32  receipt number
//  12  u8  closing kind (0 ordinary)       14  u16  0
//  16  u8  numbering mark (17 = receipt number shown)
//  24  f64 date-time of closing            32  u16  line count = items + 1
struct AccountHeader {
    static constexpr int Size = 36;
    static constexpr quint8 NumberedMark = 17;

    TableName tableName;
    qint32 receiptNumber = 0;
    quint8 kind = 0;
    quint8 numberingMark = NumberedMark;
    double closedAt = 0;
    quint16 lineCount = 1;

    bool isNumbered() const { return numberingMark == NumberedMark; }
    int itemCount() const { return lineCount > 0 ? lineCount - 1 : 0; }
    // Single fields of a whole header's bytes, for readers that need no more.
    static double closedAtIn(QByteArrayView bytes)
    {
        return std::bit_cast<double>(qFromLittleEndian<quint64>(bytes.data() + 24));
    }
    static quint16 lineCountIn(QByteArrayView bytes) { return qFromLittleEndian<quint16>(bytes.data() + 32); }
    QByteArray toBytes() const;
    // The header at the start of the bytes; missing bytes read as zero.
    static AccountHeader fromBytes(QByteArrayView bytes);
};

struct AccountRecord {
    AccountHeader header;
    QList<ItemRecord> items;

    QByteArray toBytes() const; // header with line count = items + 1, then the items
    double total() const;
};

// An open table's file: item records back to back. Reading stops at the
// first record that is not complete.
RecordsRead<ItemRecord> readItemRecords(QIODevice &device, const RecordSink<ItemRecord> &sink = {});

// A journal: account records back to back.
RecordsRead<AccountRecord> readAccountRecords(QIODevice &device);

// One closed account as the cash register reads it: the header, then the
// items it announces until a short read ends them. Empty without a header.
std::optional<AccountRecord> readAccountRecord(QIODevice &device);

} // namespace Talirex
