/*
 * Checks MenuGroups, which maps dish codes to menu groups, and SalesTotals, which as a
 * SalesVisitor adds up pieces per code and price, and money per table and group, while readSales
 * feeds it accounts. codeLines and tableLines turn the totals into text in their stored order, so
 * both the values and the order are compared.
 */
#include "core/records/menufile.h"
#include "core/sales/menugroups.h"
#include "core/sales/salesreader.h"
#include "core/sales/salestotals.h"
#include "support/testitems.h"

#include <QBuffer>
#include <QtTest>

using namespace Talirex;
using namespace Qt::StringLiterals;

namespace {

constexpr double evening = 46368.75;

// Only the table and the items vary; every account closes at the same time.
QByteArray account(const QString &table, const QList<ItemRecord> &items)
{
    AccountRecord record;
    record.header.tableName = TableName(table);
    record.header.closedAt = evening;
    record.items = items;
    return record.toBytes();
}

// Every dish costs 10, so the prices in the totals come only from the items sold.
Dish dish(quint16 code, quint8 group)
{
    Dish d;
    d.code = code;
    d.name = u"Jídlo %1"_s.arg(code);
    d.price = 10;
    d.group = group;
    return d;
}

// Bar: 7 and 8; kitchen: 12. Code 99 is not on the menu.
const QList<Dish> menu{dish(7, 0), dish(8, 0), dish(12, 1)};

// readSales needs a device, so the bytes are copied into a read-only QBuffer, and the read must
// end as Read.
void feed(SalesTotals &totals, const QByteArray &bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QCOMPARE(readSales(buffer, totals).status, SalesReadOutcome::Status::Read);
}

QStringList codeLines(const SalesTotals &totals)
{
    QStringList lines;
    for (const CodeTotal &t : totals.codeTotals())
        lines.append(u"%1=%2 g%3"_s.arg(t.key).arg(t.pieces).arg(t.group));
    return lines;
}

QStringList tableLines(const SalesTotals &totals)
{
    QStringList lines;
    // Keys join the five-character padded table name and the group. 17 significant digits print
    // the double in full, so any rounding in the sum shows.
    for (const TableTotal &t : totals.tableTotals())
        lines.append(t.key + u'=' + QString::number(t.money.value(), 'g', 17));
    return lines;
}

} // namespace

