#pragma once

#include "core/sharedfile.h"

#include <QIODevice>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <utility>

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
