#include "core/tables/kitchenlists.h"

#include <QtTest>

using namespace Talirex;

namespace {

ItemRecord item(quint16 code, qint32 count)
{
    ItemRecord r;
    r.code = code;
    r.price = 100;
    r.count = count;
    return r;
}

QStringList texts(const QList<TOPolozka> &list)
{
    QStringList out;
    for (const TOPolozka &p : list)
        out << QStringLiteral("%1x%2").arg(p.record.code).arg(p.record.count);
    return out;
}

} // namespace

// Lines are given as (line number, code, count); a loaded line counts as sent.
class TestKitchenLists : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void unchangedTablePrintsNothing()
    {
        KitchenLists lists;
        lists.TrackKitchenItem(item(301, 2), u"Guláš"_qs, 2, true);
        QVERIFY(lists.takeTickets().isEmpty());
    }

    void newLinesGoToTheTicket()
    {
        KitchenLists lists;
        lists.TrackKitchenItem(item(301, 1), u"Guláš"_qs, 1, true);
        // line 2 is a beer, not tracked; line 3 a new kitchen dish
        lists.TrackKitchenItem(item(305, 2), u"Řízek"_qs, 3, false);
        QCOMPARE(texts(lists.current()), QStringList({u"301x1"_qs, u"305x0"_qs, u"305x2"_qs}));
        const KitchenTickets tickets = lists.takeTickets();
        QCOMPARE(texts(tickets.newItems), QStringList({u"305x2"_qs}));
        QVERIFY(tickets.stornoItems.isEmpty());
        QVERIFY(lists.current().isEmpty() && lists.sent().isEmpty());
    }

    void correctedLines_data()
    {
        QTest::addColumn<int>("sentCode");
        QTest::addColumn<int>("sentCount");
        QTest::addColumn<int>("nowCode");
        QTest::addColumn<int>("nowCount");
        QTest::addColumn<QStringList>("newItems");
        QTest::addColumn<QStringList>("stornoItems");
        QTest::newRow("lowered 3 to 1") << 301 << 3 << 301 << 1 << QStringList() << QStringList{u"301x2"_qs};
        QTest::newRow("raised 1 to 3") << 301 << 1 << 301 << 3 << QStringList{u"301x2"_qs} << QStringList();
        QTest::newRow("dish changed") << 301 << 2 << 305 << 1 << QStringList{u"305x1"_qs} << QStringList{u"301x2"_qs};
        QTest::newRow("bar line became kitchen dish") << 301 << 0 << 305 << 2 << QStringList{u"305x2"_qs} << QStringList();
    }
    void correctedLines()
    {
        QFETCH(int, sentCode);
        QFETCH(int, sentCount);
        QFETCH(int, nowCode);
        QFETCH(int, nowCount);
        QFETCH(QStringList, newItems);
        QFETCH(QStringList, stornoItems);
        KitchenLists lists;
        // A placeholder stands for a line without a kitchen dish.
        lists.TrackKitchenItem(item(quint16(sentCode), sentCount), u"a"_qs, 1, true);
        lists.TrackKitchenItem(item(quint16(nowCode), nowCount), u"b"_qs, 1, false);
        const KitchenTickets tickets = lists.takeTickets();
        QCOMPARE(texts(tickets.newItems), newItems);
        QCOMPARE(texts(tickets.stornoItems), stornoItems);
    }

    void deletedLines()
    {
        KitchenLists lists;
        lists.TrackKitchenItem(item(301, 2), u"Guláš"_qs, 1, true);
        lists.TrackKitchenItem(item(305, 1), u"Řízek"_qs, 2, true);
        lists.TrackKitchenItem(item(307, 4), u"Knedlíky"_qs, 3, false);
        QVERIFY(lists.ForgetKitchenItem(1)); // sent: cancelled in full
        QVERIFY(lists.ForgetKitchenItem(2)); // added this visit: nothing to say
        QVERIFY(!lists.ForgetKitchenItem(9));
        const KitchenTickets tickets = lists.takeTickets();
        QVERIFY(tickets.newItems.isEmpty());
        QCOMPARE(texts(tickets.stornoItems), QStringList({u"301x2"_qs}));
    }
};

QTEST_GUILESS_MAIN(TestKitchenLists)
#include "test_kitchenlists.moc"

