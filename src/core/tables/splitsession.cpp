/*
 * Runs one split. load creates the exclusive work file, holds the table, expands its lines into
 * single pieces and writes them to the work file. Marks and their sum follow the user. transfer
 * releases the table and hands pieces and marks to transferSplitPieces. close, also called by the
 * destructor, releases the table and deletes the work file.
 */
#include "core/tables/splitsession.h"

#include "core/records/filelimits.h"
#include "core/tables/tablefiles.h"
#include "core/tables/tablename.h"

#include <QFileInfo>

namespace Talirex {

SplitSession::SplitSession(QString tablesFolder)
    : m_tablesFolder(std::move(tablesFolder))
{
}

SplitSession::~SplitSession()
{
    close();
}

QString SplitSession::openPath(const QString &tableName) const
{
    return tableFilePath(m_tablesFolder, tableName, QString::fromUtf16(TableFile::OpenExt));
}

void SplitSession::close()
{
    m_source.reset();
    // Without a work file, no split created one, so nothing is removed.
    if (!m_workFile)
        return;
    const QString path = m_workFile->path();
    m_workFile.reset();
    QFile::remove(path);
}

SplitSession::LoadOutcome SplitSession::load(const QString &tableName, int splitNumber)
{
    m_sourceName = TableName(tableName).padded();
    // Ends any earlier split, deleting its work file, before this one begins.
    close();
    m_marked.clear();
    m_pieces.clear();
    m_workFile = std::make_unique<SharedFile>(m_tablesFolder + m_sourceName
                                              + QString::fromUtf16(TableFile::SplitWorkExt));
    if (m_workFile->open(FileAccess::ReadWrite, FileSharing::Exclusive, FileCreation::CreateTruncate)
        != OpenOutcome::Opened) {
        m_workFile.reset();
        // Creating with exclusive sharing fails while another split of this table holds the work
        // file.
        return LoadOutcome::WorkFileFailed;
    }
    const QString path = openPath(m_sourceName);
    m_source = std::make_unique<SharedFile>(path);
    if (m_source->open(FileAccess::ReadWrite, FileSharing::OthersMayOnlyRead) != OpenOutcome::Opened) {
        m_source.reset();
        return LoadOutcome::TableUnreadable;
    }
    const qint64 size = m_source->size();
    // A file beyond the table limit is reported like one another register holds.
    if (size > FileLimit::Table) {
        m_source.reset();
        return LoadOutcome::TableUnreadable;
    }
    m_pieces = expandTable(readItemRecords(m_source->device()).records);
    QByteArray work;
    for (const ItemRecord &piece : std::as_const(m_pieces))
        work += piece.toBytes();
    m_workFile->device().write(work);
    m_workFile->device().flush();
    // A zero-byte table file is removed as a table with nothing on it; the work file stays until
    // close.
    if (size == 0) {
        m_source.reset();
        removeSharedFile(path); // nothing left on the table
        return LoadOutcome::TableEmpty;
    }
    // The table stays held here, although no line expanded into a piece.
    if (m_pieces.isEmpty())
        return LoadOutcome::NothingToSplit;
    m_splitNumber = splitNumber;
    return LoadOutcome::Loaded;
}

QString SplitSession::proposedTarget() const
{
    return proposedSplitTarget(m_sourceName, m_splitNumber);
}

void SplitSession::toggleMark(int piece)
{
    if (piece < 0 || piece >= m_pieces.size())
        return;
    // QSet::remove returns false when the mark was absent, so one call toggles it: piece 0 gains
    // mark 1, and the next call removes it.
    if (!m_marked.remove(piece + 1))
        m_marked.insert(piece + 1);
}

float SplitSession::markedSum() const
{
    float sum = 0;
    for (int piece : m_marked)
        sum += m_pieces.value(piece - 1).price;
    return sum;
}

SplitSession::TargetCheck SplitSession::checkTarget(const QString &targetName) const
{
    // Names are checked trimmed, so a name of spaces alone counts as empty.
    const QString target = TableName(targetName).trimmed();
    if (target.isEmpty())
        return TargetCheck::Empty;
    if (QFileInfo::exists(openPath(target)))
        return TargetCheck::Taken;
    return TargetCheck::Usable;
}

TransferOutcome SplitSession::transfer(const QString &targetName)
{
    m_source.reset();
    return transferSplitPieces(m_tablesFolder, m_sourceName, targetName, m_pieces, m_marked);
}

bool SplitSession::sourceLeft() const
{
    return QFileInfo::exists(openPath(m_sourceName));
}

} // namespace Talirex
