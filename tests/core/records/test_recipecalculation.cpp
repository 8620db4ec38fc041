#include "core/records/recipecalculation.h"

#include <QtTest>

using namespace Talirex;
using namespace Qt::StringLiterals;

class TestRecipeCalculation : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void lineCosts_data()
    {
        QTest::addColumn<QString>("unitPrice");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("cost");
        // 40,00 × 0,15 gives 6,00.
        QTest::newRow("kilograms") << u"40,00"_s << u"0,15"_s << u"6,00"_s;
        QTest::newRow("pieces") << u"3,50"_s << u"2"_s << u"7,00"_s;
        // 0,25 × 0,1 is 0,025, which rounds up to 0,03.
        QTest::newRow("a half cent rounds up") << u"0,25"_s << u"0,1"_s << u"0,03"_s;
        QTest::newRow("no quantity") << u"3,50"_s << u""_s << u"???"_s;
        QTest::newRow("quantity not a number") << u"3,50"_s << u"abc"_s << u"???"_s;
        QTest::newRow("no price") << u""_s << u"2"_s << u"???"_s;
    }
    void lineCosts()
    {
        QFETCH(QString, unitPrice);
        QFETCH(QString, quantity);
        QFETCH(QString, cost);
        QCOMPARE(lineCostText(unitPrice, quantity), cost);
    }

    void portionCosts_data()
    {
        QTest::addColumn<QStringList>("lineCosts");
        QTest::addColumn<QString>("total");
        // The total ends in a space, unlike the line costs it adds.
        QTest::newRow("two lines") << QStringList{u"6,00"_s, u"7,00"_s} << u"13,00 "_s;
        QTest::newRow("none") << QStringList{} << u"0,00 "_s;
        QTest::newRow("an empty last line") << QStringList{u"6,00"_s, u""_s} << u"???"_s;
        QTest::newRow("a line not computed") << QStringList{u"???"_s, u"7,00"_s} << u"???"_s;
        // Added up in single precision: 0,01 taken 3 times is not exactly 0,03.
        QTest::newRow("single precision") << QStringList{u"0,01"_s, u"0,01"_s, u"0,01"_s} << u"0,03 "_s;
    }
    void portionCosts()
    {
        QFETCH(QStringList, lineCosts);
        QFETCH(QString, total);
        QCOMPARE(portionCostText(lineCosts), total);
    }

    // Everything below the grid, from the cost, the coefficient and the price shown.
    void results_data()
    {
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QString>("coefficient");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QStringList>("results"); // recommended, its profit, margin, profit
        // 13 × 2,5 recommends 32,50, with a profit of 32,50 − 13 = 19,50; the margin is 30 / 13 =
        // 2,31 and the current profit is 30 − 13 = 17,00.
        QTest::newRow("worked example") << u"13,00 "_s << u"2,5"_s << u"30,00 "_s
                                        << QStringList{u"32,50 "_s, u"19,50 "_s, u"2,31 "_s, u"17,00 "_s};
        // Coefficient 1 recommends the cost itself; 10 / 13 gives a margin of 0,77, and 10 − 13
        // gives a profit of -3,00.
        QTest::newRow("loss at the current price")
            << u"13,00 "_s << u"1"_s << u"10,00 "_s
            << QStringList{u"13,00 "_s, u"0,00 "_s, u"0,77 "_s, u"-3,00 "_s};
        QTest::newRow("cost 0: no margin") << u"0,00 "_s << u"2"_s << u"30,00 "_s
                                           << QStringList{u"0,00 "_s, u"0,00 "_s, u"???"_s, u"30,00 "_s};
        // A bare 0, without decimals or the trailing space, still reads as a zero cost.
        QTest::newRow("opened without lines")
            << u"0"_s << u"1"_s << u"45,00 "_s << QStringList{u"0,00 "_s, u"0,00 "_s, u"???"_s, u"45,00 "_s};
        // An unknown cost spoils all four results.
        QTest::newRow("cost unknown")
            << u"???"_s << u"2"_s << u"30,00 "_s << QStringList{u"???"_s, u"???"_s, u"???"_s, u"???"_s};
        // A bad coefficient spoils only the recommended pair; margin and current profit need only
        // cost and price.
        QTest::newRow("coefficient not a number") << u"13,00 "_s << u"x"_s << u"30,00 "_s
                                                  << QStringList{u"???"_s, u"???"_s, u"2,31 "_s, u"17,00 "_s};
        // A bad price spoils only the current pair.
        QTest::newRow("price not a number")
            << u"13,00 "_s << u"2"_s << u"0 x"_s << QStringList{u"26,00 "_s, u"13,00 "_s, u"???"_s, u"???"_s};
        // The coefficient is taken in single precision: 1,1 is 1,10000002384.
        QTest::newRow("single coefficient")
            << u"1000000,00 "_s << u"1,1"_s << u"0 "_s
            << QStringList{u"1100000,02 "_s, u"100000,02 "_s, u"0,00 "_s, u"-1000000,00 "_s};
    }
    void results()
    {
        QFETCH(QString, cost);
        QFETCH(QString, coefficient);
        QFETCH(QString, price);
        QFETCH(QStringList, results);
        const RecipeResults r = recipeResults(cost, coefficient, price);
        QCOMPARE((QStringList{r.recommendedPrice, r.recommendedProfit, r.currentMargin, r.currentProfit}),
                 results);
    }

    // The price is rounded to one decimal, and rounded tells whether that changed the text.
    void recommendedPriceInTenths_data()
    {
        QTest::addColumn<QString>("recommended");
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("rounded");
        QTest::newRow("up to a tenth") << u"32,57 "_s << u"32,60 "_s << true;
        QTest::newRow("already tenths") << u"32,50 "_s << u"32,50 "_s << false;
        QTest::newRow("whole") << u"40,00 "_s << u"40,00 "_s << false;
        QTest::newRow("down") << u"32,52 "_s << u"32,50 "_s << true;
        // 12,25 lies halfway and goes to the even tenth below, 12,20, while 12,75 goes up to
        // 12,80.
        QTest::newRow("tie to the even tenth below") << u"12,25 "_s << u"12,20 "_s << true;
        QTest::newRow("tie to the even tenth above") << u"12,75 "_s << u"12,80 "_s << true;
        // -1,26 rounds to the nearest tenth, -1,30.
        QTest::newRow("negative") << u"-1,26 "_s << u"-1,30 "_s << true;
    }
    void recommendedPriceInTenths()
    {
        QFETCH(QString, recommended);
        QFETCH(QString, current);
        QFETCH(bool, rounded);
        const std::optional<TenthsPrice> price = recommendedAsCurrentPrice(recommended);
        QVERIFY(price);
        QCOMPARE(price->text, current);
        QCOMPARE(price->rounded, rounded);
    }

    void noRecommendedPriceSetsNothing()
    {
        QVERIFY(!recommendedAsCurrentPrice(u"???"_s));
        QVERIFY(!recommendedAsCurrentPrice(QString()));
        // Beyond what a price of a record can hold.
        QVERIFY(!recommendedAsCurrentPrice(u"1"_s + QString(40, u'0') + u",00 "_s));
    }
};

QTEST_GUILESS_MAIN(TestRecipeCalculation)
#include "test_recipecalculation.moc"
