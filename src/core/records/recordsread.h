#pragma once

#include "core/files/sharedfile.h"
#include "core/records/filelimits.h"

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>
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

// Where a reader hands each record as soon as it is read, instead of
// keeping a list: the data tool goes through files of any size with it.
// Returning false stops the reading there.
template<typename Record>
using RecordSink = std::function<bool(Record &&)>;

template<typename Record>
bool keepRecord(RecordsRead<Record> &result, const RecordSink<Record> &sink, Record &&record)
{
    if (sink)
        return sink(std::move(record));
    result.records.append(std::move(record));
    return true;
}

// Reads records one after another until the data ends. The first record
// that cannot be read in full ends the list; `incomplete` says why.
template<typename Record>
RecordsRead<Record> readRecordsToEnd(QIODevice &device, std::optional<Record> (*readOne)(QIODevice &),
                                     const QString &incomplete, const RecordSink<Record> &sink = {})
{
    RecordsRead<Record> result;
    while (!device.atEnd()) {
        const qint64 offset = device.pos();
        std::optional<Record> record = readOne(device);
        if (!record) {
            result.markDamaged(offset, incomplete);
            break;
        }
        if (!keepRecord(result, sink, std::move(*record)))
            break;
    }
    return result;
}

// Records of one size (Record::Size, Record::fromBytes) back to back until
// the data ends. A record cut short ends the list; `incomplete` says why.
// The data is read in blocks of many records: a file held for writing is
// unbuffered, and a read per record would be a system call per record.
template<typename Record>
RecordsRead<Record> readFixedRecords(QIODevice &device, const QString &incomplete,
                                     const RecordSink<Record> &sink = {})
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
            if (!keepRecord(result, sink, Record::fromBytes(bytes.sliced(at, Record::Size))))
                return result;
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
// read. A missing file, or one that cannot be opened, reads as empty. A
// file larger than maxBytes (see filelimits.h) is not read at all: a
// RecordsRead comes back damaged at 0 with oversizedFileText(), and
// `refused`, when given, gets that text.
template<typename Reader>
auto readSharedFile(const QString &path, qint64 maxBytes, Reader reader, QString *refused = nullptr)
    -> decltype(reader(std::declval<QIODevice &>()))
{
    using Result = decltype(reader(std::declval<QIODevice &>()));
    SharedFile file(path);
    if (file.open(FileAccess::Read, FileSharing::OthersMayOnlyRead) != OpenOutcome::Opened)
        return {};
    if (file.size() > maxBytes) {
        const QString text = oversizedFileText(path);
        if (refused)
            *refused = text;
        Result result{};
        if constexpr (requires(Result & r) { r.markDamaged(qint64(0), text); })
            result.markDamaged(0, text);
        return result;
    }
    return reader(file.device());
}

// Why readSharedFile() cannot read the file whole now: another program
// holds it or it cannot be opened (unreadableFileText()), or it is beyond
// maxBytes (oversizedFileText()). Nothing when it can; a missing file can.
inline std::optional<QString> sharedFileProblem(const QString &path, qint64 maxBytes)
{
    SharedFile file(path);
    const OpenOutcome opened = file.open(FileAccess::Read, FileSharing::OthersMayOnlyRead);
    if (opened == OpenOutcome::NotFound)
        return std::nullopt;
    if (opened != OpenOutcome::Opened)
        return unreadableFileText(path);
    if (file.size() > maxBytes)
        return oversizedFileText(path);
    return std::nullopt;
}

} // namespace Talirex
