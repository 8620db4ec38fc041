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
    m_tables.clear();
    m_recentCodes.fill({});
    for (const quint8 group : std::as_const(m_groupsTouched)) {
        m_groupShare[group] = 0;
        m_groupTouched[group] = false;
    }
    m_groupsTouched.clear();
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
    if (recent.bits != bits) {
        const qsizetype index = m_codes.indexOf(bits, [&] {
            return CodeTotal{codeKey(code, price), code, price, m_groups.groupOf(code), 0};
        });
        recent = {bits, index};
    }
    return recent.index;
}

void SalesTotals::item(const ItemRecord &item, QByteArrayView)
{
    m_codes.at(codeIndexOf(item.code, item.price)).pieces += item.count;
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
        m_tables.at(tableIndexOf(group)).money += share;
    }
}

qsizetype SalesTotals::tableIndexOf(int group)
{
    return m_tables.indexOf(m_accountTableBits | quint64(group) << 40, [&] {
        return TableTotal{tableKey(m_accountTable, group), m_accountTable, quint8(group), {}};
    });
}

} // namespace Talirex
