/*
 * Rewrites whole files under a hold: HeldFile opens the path for reading with exclusive sharing,
 * which refuses the rewrite while another opener has it and keeps others out until
 * writeFileDurably has renamed the new content over it. changeFile reads the current content
 * through that same hold before handing it to the caller's function.
 */
#include "core/files/filerewrite.h"

#include "core/files/durablefile.h"
#include "core/files/fileroutines.h"
#include "core/files/sharedfile.h"

namespace Talirex {

namespace {

using Outcome = FileWriteResult::Outcome;

// Held until the new file has taken the name, so no reader sees it half-way
// and no other writer slips in between.
struct HeldFile {
    SharedFile file;
    OpenOutcome outcome;

    explicit HeldFile(const QString &path)
        : file(path),
          outcome(file.open(FileAccess::Read, FileSharing::Exclusive))
    {
    }
    // Only Opened counts as existing; NotFound falls through refusal() and means a file still to
    // be created.
    bool exists() const { return outcome == OpenOutcome::Opened; }
    std::optional<FileWriteResult> refusal()
    {
        if (outcome == OpenOutcome::SharingViolation)
            return FileWriteResult{Outcome::InUse, file.errorText()};
        if (outcome == OpenOutcome::Failed)
            return FileWriteResult{Outcome::Failed, file.errorText()};
        return std::nullopt;
    }
};

FileWriteResult writeHeld(const HeldFile &held, const QString &path, const QByteArray &content,
                          const QString &backupPath, FileReaders readers = FileReaders::AsUmaskAllows)
{
    QString error;
    // A backup is requested only when the file existed, so an older backup survives the first
    // write of a new file.
    if (!writeFileDurably(path, content, held.exists() ? backupPath : QString(), &error, readers))
        return {Outcome::Failed, error};
    return {Outcome::Written, {}};
}

} // namespace

QString backupPathOf(const QString &path)
{
    return fileNameWithoutExt(path) + u".bkp";
}

FileWriteResult rewriteFile(const QString &path, const QByteArray &content, const QString &backupPath,
                            FileReaders readers)
{
    HeldFile held(path);
    if (auto refused = held.refusal())
        return *refused;
    return writeHeld(held, path, content, backupPath, readers);
}

FileWriteResult changeFile(const QString &path,
                           const std::function<QByteArray(const QByteArray &current)> &change,
                           const QString &backupPath, bool createMissing)
{
    HeldFile held(path);
    if (auto refused = held.refusal())
        return *refused;
    // A missing file left missing still reports Written, as nothing needed changing.
    if (!held.exists() && !createMissing)
        return {Outcome::Written, {}};
    QByteArray current;
    if (held.exists()) {
        // Reading through the held descriptor means no other writer can change the content between
        // this read and the rewrite.
        current = held.file.device().readAll();
        if (held.file.device().error() != QFileDevice::NoError)
            return {Outcome::Failed, held.file.device().errorString()};
    }
    // For a missing file with createMissing set, the change function receives an empty array.
    return writeHeld(held, path, change(current), backupPath);
}

} // namespace Talirex
