/*
 * Opens a closed-account file exclusively and parses it; when opening succeeds the open file stays
 * in the result, keeping the exclusive hold while the caller uses it.
 */
#include "core/tables/closedaccount.h"

namespace Talirex {

ClosedAccountRead readClosedAccount(const QString &path)
{
    ClosedAccountRead read;
    read.file = std::make_unique<SharedFile>(path);
    if (read.file->open(FileAccess::Read, FileSharing::Exclusive) != OpenOutcome::Opened) {
        read.file.reset();
        return read;
    }
    read.account = readAccountRecord(read.file->device());
    read.outcome = read.account ? ClosedAccountRead::Outcome::Read : ClosedAccountRead::Outcome::Damaged;
    return read;
}

} // namespace Talirex
