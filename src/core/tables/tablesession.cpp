#include "core/tables/tablesession.h"

#include "core/files/durablefile.h"
#include "core/records/filelimits.h"
#include "core/tables/tablefiles.h"

#include <QBuffer>
#include <QFileInfo>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace Talirex {

TableSession::TableSession(QString tablesFolder)
    : m_tablesFolder(std::move(tablesFolder))
{
}

bool TableSession::isUsableTableName(const QString &name)
{
    // Letters, digits and the padding; anything else could leave the folder
    // or be lost in the account header.
    if (name.size() > TableName::Size || TableName(name).isBlank())
        return false;
    for (QChar c : name)
        if (!isTableNameCharacter(c) && c != u' ')
            return false;
    return true;
}

QString TableSession::pathFor(const TableName &name, const char16_t *extension) const
{
    return tableFilePath(m_tablesFolder, name, QString::fromUtf16(extension));
}

QString TableSession::filePath() const
{
    return pathFor(m_tableName, TableFile::OpenExt);
}

TableSession::LoadOutcome TableSession::load(const QString &name)
{
    // The previous table is released first, so a failed load leaves nothing held.
    release();
    if (!isUsableTableName(name))
        return LoadOutcome::BadName;
    m_tableName = TableName(name);
    auto file = std::make_unique<SharedFile>(filePath());
    // OpenOrCreate makes a new table an empty file; NotFound and Failed are both reported as
    // Failed.
    switch (file->open(FileAccess::ReadWrite, FileSharing::OthersMayOnlyRead, FileCreation::OpenOrCreate)) {
    case OpenOutcome::Opened:
        m_file = std::move(file);
        return LoadOutcome::Loaded;
    case OpenOutcome::SharingViolation:
        return LoadOutcome::HeldElsewhere;
    case OpenOutcome::NotFound:
    case OpenOutcome::Failed:
        break;
    }
    return LoadOutcome::Failed;
}

RecordsRead<ItemRecord> TableSession::readItems()
{
    // A file larger than FileLimit::Table when opened is reported as damaged at offset 0, with no
    // records read.
    if (isHeld() && m_file->sizeWhenOpened() > FileLimit::Table) {
        RecordsRead<ItemRecord> refused;
        refused.markDamaged(0, oversizedFileText(filePath()));
        return refused;
    }
    // The whole file in one read, not through the unbuffered device.
    const std::optional<QByteArray> bytes = isHeld() ? m_file->readWhole() : std::nullopt;
    // Nothing held or a failed read gives an empty result without damage.
    if (!bytes)
        return {};
    QBuffer buffer;
    buffer.setData(*bytes);
    buffer.open(QIODevice::ReadOnly);
    return readItemRecords(buffer);
}

bool TableSession::appendItem(const ItemRecord &record)
{
    return isHeld() && appendWholeRecord(*m_file, record.toBytes());
}

std::optional<ItemRecord> TableSession::readItemAt(int line)
{
    if (!isHeld() || line < 1)
        return std::nullopt;
    QFile &device = m_file->device();
    if (!device.seek(qint64(line - 1) * ItemRecord::Size))
        return std::nullopt;
    const QByteArray bytes = device.read(ItemRecord::Size);
    if (bytes.size() < ItemRecord::Size)
        return std::nullopt;
    return ItemRecord::fromBytes(bytes);
}

bool TableSession::writeItemAt(int line, const ItemRecord &record)
{
    if (!isHeld() || line < 1)
        return false;
    QFile &device = m_file->device();
    const qint64 offset = qint64(line - 1) * ItemRecord::Size;
    // Only a complete existing record may be overwritten; writing past the end would extend the
    // file.
    if (offset + ItemRecord::Size > device.size())
        return false;
    const QByteArray bytes = record.toBytes();
    return device.seek(offset) && device.write(bytes) == bytes.size() && m_file->flushToDisk();
}

bool TableSession::removeItemAt(int line)
{
    if (!isHeld() || line < 1)
        return false;
    QFile &device = m_file->device();
    const qint64 offset = qint64(line - 1) * ItemRecord::Size;
    const qint64 wholeSize = device.size() - device.size() % ItemRecord::Size;
    if (offset + ItemRecord::Size > wholeSize || !device.seek(offset + ItemRecord::Size))
        return false;
    const QByteArray following = device.read(wholeSize - offset - ItemRecord::Size);
    if (!device.seek(0))
        return false;
    const QByteArray content = device.read(offset) + following;
    // Guards against short reads: the new content must be exactly one record shorter than the
    // whole records.
    if (content.size() != wholeSize - ItemRecord::Size)
        return false;

    // The lines move up in a new file that replaces the table's at once, so
    // a crash leaves either every line or the table without the one line.
    // The new file is held like the table's before it takes the name.
    const QString temp = filePath() + u".new"_s;
    auto replacement = std::make_unique<SharedFile>(temp);
    if (replacement->open(FileAccess::ReadWrite, FileSharing::OthersMayOnlyRead, FileCreation::CreateTruncate)
        != OpenOutcome::Opened)
        return false;
    QFile &fresh = replacement->device();
    // On any failure the temporary file is closed and deleted, and the original file stays held
    // unchanged.
    if (fresh.write(content) != content.size() || !replacement->flushToDisk()
        || ::rename(QFile::encodeName(temp).constData(), QFile::encodeName(filePath()).constData()) != 0) {
        replacement->close();
        QFile::remove(temp);
        return false;
    }
    // The directory is synced so the new name survives a crash; then the old handle is closed and
    // the replacement, already opened with the same sharing, becomes the held file.
    syncDirectoryOf(filePath());
    m_file->close();
    m_file = std::move(replacement);
    return true;
}

void TableSession::release()
{
    if (m_file)
        m_file->close();
    m_file.reset();
}

void TableSession::leave()
{
    if (!isHeld()) {
        release();
        return;
    }
    // The size is taken while the file is still held, before release.
    const bool empty = m_file->device().size() == 0;
    release();
    if (empty)
        removeSharedFile(filePath()); // refused if another opener slipped in
}

TableSession::RenameOutcome TableSession::renameTo(const QString &newName)
{
    // Releasing first means that even an Unchanged or refused rename leaves nothing held, so the
    // caller must reopen.
    release();
    if (!isUsableTableName(newName))
        return RenameOutcome::Unchanged;
    const TableName target(newName);
    if (target == m_tableName)
        return RenameOutcome::Unchanged;
    // An unpaid account's file also claims the name, so a renamed table cannot take the name of an
    // account awaiting payment.
    if (QFileInfo::exists(pathFor(target, TableFile::OpenExt))
        || QFileInfo::exists(pathFor(target, TableFile::ClosedExt)))
        return RenameOutcome::NameTaken;
    // renameSharedFile reports success as Opened; any other outcome keeps the old name.
    if (renameSharedFile(filePath(), pathFor(target, TableFile::OpenExt)) != OpenOutcome::Opened)
        return RenameOutcome::MoveFailed;
    m_tableName = target;
    return RenameOutcome::Renamed;
}

} // namespace Talirex
