#include "core/sales/salestotals.h"

#include "core/records/dishlookup.h"
#include "core/text/numbertext.h"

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
    m_tables.clear();
    m_tableIndex.clear();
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

void SalesTotals::account(const AccountHeader &header, QByteArrayView, qint64)
{
    m_accountTable = header.tableName.padded();
    m_groupShare.fill(0);
}

void SalesTotals::item(const ItemRecord &item, QByteArrayView)
{
    const QString key = codeKey(item.code, item.price);
    const quint8 group = m_groups.groupOf(item.code);
    const auto it = m_codeIndex.constFind(key);
    qsizetype index = 0;
    if (it == m_codeIndex.cend()) {
        index = m_codes.size();
        m_codeIndex.insert(key, index);
        m_codes.append({key, item.code, item.price, group, 0});
    } else {
        index = *it;
    }
    m_codes[index].pieces += item.count;
    m_groupShare[group] += item.lineTotal();
}

void SalesTotals::accountEnd()
{
    for (int group = 0; group < int(m_groupShare.size()); ++group) {
        const double share = m_groupShare[group];
        if (!(share > 0))
            continue;
        const QString key = tableKey(m_accountTable, group);
        const auto it = m_tableIndex.constFind(key);
        qsizetype index = 0;
        if (it == m_tableIndex.cend()) {
            index = m_tables.size();
            m_tableIndex.insert(key, index);
            m_tables.append({key, m_accountTable, quint8(group), {}});
        } else {
            index = *it;
        }
        m_tables[index].money += share;
    }
}

} // namespace Talirex
