/*
 * Classifies leftover files by name, then restores interrupted splits when a register starts. It
 * removes tables-folder leftovers unless a running program may still own them, and clears
 * output-folder leftovers unless the journal is held. Ownership is probed by an exclusive open,
 * where a sharing violation means someone holds the file. The receipt counter is settled last,
 * after the directory sync.
 */
#include "core/tables/crashrecovery.h"

#include "core/files/durablefile.h"
#include "core/files/sharedfile.h"
#include "core/sales/closingslist.h"
#include "core/tables/accountclosing.h"
#include "core/tables/tablefiles.h"
#include "core/tables/tablename.h"
#include "core/tables/tablesplit.h"

#include <QDir>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

// writeFileDurably's temporary: the target's name + ".new-" + six characters.
const QRegularExpression durableTemp(u"^(.*)\\.new-[A-Za-z0-9]{6}$"_s);

// Only a sharing violation counts as held; a file that opens, or that cannot be found, does not.
bool isHeld(const QString &path)
{
    SharedFile file(path);
    return file.open(FileAccess::Read, FileSharing::Exclusive) == OpenOutcome::SharingViolation;
}

// One held split note is enough to spare the leftovers of every table, not only those of the table
// being split.
bool anySplitTransferRuns(const QString &tablesFolder)
{
    for (const QString &note : filesMatching(tablesFolder, u".sts"_s))
        if (isHeld(note))
            return true;
    return false;
}

} // namespace

std::optional<QString> leftoverKind(const QString &fileName)
{
    QString name = fileName;
    // Example: "12   .stc.new.new-Ab12Cd" captures "12   .stc.new", which is classified as a
    // closing, giving "temporary of a closing".
    const QRegularExpressionMatch temp = durableTemp.match(fileName);
    if (temp.hasMatch())
        name = temp.captured(1);
    const auto kindOf = [&](const QString &kind) -> std::optional<QString> {
        return temp.hasMatch() ? u"temporary of "_s + kind : kind;
    };
    if (name.endsWith(u".stc.new"_s))
        return kindOf(u"a closing"_s);
    if (name.endsWith(u".stl.new"_s))
        return kindOf(u"a split or table rewrite"_s);
    if (name.endsWith(u".stt"_s))
        return kindOf(u"an interrupted split (table backup)"_s);
    if (name.endsWith(u".sts"_s))
        return kindOf(u"a split (target note)"_s);
    // A recipe being replaced moves the norm file aside under this name:
    // after a crash it may be the only copy of the recipes.
    if (name.compare(u"temp.tmp"_s, Qt::CaseInsensitive) == 0)
        return kindOf(u"a recipe replacement (the norm file before it)"_s);
    // This is tested after "temp.tmp", which would otherwise count as a split work file.
    if (name.endsWith(u".tmp"_s))
        return kindOf(u"a split (work file)"_s);
    if (name.compare(JournalFileName.chopped(4) + u".bkp.new"_s, Qt::CaseInsensitive) == 0)
        return kindOf(u"a payment (journal backup)"_s);
    // A temporary of any other file is still a leftover, named after its target.
    if (temp.hasMatch())
        return u"temporary of "_s + name;
    return std::nullopt;
}

QList<LeftoverFile> findLeftoverFiles(const QString &folder)
{
    QList<LeftoverFile> found;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name))
        if (const std::optional<QString> kind = leftoverKind(name))
            found.append({dir.filePath(name), *kind});
    return found;
}

QStringList recoverRegisterFolders(const QString &tablesFolder, const QString &outputFolder,
                                   SettingsStore &store)
{
    const QStringList restored = recoverInterruptedSplits(tablesFolder);
    const bool splitRuns = anySplitTransferRuns(tablesFolder);
    // Appending "x" makes absolutePath give the directory the table files live in, whether or not
    // tablesFolder ends in a separator.
    const QString tablesDir = QFileInfo(tablesFolder + u"x"_s).absolutePath();
    for (const LeftoverFile &leftover : findLeftoverFiles(tablesDir)) {
        const QString name = QFileInfo(leftover.path).fileName();
        if (name.endsWith(u".stt"_s))
            continue; // a split being transferred right now
        if (name.endsWith(u".sts"_s) || name.endsWith(u".tmp"_s)) {
            removeSharedFile(leftover.path); // refused while held
            continue;
        }
        // The leftover's first TableName::Size characters name its table; a held open-table file
        // means its owner is still at work.
        const QString table = tableFilePath(tablesFolder, TableName(name.left(TableName::Size)),
                                            QString::fromUtf16(TableFile::OpenExt));
        if (splitRuns || isHeld(table))
            continue; // a closing, a rewrite or a split of that table is running
        // Here the leftover is a temporary whose owner is gone.
        QFile::remove(leftover.path);
    }
    // Every leftover in the journal's folder, of any kind, is removed, but only while the journal
    // is not held.
    const QString journal = outputFolder + JournalFileName;
    if (!isHeld(journal)) // the backup is written while the journal is held
        for (const LeftoverFile &leftover : findLeftoverFiles(QFileInfo(journal).absolutePath()))
            QFile::remove(leftover.path);
    // The restores and removals are synced in the directory before the receipt counter is settled.
    syncDirectoryOf(tablesFolder + u"x"_s);
    settleReceiptCounter({store, tablesFolder, outputFolder});
    return restored;
}

} // namespace Talirex
