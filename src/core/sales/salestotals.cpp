/*
 * Totals each account from its bytes alone. Every whole item adds pieces to the row of its code
 * and price, and adds its line total to its group's share. At the account's end, each positive
 * share goes to the row of the table and group. Rows are first looked up in a small cache of
 * recent raw bits and only then through the keyed rows' hashes.
 */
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
    m_recentTables.fill({});
    resetGroupShares();
}

void SalesTotals::resetGroupShares()
{
    // Only the groups this account touched are zeroed, not all 256 shares.
    for (int i = 0; i < m_groupsTouchedCount; ++i) {
        m_groupShare[m_groupsTouched[i]] = 0;
        m_groupTouched[m_groupsTouched[i]] = false;
    }
    m_groupsTouchedCount = 0;
}

QString SalesTotals::codeKey(quint16 code, float price)
{
    return dishCodeText(code) + u'+' + generalNumberText(double(price), 15);
}

QString SalesTotals::tableKey(const QString &tableName, int group)
{
    return tableName + u'+' + QString::number(group);
}

qsizetype SalesTotals::codeIndexOf(quint16 code, float price)
{
    const quint64 bits = quint64(code) << 32 | std::bit_cast<quint32>(price);
    // The bits are multiplied and their top 10 bits pick one of 1024 slots. Each slot remembers
    // one pair, so a different pair landing there falls back to the keyed rows.
    Recent &recent = m_recentCodes[(bits * 0x9E3779B97F4A7C15u) >> 54];
    if (recent.bits != bits) {
        const qsizetype index = m_codes.indexOf(bits, [&] {
            return CodeTotal{codeKey(code, price), code, price, m_groups.groupOf(code), 0};
        });
        recent = {bits, index};
    }
    return recent.index;
}

void SalesTotals::addItem(const ItemRecord &item)
{
    m_codes.at(codeIndexOf(item.code, item.price)).pieces += item.count;
    const quint8 group = m_groups.groupOf(item.code);
    if (!m_groupTouched[group]) {
        m_groupTouched[group] = true;
        m_groupsTouched[m_groupsTouchedCount++] = group;
    }
    m_groupShare[group] += item.lineTotal();
}

void SalesTotals::accountEnd(QByteArrayView bytes)
{
    m_accountTableBits = 0;
    std::memcpy(&m_accountTableBits, bytes.data(), TableName::Size);
    resetGroupShares();
    for (qsizetype at = AccountHeader::Size; at + ItemRecord::Size <= bytes.size(); at += ItemRecord::Size)
        addItem(ItemRecord::fromBytes(bytes.sliced(at, ItemRecord::Size)));

    const auto touched = m_groupsTouched.begin();
    // Sorting makes a new table's rows appear in group order: an account with a kitchen item
    // listed before a bar item still creates the bar row first.
    std::sort(touched, touched + m_groupsTouchedCount); // groups add in ascending order
    for (int i = 0; i < m_groupsTouchedCount; ++i) {
        const double share = m_groupShare[touched[i]];
        if (share > 0)
            m_tables.at(tableIndexOf(touched[i])).money += share;
    }
}

qsizetype SalesTotals::tableIndexOf(int group)
{
    // The five name bytes fill the low 40 bits and the group sits above them, so one name gives a
    // separate key for each group. The top 8 bits pick one of 256 slots.
    const quint64 bits = m_accountTableBits | quint64(group) << 40;
    Recent &recent = m_recentTables[(bits * 0x9E3779B97F4A7C15u) >> 56];
    if (recent.bits != bits) {
        const qsizetype index = m_tables.indexOf(bits, [&] {
            char nameBytes[TableName::Size];
            std::memcpy(nameBytes, &m_accountTableBits, TableName::Size);
            const QString tableName
                = TableName::fromRecordBytes(QByteArrayView(nameBytes, TableName::Size)).padded();
            return TableTotal{tableKey(tableName, group), tableName, quint8(group), {}};
        });
        recent = {bits, index};
    }
    return recent.index;
}

} // namespace Talirex
