#pragma once

#include "core/records/money.h"
#include "core/sales/menugroups.h"
#include "core/sales/salesreader.h"

#include <QHash>
#include <QList>
#include <QString>

#include <array>

namespace Talirex {

// Pieces sold per dish code and unit price: two prices of one code are two
// entries. The key is the code text, "+" and the price widened to double as
// general number text ("0007+12,5"), the same for every item of that stored
// price.
struct CodeTotal {
    QString key;
    quint16 code = 0;
    float price = 0;
    quint8 group = MenuGroups::NotOnMenu;
    qint64 pieces = 0;
};

// Money taken per table and dish group: the table name exactly as stored
// (spaces included), "+" and the group ("12   +0").
struct TableTotal {
    QString key;
    QString tableName;
    quint8 group = 0;
    MoneySum money;
};

// The code totals and table totals of the sales read so far, fed by the
// sales reader. Entries keep the order in which they first appeared (views
// sort themselves); a key is found in constant time.
//
// Within one account every dish group collects pieces x price in double;
// when the account ends, each group whose share is above zero adds it to
// the table's entry of that group, so an account whose bar items sum to
// zero or less adds nothing to the table's bar row while its items still
// count in the code totals.
class SalesTotals : public SalesVisitor
{
public:
    explicit SalesTotals(const MenuGroups &groups);

    void clear();

    const QList<CodeTotal> &codeTotals() const { return m_codes; }
    const QList<TableTotal> &tableTotals() const { return m_tables; }
    const CodeTotal *findCode(const QString &key) const;
    const TableTotal *findTable(const QString &key) const;

    static QString codeKey(quint16 code, float price);
    static QString tableKey(const QString &tableName, int group);

    void account(const AccountHeader &header, QByteArrayView bytes, qint64 offset) override;
    void item(const ItemRecord &item, QByteArrayView bytes) override;
    void accountEnd() override;

private:
    const MenuGroups &m_groups;
    qsizetype codeIndexOf(quint16 code, float price);

    QList<CodeTotal> m_codes;
    QHash<QString, qsizetype> m_codeIndex;
    // The same entries by code and price bits: the key text is made once
    // per new price, not once per line.
    QHash<quint64, qsizetype> m_codeBitsIndex;
    // A menu has a few hundred code and price pairs: most lines find theirs
    // here without hashing.
    struct RecentCode {
        quint64 bits = ~quint64(0);
        qsizetype index = 0;
    };
    std::array<RecentCode, 1024> m_recentCodes{};
    qsizetype tableIndexOf(int group);

    QList<TableTotal> m_tables;
    QHash<QString, qsizetype> m_tableIndex;
    // The same entries by the name's five bytes and the group.
    QHash<quint64, qsizetype> m_tableBitsIndex;

    QString m_accountTable;
    quint64 m_accountTableBits = 0;
    std::array<double, 256> m_groupShare{};
    QList<quint8> m_groupsTouched; // the groups of this account's lines
    std::array<bool, 256> m_groupTouched{};
};

} // namespace Talirex
