/*
 * Copies each account's bytes, in file order, into an extract for its table, but only when the
 * table name is a safe file name. Extracts are found by their name bytes, through a small cache of
 * recent names and then the map. Bytes collect in fixed chunks; when the chunks in use reach the
 * limit, every extract's chunks are appended to its .stx file and go back to a spare list. bytesOf
 * joins the file part with the chunks still in memory, and clear removes the files.
 */
#include "core/sales/tableextracts.h"

#include "core/tables/tablename.h"
#include "core/text/cp1250.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstring>

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

quint64 nameBits(QByteArrayView nameBytes)
{
    quint64 bits = 0;
    // The unused upper bytes stay zero, so a shorter view gives the same bits as its bytes
    // followed by zeros.
    std::memcpy(&bits, nameBytes.data(), size_t(std::min<qsizetype>(nameBytes.size(), TableName::Size)));
    return bits;
}

} // namespace

TableExtracts::TableExtracts(QString folder, qsizetype maxInMemory)
    : m_folder(std::move(folder)),
      m_maxChunks(std::max<qsizetype>(1, maxInMemory / ChunkSize))
{
}

TableExtracts::~TableExtracts()
{
    clear();
}

void TableExtracts::clear()
{
    for (Extract &extract : m_extracts) {
        m_spareChunks.append(extract.chunks);
        if (extract.spilled)
            QFile::remove(extract.path);
    }
    m_extracts.clear();
    m_byName.clear();
    m_recent.fill({});
    m_chunksInUse = 0;
}

std::optional<QByteArray> TableExtracts::bytesOf(const QString &tableName) const
{
    // The name is padded and converted to Windows-1250 so that it matches the bits accountEnd
    // stored. An unknown name finds no extract.
    const Extract *extract = m_byName.value(nameBits(toCp1250(TableName(tableName).padded())));
    if (!extract || extract->path.isEmpty() || extract->lost)
        return std::nullopt;
    QByteArray bytes;
    if (extract->spilled) {
        QFile file(extract->path);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        bytes = file.readAll();
    }
    // The chunks still in memory come after the spilled file part, which keeps file order.
    for (qsizetype i = 0; i < extract->chunks.size(); ++i)
        bytes.append(extract->chunks[i].constData(), usedIn(*extract, i));
    if (bytes.isEmpty())
        return std::nullopt;
    return bytes;
}

void TableExtracts::accountEnd(QByteArrayView bytes)
{
    Extract &extract = extractOf(bytes.first(TableName::Size));
    if (!extract.path.isEmpty() && !extract.lost)
        append(extract, bytes);
}

TableExtracts::Extract &TableExtracts::extractOf(QByteArrayView nameBytes)
{
    const quint64 bits = nameBits(nameBytes);
    Recent &recent = m_recent[(bits * 0x9E3779B97F4A7C15u) >> 56];
    if (recent.bits == bits)
        return *recent.extract;
    Extract *&extract = m_byName[bits];
    if (!extract) {
        // Every name gets an extract, but only a safe name gets a path. An extract without a path
        // is never filled, and bytesOf returns nothing for it.
        extract = &m_extracts.emplace_back();
        if (isSafeTableFileName(nameBytes))
            extract->path = QDir(m_folder).filePath(fromCp1250(nameBytes) + u".stx"_s);
    }
    recent = {bits, extract};
    return *extract;
}

void TableExtracts::append(Extract &extract, QByteArrayView bytes)
{
    while (!bytes.isEmpty()) {
        if (extract.chunks.isEmpty() || extract.lastUsed == ChunkSize) {
            // Reaching the limit spills every extract, not just this one, so all chunks are
            // returned before the new one is taken.
            if (m_chunksInUse == m_maxChunks)
                spill();
            extract.chunks.append(takeChunk());
            extract.lastUsed = 0;
        }
        const qsizetype count = std::min(bytes.size(), ChunkSize - extract.lastUsed);
        std::memcpy(extract.chunks.last().data() + extract.lastUsed, bytes.data(), size_t(count));
        extract.lastUsed += count;
        bytes = bytes.sliced(count);
    }
}

QByteArray TableExtracts::takeChunk()
{
    ++m_chunksInUse;
    if (m_spareChunks.isEmpty())
        return QByteArray(ChunkSize, Qt::Uninitialized);
    return m_spareChunks.takeLast();
}

qsizetype TableExtracts::usedIn(const Extract &extract, qsizetype chunk)
{
    // Every chunk except the last counts as full.
    return chunk + 1 < extract.chunks.size() ? ChunkSize : extract.lastUsed;
}

// Chunks end anywhere in an account: an extract that could not be written
// whole is lost as a whole (its overview says so) rather than shown shifted.
// The totals do not depend on it.
void TableExtracts::spill()
{
    for (Extract &extract : m_extracts) {
        if (extract.chunks.isEmpty())
            continue;
        QFile file(extract.path);
        bool written = file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered);
        for (qsizetype i = 0; written && i < extract.chunks.size(); ++i)
            written = file.write(extract.chunks[i].constData(), usedIn(extract, i)) == usedIn(extract, i);
        extract.spilled = true;
        // Once an extract is lost, accountEnd appends nothing more to it.
        extract.lost = !written;
        m_spareChunks.append(extract.chunks); // the bound counts spare chunks too
        extract.chunks.clear();
        extract.lastUsed = 0;
    }
    m_chunksInUse = 0;
}

} // namespace Talirex
