#include "core/sales/tableextracts.h"

#include "core/tables/tablename.h"
#include "core/text/cp1250.h"

#include <QDir>
#include <QFile>

#include <cstring>

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

constexpr qsizetype WriteAt = 256 * 1024;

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
    m_extracts.clear();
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
    if (extract.pending.isEmpty())
        return;
    QFile file(extract.path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(extract.pending);
    extract.pending.clear();
}

void TableExtracts::account(const AccountHeader &, QByteArrayView bytes, qint64)
{
    const QByteArrayView name = bytes.first(TableName::Size);
    m_current = nullptr;
    if (!isSafeTableFileName(name))
        return;
    quint64 bits = 0;
    std::memcpy(&bits, name.data(), TableName::Size);
    auto it = m_extracts.find(bits);
    if (it == m_extracts.end())
        it = m_extracts.insert(bits, {QDir(m_folder).filePath(fromCp1250(name) + u".stx"_s), {}});
    m_current = &*it;
    if (m_current->pending.size() >= WriteAt)
        write(*m_current);
    m_current->pending.append(bytes);
}

void TableExtracts::item(const ItemRecord &, QByteArrayView bytes)
{
    if (m_current)
        m_current->pending.append(bytes);
}

} // namespace Talirex
