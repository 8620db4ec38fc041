#include "core/tables/tablerecords.h"

#include "core/text/cp1250.h"

#include <QtEndian>

#include <cstring>

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

template<typename T>
void put(char *bytes, int offset, T value)
{
    qToLittleEndian(value, bytes + offset);
}

template<typename T>
T get(const char *bytes, int offset)
{
    return qFromLittleEndian<T>(bytes + offset);
}

void putFloat(char *bytes, int offset, float value)
{
    quint32 bits;
    std::memcpy(&bits, &value, 4);
    put(bytes, offset, bits);
}

float getFloat(const char *bytes, int offset)
{
    const quint32 bits = get<quint32>(bytes, offset);
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

void putDouble(char *bytes, int offset, double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, 8);
    put(bytes, offset, bits);
}

double getDouble(const char *bytes, int offset)
{
    const quint64 bits = get<quint64>(bytes, offset);
    double value;
    std::memcpy(&value, &bits, 8);
    return value;
}

} // namespace

QByteArray ItemRecord::toBytes() const
{
    QByteArray bytes(Size, '\0');
    char *b = bytes.data();
    put(b, 0, code);
    putFloat(b, 4, price);
    put(b, 8, count);
    putDouble(b, 12, writtenAt);
    return bytes;
}

ItemRecord ItemRecord::fromBytes(const char *bytes)
{
    ItemRecord r;
    r.code = get<quint16>(bytes, 0);
    r.price = getFloat(bytes, 4);
    r.count = get<qint32>(bytes, 8);
    r.writtenAt = getDouble(bytes, 12);
    return r;
}

QByteArray AccountHeader::toBytes() const
{
    QByteArray bytes(Size, '\0');
    char *b = bytes.data();
    const QByteArray name = toCp1250(paddedTableName(tableName));
    std::memcpy(b, name.constData(), 5);
    put(b, 8, receiptNumber);
    b[12] = char(kind);
    b[16] = char(numberingMark);
    putDouble(b, 24, closedAt);
    put(b, 32, lineCount);
    return bytes;
}

AccountHeader AccountHeader::fromBytes(const char *bytes)
{
    AccountHeader h;
    h.tableName = fromCp1250(QByteArrayView(bytes, 5));
    h.receiptNumber = get<qint32>(bytes, 8);
    h.kind = quint8(bytes[12]);
    h.numberingMark = quint8(bytes[16]);
    h.closedAt = getDouble(bytes, 24);
    h.lineCount = get<quint16>(bytes, 32);
    return h;
}

QByteArray AccountRecord::toBytes() const
{
    AccountHeader h = header;
    h.lineCount = quint16(items.size() + 1);
    QByteArray bytes = h.toBytes();
    for (const ItemRecord &item : items)
        bytes += item.toBytes();
    return bytes;
}

double AccountRecord::total() const
{
    double sum = 0;
    for (const ItemRecord &item : items)
        sum += item.lineTotal();
    return sum;
}

ItemRecordsRead readItemRecords(QIODevice &device)
{
    const FixedRecordsRead<ItemRecord> read = readFixedRecords<ItemRecord>(device);
    return {read.records, read.damagedAt};
}

AccountRecordsRead readAccountRecords(QIODevice &device)
{
    AccountRecordsRead result;
    for (;;) {
        const qint64 offset = device.pos();
        const QByteArray headerBytes = device.read(AccountHeader::Size);
        if (headerBytes.isEmpty())
            return result;
        if (headerBytes.size() < AccountHeader::Size) {
            result.damagedAt = offset;
            result.reason = u"incomplete account header"_s;
            return result;
        }
        AccountRecord account;
        account.header = AccountHeader::fromBytes(headerBytes.constData());
        for (int i = 0; i < account.header.itemCount(); ++i) {
            const QByteArray bytes = device.read(ItemRecord::Size);
            if (bytes.size() < ItemRecord::Size) {
                result.damagedAt = offset;
                result.reason
                    = u"account announces %1 items, file holds %2"_s.arg(account.header.itemCount()).arg(i);
                return result;
            }
            account.items.append(ItemRecord::fromBytes(bytes.constData()));
        }
        result.accounts.append(account);
    }
}

std::optional<AccountRecord> readAccountRecord(QIODevice &device)
{
    const QByteArray headerBytes = device.read(AccountHeader::Size);
    if (headerBytes.size() < AccountHeader::Size)
        return std::nullopt;
    AccountRecord account;
    account.header = AccountHeader::fromBytes(headerBytes.constData());
    for (int i = 0; i < account.header.itemCount(); ++i) {
        const QByteArray bytes = device.read(ItemRecord::Size);
        if (bytes.size() < ItemRecord::Size)
            break;
        account.items.append(ItemRecord::fromBytes(bytes.constData()));
    }
    return account;
}

QString paddedTableName(const QString &name)
{
    return name.left(5).leftJustified(5, u' ');
}

} // namespace Talirex
