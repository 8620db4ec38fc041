/*
 * Splits a table: expandTable turns its lines into single pieces, mergeSplitPieces regroups them
 * by the waiter's marks into pieces that stay and pieces that move, and transferSplitPieces writes
 * both as table files. The transfer moves the source to a backup, writes a note naming the target,
 * writes and publishes the new files, and only then deletes the backup and the note.
 * recoverInterruptedSplits reads the note beside any leftover backup, removes the partial target
 * and restores the source. The note is held exclusively while a transfer runs, so recovery skips
 * it.
 */
#include "core/tables/tablesplit.h"

#include "core/files/durablefile.h"
#include "core/files/sharedfile.h"
#include "core/tables/tablefiles.h"
#include "core/tables/tablesession.h"
#include "core/text/cp1250.h"
#include "core/text/textroutines.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

const QString openExt = QString::fromUtf16(TableFile::OpenExt);
const QString backupExt = QString::fromUtf16(TableFile::SplitBackupExt);
const QString targetNoteExt = u".sts"_s;
const QString newSuffix = u".new"_s;

bool samePieceLine(const ItemRecord &a, const ItemRecord &b)
{
    // Count is not compared: every piece has count 1, and the merge adds the counts up.
    return a.code == b.code && a.price == b.price && a.writtenAt == b.writtenAt;
}

QByteArray bytesOf(const QList<ItemRecord> &records)
{
    QByteArray bytes;
    bytes.reserve(records.size() * ItemRecord::Size);
    for (const ItemRecord &r : records)
        bytes += r.toBytes();
    return bytes;
}

struct SplitFiles {
    QString source, backup, note, sourceNew, target, targetNew;
};

SplitFiles splitFiles(const QString &tablesFolder, const TableName &sourceName, const TableName &targetName)
{
    const QString source = tableFilePath(tablesFolder, sourceName, openExt);
    const QString target = tableFilePath(tablesFolder, targetName, openExt);
    return {source,
            tableFilePath(tablesFolder, sourceName, backupExt),
            tableFilePath(tablesFolder, sourceName, targetNoteExt),
            source + newSuffix,
            target,
            target + newSuffix};
}

void restoreSource(const SplitFiles &f)
{
    // The source goes back before the note is removed, so a crash in between still leaves both the
    // backup and its note for recovery.
    QFile::remove(f.sourceNew);
    QFile::remove(f.targetNew);
    QFile::remove(f.source);
    QFile::rename(f.backup, f.source);
    syncDirectoryOf(f.source);
    QFile::remove(f.note);
}

} // namespace

QList<ItemRecord> expandTable(const QList<ItemRecord> &lines)
{
    QList<ItemRecord> pieces;
    for (const ItemRecord &line : lines) {
        ItemRecord piece = line;
        piece.count = 1;
        // Expansion stops at 100000 pieces across all lines together; a line whose count is 0 or
        // negative yields no pieces.
        for (qint32 i = 0; i < line.count && pieces.size() < 100000; ++i)
            pieces.append(piece);
    }
    return pieces;
}

SplitOutputs mergeSplitPieces(const QList<ItemRecord> &pieces, const QSet<int> &marked)
{
    SplitOutputs out;
    std::optional<ItemRecord> pending[2];
    QList<ItemRecord> *outputs[2] = {&out.source, &out.target};
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        // Marks count from 1, so the piece at index 0 is number 1.
        const int side = marked.contains(int(i + 1)) ? 1 : 0;
        std::optional<ItemRecord> &p = pending[side];
        // Each side keeps its own pending line. Example: three pieces A with piece 2 marked give
        // source A with count 2 and target A with count 1, because the source's pending A survives
        // the marked piece between them.
        if (p && samePieceLine(*p, pieces[i])) {
            p->count += 1;
            continue;
        }
        if (p)
            outputs[side]->append(*p);
        p = pieces[i];
    }
    for (int side = 0; side < 2; ++side)
        if (pending[side])
            outputs[side]->append(*pending[side]);
    return out;
}

