#pragma once

#include "core/files/sharedfile.h"
#include "core/tables/correctionrecord.h"

namespace Talirex {

// The corrections log while a register is in correction mode: held for
// reading and writing, others may only read, so one register corrects at
// a time and the sales program cannot archive it meanwhile.
class CorrectionLog
{
public:
    explicit CorrectionLog(const QString &path);
    // Creates the log when missing. False when another program holds it.
    bool open();
    bool isOpen() const { return m_file.isOpen(); }
    void close() { m_file.close(); }
    // Appends the record and syncs it; a failed write leaves the log as it was.
    bool append(const CorrectionRecord &record);

private:
    SharedFile m_file;
};

} // namespace Talirex
