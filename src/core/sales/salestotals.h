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

// Rows in the order they first appeared, found by their key text, and by
// the raw bytes of a record that read as that text (a code and its price
// bits, a table name's five bytes and a group): the key text is made once
// per new bits, not once per line.
template<typename Row>
class KeyedRows
{
public:
    const QList<Row> &rows() const { return m_rows; }
    Row &at(qsizetype index) { return m_rows[index]; }

    const Row *find(const QString &key) const
    {
        const auto it = m_byKey.constFind(key);
        return it == m_byKey.cend() ? nullptr : &m_rows.at(*it);
    }

    // The index of the row of these bits; a new row comes from makeRow().
    // Bits that differ may still read alike (a price of 0 and -0): the key
    // text decides.
    template<typename MakeRow>
    qsizetype indexOf(quint64 bits, MakeRow &&makeRow)
    {
        const auto known = m_byBits.constFind(bits);
        if (known != m_byBits.cend())
            return *known;
        Row row = makeRow();
        qsizetype index = m_byKey.value(row.key, -1);
        if (index < 0) {
            index = m_rows.size();
            m_byKey.insert(row.key, index);
            m_rows.append(std::move(row));
        }
        m_byBits.insert(bits, index);
        return index;
    }

    void clear()
    {
        m_rows.clear();
        m_byKey.clear();
        m_byBits.clear();
    }

private:
    QList<Row> m_rows;
    QHash<QString, qsizetype> m_byKey;
    QHash<quint64, qsizetype> m_byBits;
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

    const QList<CodeTotal> &codeTotals() const { return m_codes.rows(); }
    const QList<TableTotal> &tableTotals() const { return m_tables.rows(); }
    const CodeTotal *findCode(const QString &key) const { return m_codes.find(key); }
    const TableTotal *findTable(const QString &key) const { return m_tables.find(key); }

    static QString codeKey(quint16 code, float price);
    static QString tableKey(const QString &tableName, int group);

    // Each account is taken whole at its end, items read from its bytes:
    // a year holds most of a million lines.
    bool takesAccountsWhole() const override { return true; }
    void account(const AccountHeader &, QByteArrayView, qint64) override { }
    void item(const ItemRecord &, QByteArrayView) override { }
    void accountEnd(QByteArrayView bytes) override;

private:
    void addItem(const ItemRecord &item);
    qsizetype codeIndexOf(quint16 code, float price);
    qsizetype tableIndexOf(int group);
    void resetGroupShares();

    const MenuGroups &m_groups;
    KeyedRows<CodeTotal> m_codes;
    KeyedRows<TableTotal> m_tables;

    // A menu has a few hundred code and price pairs, a pub some dozens of
    // tables: most lines and accounts find their row here without hashing.
    struct Recent {
        quint64 bits = ~quint64(0); // no code, price or table gives these
        qsizetype index = 0;
    };
    std::array<Recent, 1024> m_recentCodes{};
    std::array<Recent, 256> m_recentTables{};

    quint64 m_accountTableBits = 0; // the five name bytes of the account
    std::array<double, 256> m_groupShare{};
    std::array<quint8, 256> m_groupsTouched{}; // the groups of this account's lines
    int m_groupsTouchedCount = 0;
    std::array<bool, 256> m_groupTouched{};
};

} // namespace Talirex
