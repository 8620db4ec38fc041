/*
 * Wraps one SharedFile: open holds the log read-write, creating it when missing, and append passes
 * each record's bytes to appendWholeRecord.
 */
#include "core/tables/correctionlog.h"

namespace Talirex {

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
    return appendWholeRecord(m_file, record.toBytes());
}

} // namespace Talirex