QString proposedSplitTarget(const QString &sourceName, int splitNumber)
{
    // Example: "1 2" with 3 gives "123"; "12345" with 6 gives "123456", which TableName cuts to
    // "12345".
    return TableName(removeSpaces(sourceName) + QString::number(splitNumber)).trimmed();
}

TransferOutcome transferSplitPieces(const QString &tablesFolder, const TableName &sourceName,
                                    const QString &targetName, const QList<ItemRecord> &pieces,
                                    const QSet<int> &marked)
{
    if (!TableSession::isUsableTableName(targetName))
        return TransferOutcome::InvalidTarget;
    const TableName target(targetName);
    const SplitFiles f = splitFiles(tablesFolder, sourceName, target);
    if (QFileInfo::exists(f.target))
        return TransferOutcome::TargetTaken;

    const SplitOutputs outputs = mergeSplitPieces(pieces, marked);
    // The note names the target for a recovery after a crash.
    // Held while the transfer runs, so that no recovery touches it.
    SharedFile noteHeld(f.note);
    // The note is written durably before it is held; if either step fails, nothing has moved yet.
    if (!writeFileDurably(f.note, toCp1250(target.padded()))
        || noteHeld.open(FileAccess::Read, FileSharing::Exclusive) != OpenOutcome::Opened)
        return TransferOutcome::Failed;
    // If the source cannot become the backup, the note is dropped and the source stays where it
    // was.
    if (renameSharedFile(f.source, f.backup) != OpenOutcome::Opened) {
        noteHeld.close();
        QFile::remove(f.note);
        return TransferOutcome::Failed;
    }
    syncDirectoryOf(f.backup);

    // The target's file is written first, then the source's only when pieces stay. Both are
    // published without replacing, the source at its name freed by the backup. With nothing
    // staying, the source has no file once the backup is removed.
    const bool written
        = writeFileDurably(f.targetNew, bytesOf(outputs.target))
          && (outputs.source.isEmpty() || writeFileDurably(f.sourceNew, bytesOf(outputs.source)))
          && renameWithoutReplacing(f.targetNew, f.target) == RenameResult::Renamed
          && (outputs.source.isEmpty()
              || renameWithoutReplacing(f.sourceNew, f.source) == RenameResult::Renamed);
    if (!written) {
        // When the target exists and its .new file does not, this transfer's rename published it;
        // if the .new file is still there, the existing target belongs to another table.
        if (QFileInfo::exists(f.target) && !QFileInfo::exists(f.targetNew))
            QFile::remove(f.target); // published by this transfer
        restoreSource(f);
        return TransferOutcome::Failed;
    }
    // Removing the backup commits the transfer: recovery starts from backups, so a crash after
    // this leaves nothing to undo.
    QFile::remove(f.backup);
    syncDirectoryOf(f.backup);
    // The note stays held until the backup is gone, so that no recovery
    // undoes a finished transfer.
    noteHeld.close();
    QFile::remove(f.note);
    return TransferOutcome::Transferred;
}

QStringList recoverInterruptedSplits(const QString &tablesFolder)
{
    QStringList restored;
    // filesMatching treats the folder as a prefix, so when the separator is missing the stem also
    // carries the start of the file names.
    const QStringList backups = filesMatching(tablesFolder, backupExt);
    for (const QString &backup : backups) {
        // The file's own name: longer than a table name when the folder
        // path was stored without its separator.
        const QString stem = QFileInfo(backup).fileName().chopped(backupExt.size());
        const TableName name(stem);
        SharedFile note(tableFilePath(tablesFolder, name, targetNoteExt));
        const OpenOutcome noted = note.open(FileAccess::Read, FileSharing::Exclusive);
        // A missing note gives a blank target, so only the source is restored.
        if (noted == OpenOutcome::SharingViolation)
            continue; // a register is transferring right now
        const QString noteText
            = noted == OpenOutcome::Opened ? fromCp1250(note.device().readAll()) : QString();
        note.close();
        const TableName target(noteText);
        const SplitFiles f = splitFiles(tablesFolder, name, target);
        // Without a note's name, no target file is removed.
        if (!target.isBlank())
            QFile::remove(f.target);
        restoreSource(f);
        restored.append(trimTrailingSpaces(stem));
    }
    return restored;
}

} // namespace Talirex
