#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>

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
    static ItemRecord fromBytes(const char *bytes); // at least Size bytes
    double lineTotal() const { return double(count) * double(price); }
    bool operator==(const ItemRecord &) const = default;
};

// The account header that starts every closed account, 36 bytes.
//   0  5 bytes  table name, space padded    8  i32  receipt number
//  12  u8  closing kind (0 ordinary)       14  u16  0
//  16  u8  numbering mark (17 = receipt number shown)
//  24  f64 date-time of closing            32  u16  line count = items + 1
struct AccountHeader {
    static constexpr int Size = 36;
    static constexpr quint8 NumberedMark = 17;

    QString tableName; // exactly five characters
    qint32 receiptNumber = 0;
    quint8 kind = 0;
    quint8 numberingMark = NumberedMark;
    double closedAt = 0;
    quint16 lineCount = 1;

    bool isNumbered() const { return numberingMark == NumberedMark; }
    int itemCount() const { return lineCount > 0 ? lineCount - 1 : 0; }
    QByteArray toBytes() const;
    static AccountHeader fromBytes(const char *bytes); // at least Size bytes
};

struct AccountRecord {
    AccountHeader header;
    QList<ItemRecord> items;

    QByteArray toBytes() const; // header with line count = items + 1, then the items
    double total() const;
};

// Records of one fixed size (Record::Size, Record::fromBytes) back to back.
// Reading stops at the first record that is not complete; `damagedAt` is
// then the offset where it starts (-1 when the data ended cleanly).
template<typename Record>
struct FixedRecordsRead {
    QList<Record> records;
    qint64 damagedAt = -1;
};
template<typename Record>
FixedRecordsRead<Record> readFixedRecords(QIODevice &device)
{
    FixedRecordsRead<Record> result;
    for (;;) {
        const qint64 offset = device.pos();
        const QByteArray bytes = device.read(Record::Size);
        if (bytes.size() < Record::Size) {
            if (!bytes.isEmpty())
                result.damagedAt = offset;
            return result;
        }
        result.records.append(Record::fromBytes(bytes.constData()));
    }
}

// Reading stops at the first record that is not complete; `damagedAt` is
// then the offset where that record starts (-1 when the data ended cleanly).
struct ItemRecordsRead {
    QList<ItemRecord> items;
    qint64 damagedAt = -1;
};
ItemRecordsRead readItemRecords(QIODevice &device);

struct AccountRecordsRead {
    QList<AccountRecord> accounts;
    qint64 damagedAt = -1;
    QString reason;
};
// A journal: account records back to back.
AccountRecordsRead readAccountRecords(QIODevice &device);

// One closed account as the cash register reads it: the header, then the
// items it announces until a short read ends them. Empty without a header.
std::optional<AccountRecord> readAccountRecord(QIODevice &device);

// Pads or cuts a table name to the five characters used everywhere.
QString paddedTableName(const QString &name);

} // namespace Talirex
