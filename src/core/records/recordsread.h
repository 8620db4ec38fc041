#pragma once

#include "core/files/sharedfile.h"

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <utility>

namespace Talirex {

// What a reader of a record file gives: the complete records in file order
// and, when the data ended inside a record, where that record starts and why
// it could not be read. Nothing after the damage is returned.
template<typename Record>
struct RecordsRead {
    QList<Record> records;
    qint64 damagedAt = -1;
    QString reason;

    bool isWhole() const { return damagedAt < 0; }
    void markDamaged(qint64 offset, const QString &why)
    {
        damagedAt = offset;
        reason = why;
    }
};

// Reads records one after another until the data ends. The first record
// that cannot be read in full ends the list; `incomplete` says why.
template<typename Record>
RecordsRead<Record> readRecordsToEnd(QIODevice &device, std::optional<Record> (*readOne)(QIODevice &),
                                     const QString &incomplete)
{
    RecordsRead<Record> result;
    while (!device.atEnd()) {
        const qint64 offset = device.pos();
        std::optional<Record> record = readOne(device);
        if (!record) {
            result.markDamaged(offset, incomplete);
            break;
        }
        result.records.append(std::move(*record));
    }
    return result;
}

// Records of one size (Record::Size, Record::fromBytes) back to back until
// the data ends. A record cut short ends the list; `incomplete` says why.
// The data is read in blocks of many records: a file held for writing is
// unbuffered, and a read per record would be a system call per record.
template<typename Record>
RecordsRead<Record> readFixedRecords(QIODevice &device, const QString &incomplete)
{
    constexpr qint64 BlockSize = 2048 * qint64(Record::Size);
    RecordsRead<Record> result;
    qint64 offset = device.pos();
    QByteArray pending; // bytes read and not yet a whole record
    for (;;) {
        const QByteArray block = device.read(BlockSize);
        if (block.isEmpty())
            break;
        pending += block;
        const qsizetype whole = pending.size() - pending.size() % Record::Size;
        const QByteArrayView bytes(pending);
        for (qsizetype at = 0; at < whole; at += Record::Size)
            result.records.append(Record::fromBytes(bytes.sliced(at, Record::Size)));
        offset += whole;
        pending.remove(0, whole);
    }
    if (!pending.isEmpty())
        result.markDamaged(offset, incomplete);
    return result;
}

template<typename Record>
QByteArray recordListBytes(const QList<Record> &records, QByteArray (*bytesOf)(const Record &))
{
    QByteArray bytes;
    for (const Record &record : records)
        bytes += bytesOf(record);
    return bytes;
}

// Runs the reader over the file opened for reading while others may only
// read. A missing file, or one that cannot be opened, reads as empty.
template<typename Reader>
auto readSharedFile(const QString &path, Reader reader) -> decltype(reader(std::declval<QIODevice &>()))
{
    SharedFile file(path);
    if (file.open(FileAccess::Read, FileSharing::OthersMayOnlyRead) != OpenOutcome::Opened)
        return {};
    return reader(file.device());
}

} // namespace Talirex
