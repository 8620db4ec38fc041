#include "core/sales/salestotals.h"

#include "core/records/dishlookup.h"
#include "core/text/numbertext.h"

#include <algorithm>
#include <bit>
#include <cstring>

using namespace Qt::StringLiterals;

namespace Talirex {

SalesTotals::SalesTotals(const MenuGroups &groups)
    : m_groups(groups)
{
}

void SalesTotals::clear()
{
    m_codes.clear();
    m_codeIndex.clear();
    m_codeBitsIndex.clear();
    m_recentCodes.fill({});
    for (const quint8 group : std::as_const(m_groupsTouched)) {
        m_groupShare[group] = 0;
        m_groupTouched[group] = false;
    }
    m_groupsTouched.clear();
    m_tables.clear();
    m_tableIndex.clear();
    m_tableBitsIndex.clear();
}

const CodeTotal *SalesTotals::findCode(const QString &key) const
{
    const auto it = m_codeIndex.constFind(key);
    return it == m_codeIndex.cend() ? nullptr : &m_codes.at(*it);
}

const TableTotal *SalesTotals::findTable(const QString &key) const
{
    const auto it = m_tableIndex.constFind(key);
    return it == m_tableIndex.cend() ? nullptr : &m_tables.at(*it);
}

QString SalesTotals::codeKey(quint16 code, float price)
{
    return dishCodeText(code) + u'+' + generalNumberText(double(price), 15);
}

QString SalesTotals::tableKey(const QString &tableName, int group)
{
    return tableName + u'+' + QString::number(group);
}

void SalesTotals::account(const AccountHeader &header, QByteArrayView bytes, qint64)
{
    m_accountTable = header.tableName.padded();
    m_accountTableBits = 0;
    std::memcpy(&m_accountTableBits, bytes.data(), TableName::Size);
    for (const quint8 group : std::as_const(m_groupsTouched)) {
        m_groupShare[group] = 0;
        m_groupTouched[group] = false;
    }
    m_groupsTouched.clear();
}

qsizetype SalesTotals::codeIndexOf(quint16 code, float price)
{
    const quint64 bits = quint64(code) << 32 | std::bit_cast<quint32>(price);
    RecentCode &recent = m_recentCodes[(bits * 0x9E3779B97F4A7C15u) >> 54];
    if (recent.bits == bits)
        return recent.index;
    const auto known = m_codeBitsIndex.constFind(bits);
    if (known != m_codeBitsIndex.cend()) {
        recent = {bits, *known};
        return *known;
    }
    // Two prices stored with different bits may still read alike (0 and
    // -0): the key text decides.
    const QString key = codeKey(code, price);
    qsizetype index = m_codeIndex.value(key, -1);
    if (index < 0) {
        index = m_codes.size();
        m_codeIndex.insert(key, index);
        m_codes.append({key, code, price, m_groups.groupOf(code), 0});
    }
    m_codeBitsIndex.insert(bits, index);
    recent = {bits, index};
    return index;
}

void SalesTotals::item(const ItemRecord &item, QByteArrayView)
{
    m_codes[codeIndexOf(item.code, item.price)].pieces += item.count;
    const quint8 group = m_groups.groupOf(item.code);
    if (!m_groupTouched[group]) {
        m_groupTouched[group] = true;
        m_groupsTouched.append(group);
    }
    m_groupShare[group] += item.lineTotal();
}

void SalesTotals::accountEnd()
{
    std::sort(m_groupsTouched.begin(), m_groupsTouched.end()); // groups add in ascending order
    for (const quint8 group : std::as_const(m_groupsTouched)) {
        const double share = m_groupShare[group];
        if (!(share > 0))
            continue;
        m_tables[tableIndexOf(group)].money += share;
    }
}

qsizetype SalesTotals::tableIndexOf(int group)
{
    const quint64 bits = m_accountTableBits | quint64(group) << 40;
    const auto known = m_tableBitsIndex.constFind(bits);
    if (known != m_tableBitsIndex.cend())
        return *known;
    const QString key = tableKey(m_accountTable, group);
    qsizetype index = m_tableIndex.value(key, -1);
    if (index < 0) {
        index = m_tables.size();
        m_tableIndex.insert(key, index);
        m_tables.append({key, m_accountTable, quint8(group), {}});
    }
    m_tableBitsIndex.insert(bits, index);
    return index;
}

} // namespace Talirex
