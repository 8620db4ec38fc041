/*
 * Keeps a correction log open for reading and writing while other openers may only read it,
 * creating it when missing, and appends fixed-size records, each synced to disk before success is
 * reported.
 */
#include "core/correctionlog.h"

CorrectionLog::CorrectionLog(const QString &path)
    : m_file(path)
{
}

bool CorrectionLog::open()
{
    return m_file.open(FileAccess::ReadWrite, FileSharing::OthersMayOnlyRead, FileCreation::OpenOrCreate)
           == OpenOutcome::Opened;
}

bool CorrectionLog::append(const CorrectionRecord &record)
{
    if (!isOpen())
        return false;
    QFile &device = m_file.device();
    // A torn last record would shift every later one.
    const qint64 end = device.size() - device.size() % CorrectionRecord::Size;
    const QByteArray bytes = record.toBytes();
    if ((end != device.size() && !device.resize(end)) || !device.seek(end)
        || device.write(bytes) != bytes.size() || !m_file.flushToDisk()) {
        // Any failed step truncates back to that boundary, so no half-written record stays behind.
        device.resize(end);
        return false;
    }
    return true;
}
