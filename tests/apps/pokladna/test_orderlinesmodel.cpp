// The order grid's model: what the rows show, and the total, which comes
// from the records whatever the menu says now.

#include "apps/pokladna/orderlinesmodel.h"
#include "core/records/dishlookup.h"
#include "core/text/numbertext.h"
#include "support/testitems.h"

#include <QtTest>

using namespace Talirex;
using namespace Qt::StringLiterals;

namespace {

NameValueList pubMenu(float soupPrice = 65, const QString &soupName = u"Gulášová polévka"_s)
{
    NameValueList menu;
    menu.append(dishCodeText(7), menuEntryValue(u"Plzeň 12° 0,5 l"_s, 52, 0, 2));
    menu.append(dishCodeText(12), menuEntryValue(soupName, soupPrice, 1, 1));
    return menu;
}

QStringList rowTexts(const OrderLinesModel &model, int row)
{
    QStringList texts;
    for (int column = 0; column < model.columnCount(); ++column)
        texts << model.index(row, column).data().toString();
    return texts;
}

} // namespace

Q_DECLARE_METATYPE(QList<ItemRecord>)

class TestOrderLinesModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rowsShowTheRecords()
    {
        const NameValueList menu = pubMenu();
        OrderLinesModel model(menu);
        model.setLines({item(12, 65, 2), item(99, 10, 1)});
        model.appendLine({item(7, 52, 3), u"0007"_s});
        model.setEntryDish({item(12, 65, 0), u"0012"_s});
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(rowTexts(model, 0), QStringList({u"1"_s, u"12"_s, u"Gulášová polévka"_s, u"65,00"_s, u"2x"_s,
                                                  u"130,00"_s})); // read from the file: the number
        QCOMPARE(rowTexts(model, 1),
                 QStringList({u"2"_s, u"99"_s, QString(), u"10,00"_s, u"1x"_s, u"10,00"_s}));
        QCOMPARE(rowTexts(model, 2), QStringList({u"3"_s, u"0007"_s, u"Plzeň 12° 0,5 l"_s, u"52,00"_s,
                                                  u"3x"_s, u"156,00"_s})); // ordered here: as typed
        // The entry row: a confirmed dish without count and total.
        QCOMPARE(rowTexts(model, 3),
                 QStringList({u"4"_s, u"0012"_s, u"Gulášová polévka"_s, u"65,00"_s, QString(), QString()}));
        QCOMPARE(model.headerData(OrderLinesModel::Total, Qt::Horizontal).toString(), u"Celkem"_s);

        model.showEmptyEntryRow();
        QCOMPARE(rowTexts(model, 3),
                 QStringList({u"4"_s, QString(), QString(), QString(), QString(), QString()}));
        model.hideEntryRow(); // correction mode shows the lines only
        QCOMPARE(model.rowCount(), 3);
    }

    void removingALineNumbersTheRestAgain()
    {
        const NameValueList menu = pubMenu();
        OrderLinesModel model(menu);
        model.setLines({item(7, 52, 1), item(12, 65, 1), item(7, 52, 2)});
        model.removeLine(0);
        QCOMPARE(model.lineCount(), 2);
        QCOMPARE(rowTexts(model, 0).mid(0, 3), QStringList({u"1"_s, u"12"_s, u"Gulášová polévka"_s}));
        QCOMPARE(rowTexts(model, 1).mid(0, 2), QStringList({u"2"_s, u"7"_s}));
        QCOMPARE(model.index(2, OrderLinesModel::Number).data().toString(), u"3"_s); // the entry row
        QCOMPARE(model.total(), 169.0f);
    }

    // The total is what the waiter saw line by line, summed in single
    // precision, as the receipt sums it.
    void total_data()
    {
        QTest::addColumn<QList<ItemRecord>>("lines");
        QTest::addColumn<QString>("total");
        QTest::newRow("money") << QList<ItemRecord>{item(12, 65, 2), item(7, 35.5f, 3)} << u"236,50"_s;
        // 9999999 + 0,01 in single precision stays 9999999.
        QTest::newRow("single precision")
            << QList<ItemRecord>{item(7, 9999999, 1), item(7, 0.01f, 1)} << u"9999999,00"_s;
    }
    void total()
    {
        QFETCH(QList<ItemRecord>, lines);
        QFETCH(QString, total);
        const NameValueList menu = pubMenu();
        OrderLinesModel model(menu);
        model.setLines(lines);
        QCOMPARE(moneyText(model.total()), total);
    }

    // A line keeps the price it was ordered at: the menu's name is shown,
    // but neither a line's price nor the total follows a new menu price.
    void totalComesFromTheRecordsNotTheMenu()
    {
        NameValueList menu = pubMenu();
        OrderLinesModel model(menu);
        model.setLines({item(12, 65, 2), item(7, 52, 1)});
        menu = pubMenu(70, u"Gulášovka"_s);
        QCOMPARE(rowTexts(model, 0).mid(2), QStringList({u"Gulášovka"_s, u"65,00"_s, u"2x"_s, u"130,00"_s}));
        QCOMPARE(model.total(), 182.0f);
        QCOMPARE(model.records(), QList<ItemRecord>({item(12, 65, 2), item(7, 52, 1)}));
    }
};

QTEST_MAIN(TestOrderLinesModel)
#include "test_orderlinesmodel.moc"
