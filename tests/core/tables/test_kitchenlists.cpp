/*
 * Tests KitchenLists, which compares the lines already sent to the kitchen with the lines now on
 * the table. takeTickets turns the difference into new and cancelled amounts and then empties both
 * lists. Each trackKitchenItem call gives a record, a dish name, a line number and whether the
 * line was loaded, that is, already sent. Deleting a line through forgetKitchenItem cancels
 * whatever of it was sent.
 */
#include "core/tables/kitchenlists.h"

#include <QtTest>

using namespace Talirex;
using namespace Qt::StringLiterals;

namespace {

// The price is fixed at 100. The tickets are compared only by code and count.
ItemRecord item(quint16 code, qint32 count)
{
    ItemRecord r;
    r.code = code;
    r.price = 100;
    r.count = count;
    return r;
}

// Renders each line as "<code>x<count>" so lists compare as strings.
QStringList texts(const QList<KitchenLine> &list)
{
    QStringList out;
    for (const KitchenLine &p : list)
        out << u"%1x%2"_s.arg(p.record.code).arg(p.record.count);
    return out;
}

} // namespace

// Lines are given as (line number, code, count); a loaded line counts as sent.
class TestKitchenLists : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A loaded line that was not changed is already sent, so there is no ticket.
    void unchangedTablePrintsNothing()
    {
        KitchenLists lists;
        lists.trackKitchenItem(item(301, 2), u"Guláš"_s, 2, true);
        QVERIFY(lists.takeTickets().isEmpty());
    }

    void newLinesGoToTheTicket()
    {
        KitchenLists lists;
        lists.trackKitchenItem(item(301, 1), u"Guláš"_s, 1, true);
        // line 2 is a beer, not tracked; line 3 a new kitchen dish
        lists.trackKitchenItem(item(305, 2), u"Řízek"_s, 3, false);
        QCOMPARE(texts(lists.current()), QStringList({u"301x1"_s, u"305x0"_s, u"305x2"_s}));
        const KitchenTickets tickets = lists.takeTickets();
        QCOMPARE(texts(tickets.newItems), QStringList({u"305x2"_s}));
        QVERIFY(tickets.cancelledItems.isEmpty());
        QVERIFY(lists.current().isEmpty() && lists.sent().isEmpty());
    }

    // Lowering 3 to 1 cancels 2 and raising 1 to 3 adds 2. A change of dish cancels the old dish
    // in full and adds the new one in full, and a sent count of 0 cancels nothing.
    void correctedLines_data()
    {
        QTest::addColumn<int>("sentCode");
        QTest::addColumn<int>("sentCount");
        QTest::addColumn<int>("nowCode");
        QTest::addColumn<int>("nowCount");
        QTest::addColumn<QStringList>("newItems");
        QTest::addColumn<QStringList>("cancelledItems");
        QTest::newRow("lowered 3 to 1") << 301 << 3 << 301 << 1 << QStringList() << QStringList{u"301x2"_s};
        QTest::newRow("raised 1 to 3") << 301 << 1 << 301 << 3 << QStringList{u"301x2"_s} << QStringList();
        QTest::newRow("dish changed")
            << 301 << 2 << 305 << 1 << QStringList{u"305x1"_s} << QStringList{u"301x2"_s};
        QTest::newRow("bar line became kitchen dish")
            << 301 << 0 << 305 << 2 << QStringList{u"305x2"_s} << QStringList();
    }
    void correctedLines()
    {
        QFETCH(int, sentCode);
        QFETCH(int, sentCount);
        QFETCH(int, nowCode);
        QFETCH(int, nowCount);
        QFETCH(QStringList, newItems);
        QFETCH(QStringList, cancelledItems);
        KitchenLists lists;
        // A placeholder stands for a line without a kitchen dish.
        lists.trackKitchenItem(item(quint16(sentCode), sentCount), u"a"_s, 1, true);
        lists.trackKitchenItem(item(quint16(nowCode), nowCount), u"b"_s, 1, false);
        const KitchenTickets tickets = lists.takeTickets();
        QCOMPARE(texts(tickets.newItems), newItems);
        QCOMPARE(texts(tickets.cancelledItems), cancelledItems);
    }

    void deletedLines()
    {
        KitchenLists lists;
        lists.trackKitchenItem(item(301, 2), u"Guláš"_s, 1, true);
        lists.trackKitchenItem(item(305, 1), u"Řízek"_s, 2, true);
        lists.trackKitchenItem(item(307, 4), u"Knedlíky"_s, 3, false);
        QVERIFY(lists.forgetKitchenItem(1)); // sent: cancelled in full
        QVERIFY(lists.forgetKitchenItem(2)); // added this visit: nothing to say
        QVERIFY(!lists.forgetKitchenItem(9));
        const KitchenTickets tickets = lists.takeTickets();
        QVERIFY(tickets.newItems.isEmpty());
        QCOMPARE(texts(tickets.cancelledItems), QStringList({u"301x2"_s}));
    }
};

QTEST_GUILESS_MAIN(TestKitchenLists)
#include "test_kitchenlists.moc"