class TestSalesTotals : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void menuGroups()
    {
        QList<Dish> twice = menu;
        twice.append(dish(7, 1)); // a second record of code 7: the first counts
        // The same checks run on a dish list and on its menuList form, so both constructors must
        // agree; a repeated code keeps the first record's group.
        for (const MenuGroups &groups : {MenuGroups(twice), MenuGroups(menuList(twice))}) {
            QCOMPARE(int(groups.groupOf(7)), 0);
            QCOMPARE(int(groups.groupOf(12)), 1);
            QCOMPARE(int(groups.groupOf(99)), 255); // not 0, the bar
            QCOMPARE(int(groups.groupOf(0)), 255);
        }
        QCOMPARE(int(MenuGroups().groupOf(7)), 255);

        // In the programs' menu list the group is the entry's third part.
        NameValueList list;
        const QChar zero(u'\0');
        // The parts of a value are separated by NUL characters. A non-numeric or missing third
        // part gives 255, and 257 gives 1, its low byte.
        list.append(u"0020"_s, u"Bad group"_s + zero + u"10"_s + zero + u"x"_s + zero + u"1"_s);
        list.append(u"0021"_s, u"No group"_s);
        list.append(u"0022"_s, u"Wide group"_s + zero + u"10"_s + zero + u"257"_s + zero + u"1"_s);
        const MenuGroups fromList(list);
        QCOMPARE(int(fromList.groupOf(20)), 255);
        QCOMPARE(int(fromList.groupOf(21)), 255);
        QCOMPARE(int(fromList.groupOf(22)), 1);
    }

    // Pieces per code and price in the order first sold; money per table and
    // group, a group adding only what is above zero for the account.
    void totalsOfAccounts_data()
    {
        QTest::addColumn<QByteArray>("sales");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QStringList>("tables");
        // Table 12 gets bar 2*45 + 40 = 130 and kitchen 120; table 3 gets bar 3*45 = 135. Code 7
        // at price 45 sums 2 + 3 = 5 pieces across the accounts.
        QTest::newRow("two prices of one code are two entries")
            << account(u"12"_s, {item(7, 45, 2), item(12, 120, 1), item(7, 40, 1)})
                   + account(u"3"_s, {item(7, 45, 3)})
            << QStringList{u"0007+45=5 g0"_s, u"0012+120=1 g1"_s, u"0007+40=1 g0"_s}
            << QStringList{u"12   +0=130"_s, u"12   +1=120"_s, u"3    +0=135"_s};
        QTest::newRow("one table over several accounts")
            << account(u"12"_s, {item(8, 30, 1)}) + account(u"12"_s, {item(8, 30, 2)})
            << QStringList{u"0008+30=3 g0"_s} << QStringList{u"12   +0=90"_s};
        // First account: bar 45 - 45 = 0 and kitchen 100. Second account: bar -90. Only the
        // kitchen money is kept, while the code pieces still go negative.
        QTest::newRow("a bar share of zero or less adds nothing")
            << account(u"5"_s, {item(7, 45, 1), item(8, 45, -1), item(12, 100, 1)})
                   + account(u"5"_s, {item(7, 45, -2)})
            << QStringList{u"0007+45=-1 g0"_s, u"0008+45=-1 g0"_s, u"0012+100=1 g1"_s}
            << QStringList{u"5    +1=100"_s};
        QTest::newRow("a code not on the menu goes to group 255")
            << account(u"1"_s, {item(99, 10, 2)}) << QStringList{u"0099+10=2 g255"_s}
            << QStringList{u"1    +255=20"_s};
        // 0.1f widened to double is 0.100000001490116..., which the code key shows with a comma;
        // the table sum is twice the widened value.
        QTest::newRow("the price widened before its text")
            << account(u"1"_s, {item(7, 0.1f, 1), item(7, 0.1f, 1)})
            << QStringList{u"0007+0,100000001490116=2 g0"_s} << QStringList{u"1    +0=0.20000000298023224"_s};
        QTest::newRow("an account without items") << account(u"1"_s, {}) << QStringList{} << QStringList{};
    }
    void totalsOfAccounts()
    {
        QFETCH(QByteArray, sales);
        QFETCH(QStringList, codes);
        QFETCH(QStringList, tables);
        const MenuGroups groups(menu);
        SalesTotals totals(groups);
        feed(totals, sales);
        QCOMPARE(codeLines(totals), codes);
        QCOMPARE(tableLines(totals), tables);
        // The find calls return pointers into the same lists, not copies.
        for (const CodeTotal &t : totals.codeTotals())
            QCOMPARE(totals.findCode(t.key), &t);
        for (const TableTotal &t : totals.tableTotals())
            QCOMPARE(totals.findTable(t.key), &t);
    }

    void loadingAgainGivesTheSameTotals()
    {
        const MenuGroups groups(menu);
        SalesTotals totals(groups);
        const QByteArray sales = account(u"12"_s, {item(7, 45, 2), item(12, 120, 1)});
        feed(totals, sales);
        const QStringList codes = codeLines(totals), tables = tableLines(totals);
        // clear empties both lists, and a key never seen gives a null pointer.
        totals.clear();
        QVERIFY(totals.codeTotals().isEmpty() && totals.tableTotals().isEmpty());
        feed(totals, sales);
        QCOMPARE(codeLines(totals), codes);
        QCOMPARE(tableLines(totals), tables);
        QVERIFY(!totals.findCode(u"0007+99"_s));
    }

    // Takings over many accounts add up in double: in single precision a
    // year of small sales would lose whole crowns.
    void manyAccountsSumExactly()
    {
        const MenuGroups groups(menu);
        SalesTotals totals(groups);
        QByteArray sales;
        for (int i = 0; i < 20000; ++i)
            sales += account(u"1"_s, {item(7, 45.1f, 1)});
        feed(totals, sales);
        // 20000 additions of double(45.1f) must equal the product exactly.
        QCOMPARE(totals.findTable(u"1    +0"_s)->money.value(), 20000 * double(45.1f));
        QCOMPARE(totals.findCode(SalesTotals::codeKey(7, 45.1f))->pieces, qint64(20000));
    }
};

QTEST_GUILESS_MAIN(TestSalesTotals)
#include "test_salestotals.moc"
