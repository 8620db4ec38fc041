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

constexpr qsizetype BlockSize = 256 * 1024; // bytes are written a block at a time
constexpr qsizetype MaxBuffered = 16 * 1024 * 1024;

} // namespace

TableExtracts::TableExtracts(QString folder)
    : m_folder(std::move(folder))
{
}

TableExtracts::~TableExtracts()
{
    flush();
}

void TableExtracts::clear()
{
    for (Extract &extract : m_extracts)
        extract.used = 0; // the buffers serve the next load
    m_current = nullptr;
    QDir dir(m_folder);
    for (const QString &name : dir.entryList({u"*.stx"_s}, QDir::Files | QDir::Hidden | QDir::System))
        dir.remove(name);
}

void TableExtracts::flush()
{
    for (Extract &extract : m_extracts)
        write(extract);
}

QString TableExtracts::pathOf(const QString &tableName) const
{
    return QDir(m_folder).filePath(TableName(tableName).padded() + u".stx"_s);
}

void TableExtracts::write(Extract &extract)
{
    if (extract.used == 0)
        return;
    QFile file(extract.path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        file.write(extract.buffer.constData(), extract.used);
    extract.used = 0;
}

void TableExtracts::append(Extract &extract, QByteArrayView bytes)
{
    const qsizetype needed = extract.used + bytes.size();
    if (needed > extract.buffer.size()) {
        if (extract.buffer.size() >= BlockSize) {
            write(extract);
        } else {
            // Buffers grow up to a block; all of them together stay below a
            // bound however many tables the files name.
            if (m_buffered + BlockSize > MaxBuffered)
                release();
            const qsizetype size = std::min(BlockSize, std::max<qsizetype>(4096, 2 * extract.buffer.size()));
            m_buffered += size - extract.buffer.size();
            extract.buffer.resize(size);
        }
    }
    std::memcpy(extract.buffer.data() + extract.used, bytes.data(), size_t(bytes.size()));
    extract.used += bytes.size();
}

void TableExtracts::release()
{
    for (Extract &extract : m_extracts) {
        write(extract);
        extract.buffer = QByteArray();
    }
    m_buffered = 0;
}

void TableExtracts::account(const AccountHeader &, QByteArrayView bytes, qint64)
{
    const QByteArrayView name = bytes.first(TableName::Size);
    quint64 bits = 0;
    std::memcpy(&bits, name.data(), TableName::Size);
    auto it = m_extracts.find(bits);
    if (it == m_extracts.end()) {
        Extract extract;
        if (isSafeTableFileName(name))
            extract.path = QDir(m_folder).filePath(fromCp1250(name) + u".stx"_s);
        it = m_extracts.insert(bits, extract);
    }
    m_current = it->path.isEmpty() ? nullptr : &*it;
    if (m_current)
        append(*m_current, bytes);
}

void TableExtracts::item(const ItemRecord &, QByteArrayView bytes)
{
    if (m_current)
        append(*m_current, bytes);
}

} // namespace Talirex
