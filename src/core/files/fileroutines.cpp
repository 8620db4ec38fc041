/*
 * Small file helpers: creating an empty file, cutting the extension off a path, renaming within a
 * folder and setting the last-write time under an exclusive hold, and reading and writing strings
 * as a little-endian length followed by Windows-1250 bytes.
 */
#include "core/files/fileroutines.h"

#include "core/files/sharedfile.h"
#include "core/text/cp1250.h"

#include <QFileInfo>
#include <QtEndian>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace Talirex {

bool ensureFileExists(const QString &path)
{
    if (QFileInfo::exists(path))
        return true;
    QFile file(path);
    // NewOnly fails when another program created the file meanwhile; the second existence check
    // counts that as success.
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || QFileInfo::exists(path);
}

QString fileNameWithoutExt(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    const qsizetype dot = path.lastIndexOf(u'.');
    // For "/a.b/c" the dot lies at index 2 and the last slash at 4, so the path comes back
    // unchanged.
    return dot > slash ? path.left(dot) : path;
}

bool renameInFolder(const QString &path, const QString &newName)
{
    const QString target = QFileInfo(path).path() + u'/' + newName;
    return renameSharedFile(path, target) == OpenOutcome::Opened;
}

bool setFileDateTime(const QString &path, const QDateTime &dateTime)
{
    SharedFile file(path);
    if (file.open(FileAccess::Write, FileSharing::Exclusive) != OpenOutcome::Opened)
        return false;
    const qint64 ms = dateTime.toMSecsSinceEpoch();
    // Floor division: times before 1970 need a non-negative fraction.
    const qint64 seconds = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    struct timespec times[2];
    times[0].tv_sec = 0;
    // UTIME_OMIT leaves the access time as it is; only the modification time is set.
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = time_t(seconds);
    times[1].tv_nsec = long((ms - seconds * 1000) * 1000000);
    return ::futimens(file.device().handle(), times) == 0;
}

bool writeCountedString(QIODevice &device, const QString &text)
{
    const QByteArray bytes = toCp1250(text);
    // The length is stored little-endian whatever the host's byte order.
    const quint32 length = qToLittleEndian(quint32(bytes.size()));
    return device.write(reinterpret_cast<const char *>(&length), 4) == 4
           && device.write(bytes) == bytes.size();
}

CountedStringRead readCountedString(QIODevice &device)
{
    const QString error = u"Error by reading!"_s;
    const QByteArray lengthBytes = device.read(4);
    if (lengthBytes.size() != 4)
        return {std::nullopt, error};
    // The length is read as signed, so a value with the top bit set is negative and rejected
    // below.
    const qint32 length = qFromLittleEndian<qint32>(lengthBytes.constData());
    // A length beyond what the device still holds is damage, not a request
    // to allocate.
    const qint64 left = device.isSequential() ? device.bytesAvailable() : device.size() - device.pos();
    if (length < 0 || length > left)
        return {std::nullopt, error};
    const QByteArray bytes = device.read(length);
    if (bytes.size() != length)
        return {std::nullopt, error};
    return {fromCp1250(bytes), {}};
}

} // namespace Talirex
