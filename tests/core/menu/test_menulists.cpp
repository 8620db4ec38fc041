/*
 * Tests the helpers behind the dish and raw-material list editors. They normalize typed codes and
 * prices, and VatChoices maps rate texts to VAT classes. Records are turned into row texts and
 * back, and the row checks report the first fault with its row, column, message and whether to
 * clear the cell. Row builders fill only the columns a test needs and leave the rest empty.
 */
#include "core/menu/menulists.h"

#include <QTest>

using namespace Talirex;
using namespace Qt::StringLiterals;

namespace {

// The row has DishColumn::Count entries, and the columns not given stay empty.
QStringList dishRow(const QString &code, const QString &name, const QString &price, const QString &vat,
                    const QString &group)
{
    QStringList row(DishColumn::Count);
    row[DishColumn::Code] = code;
    row[DishColumn::Name] = name;
    row[DishColumn::Price] = price;
    row[DishColumn::Vat] = vat;
    row[DishColumn::Group] = group;
    return row;
}

// The row has MaterialColumn::Count entries, and the columns not given stay empty.
QStringList materialRow(const QString &code, const QString &name, const QString &unit, const QString &price,
                        const QString &vat)
{
    QStringList row(MaterialColumn::Count);
    row[MaterialColumn::Code] = code;
    row[MaterialColumn::Name] = name;
    row[MaterialColumn::Unit] = unit;
    row[MaterialColumn::Price] = price;
    row[MaterialColumn::Vat] = vat;
    return row;
}

// Rates for classes 1 to 3. texts() offers only 5% and 22%, and 99% is treated as not in use.
const VatChoices defaultVat = VatChoices::fromRates({5, 22, 99});

} // namespace

class TestMenuLists : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void codesAndPrices_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // Dish codes keep no blanks and are padded to four digits. A code of only blanks becomes
        // empty.
        QTest::newRow("dish padded") << u"dish"_s << u"12"_s << u"0012"_s;
        QTest::newRow("dish blanks") << u"dish"_s << u" 7  "_s << u"0007"_s;
        QTest::newRow("dish four digits") << u"dish"_s << u"0012"_s << u"0012"_s;
        QTest::newRow("dish zero") << u"dish"_s << u"0"_s << u"0000"_s;
        QTest::newRow("dish empty") << u"dish"_s << u"   "_s << QString();
        // Material codes lose blanks and the leading zeros of their number, but keep their letters
        // and their case.
        QTest::newRow("material zeros") << u"material"_s << u"MA007"_s << u"MA7"_s;
        QTest::newRow("material blanks") << u"material"_s << u"ma 12 "_s << u"ma12"_s;
        QTest::newRow("material letters only") << u"material"_s << u"MA"_s << u"MA"_s;
        // Prices are completed to two decimals after the comma; for example, "   12,  " becomes
        // "12,00".
        QTest::newRow("price one decimal") << u"price"_s << u"12,5"_s << u"12,50"_s;
        QTest::newRow("price comma only") << u"price"_s << u"   12,  "_s << u"12,00"_s;
        QTest::newRow("price whole") << u"price"_s << u"219,50"_s << u"219,50"_s;
    }
    void codesAndPrices()
    {
        QFETCH(QString, kind);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        if (kind == u"dish")
            QCOMPARE(normalizedDishCode(typed), kept);
        else if (kind == u"material")
            QCOMPARE(normalizedMaterialCode(typed), kept);
        else
            QCOMPARE(completedPrice(typed), kept);
    }

    // Items stand for their class, not their position: a cancelled rate A
    // (0) must not shift rate B into class 1.
    void vatItemsKeepTheirClass()
    {
        QCOMPARE(defaultVat.texts(), (QStringList{u"5%"_s, u"22%"_s}));
        // Class 1 has rate 0, so it offers no text. Class 2 still maps to 15% and class 3 to 21%.
        const VatChoices shifted = VatChoices::fromRates({0, 15, 21});
        QCOMPARE(shifted.texts(), (QStringList{u"15%"_s, u"21%"_s}));
        QCOMPARE(shifted.classOf(u"15%"_s), std::optional<quint8>(2));
        QCOMPARE(shifted.textOf(3), u"21%"_s);
        QCOMPARE(shifted.textOf(1), QString());
        // A rate not in use and a cancelled rate have no class.
        QVERIFY(!defaultVat.classOf(u"99%"_s));
        QVERIFY(!defaultVat.classOf(u"0%"_s));
        // Trailing blanks are dropped and the percent sign is added to a typed rate.
        QCOMPARE(typedVatText(u"22 "_s), u"22%"_s);
    }

    // Classes A and B with the same rate: a row read with class B keeps it,
    // and a row changed to that rate gets the first class of it.
    void classesOfTheSameRateStayApart()
    {
        // Classes 1 and 2 share 21%, so the text alone cannot tell them apart.
        const VatChoices same = VatChoices::fromRates({21, 21, 12});
        Dish dish;
        dish.code = 7;
        dish.name = u"Pivo"_s;
        dish.price = 52;
        dish.vatClass = 2;
        QStringList row = dishRowTexts(dish, same, false);
        QCOMPARE(row[DishColumn::Vat], u"21%"_s);
        // Although "21%" also fits class 1, the row read back keeps class 2.
        QCOMPARE(dishFromRow(row, same, true).vatClass, quint8(2));
        RawMaterial material;
        material.code = MaterialCode::fromText(u"MA7"_s);
        material.name = u"Mouka"_s;
        material.price = 12.5f;
        material.vatClass = 2;
        QCOMPARE(materialFromRow(materialRowTexts(material, same, false), same, true).vatClass, quint8(2));

        dish.vatClass = 3;
        row = dishRowTexts(dish, same, false);
        row[DishColumn::Vat] = u"21%"_s;
        // A record of class 3 whose cell is set to 21% gets class 1, the first class with that
        // rate.
        QCOMPARE(dishFromRow(row, same, true).vatClass, quint8(1));
    }

    void dishCheck_data()
    {
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("message");
        // Whether the faulty cell is to be emptied. In these rows, only price and VAT faults clear
        // it.
        QTest::addColumn<bool>("clears");
        const QStringList good = dishRow(u"0007"_s, u"Pivo"_s, u"52,00"_s, u"5%"_s, u"Výčep"_s);
        auto with = [&](int column, const QString &text) {
            QStringList row = dishRow(u"0012"_s, u"Polévka"_s, u"65,00"_s, u"22%"_s, u"Kuchyně"_s);
            row[column] = text;
            // The good row is row 0 and the faulty one is row 1, so every fault is expected at row
            // 1.
            return QList<QStringList>{good, row};
        };
        QTest::newRow("empty code") << with(DishColumn::Code, {}) << 1 << 0 << u"Kód jídla musí být zadán!"_s
                                    << false;
        QTest::newRow("code 0") << with(DishColumn::Code, u"0000"_s) << 1 << 0 << u"Neplatný kód jídla"_s
                                << false;
        // The code repeats the good row's code, and the message quotes the code.
        QTest::newRow("duplicate") << with(DishColumn::Code, u"0007"_s) << 1 << 0
                                   << u"Kód 0007 již existuje"_s << false;
        QTest::newRow("no name") << with(DishColumn::Name, {}) << 1 << 1 << u"Chybí název jídla!"_s << false;
        // The message quotes the character that cannot be saved.
        QTest::newRow("unsavable name") << with(DishColumn::Name, u"Phở"_s) << 1 << 1
                                        << u"Název obsahuje znak „ở“, který nelze uložit."_s << false;
        QTest::newRow("price text") << with(DishColumn::Price, u","_s) << 1 << 2 << u"Chyba v ceně!"_s
                                    << true;
        QTest::newRow("price 0") << with(DishColumn::Price, u"0,00"_s) << 1 << 2 << u"Neplatná cena jídla"_s
                                 << true;
        QTest::newRow("rate 99 not in use")
            << with(DishColumn::Vat, u"99%"_s) << 1 << 3 << u"Neplatné DPH"_s << true;
        QTest::newRow("no VAT") << with(DishColumn::Vat, {}) << 1 << 3 << u"Neplatné DPH"_s << true;
        QTest::newRow("no group") << with(DishColumn::Group, {}) << 1 << 4 << u"Chybí typ jídla!"_s << false;
    }
    void dishCheck()
    {
        QFETCH(QList<QStringList>, rows);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, message);
        QFETCH(bool, clears);
        const std::optional<RowFault> fault = checkDishRows(rows, defaultVat, true);
        QVERIFY(fault);
        QCOMPARE(fault->message, message);
        QCOMPARE(fault->row, row);
        QCOMPARE(fault->column, column);
        QCOMPARE(fault->clearCell, clears);
        // With the faulty row removed, only the good row is left and it must pass. This shows the
        // fault came from the changed row.
        rows.removeLast();
        QVERIFY(!checkDishRows(rows, defaultVat, true));
    }

    void materialCheck_data()
    {
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("message");
        const QStringList good = materialRow(u"MA7"_s, u"Mouka"_s, u"kg"_s, u"12,00"_s, u"5%"_s);
        auto with = [&](int column, const QString &text) {
            QStringList row = materialRow(u"MA12"_s, u"Máslo"_s, u"kg"_s, u"180,00"_s, u"22%"_s);
            row[column] = text;
            return QList<QStringList>{good, row};
        };
        QTest::newRow("empty code") << with(MaterialColumn::Code, {}) << 0
                                    << u"Kód suroviny musí být zadán!"_s;
        QTest::newRow("number 0") << with(MaterialColumn::Code, u"MA0"_s) << 0 << u"Neplatný kód suroviny"_s;
        QTest::newRow("duplicate") << with(MaterialColumn::Code, u"MA7"_s) << 0 << u"Kód MA7 již existuje"_s;
        // Duplicates are found regardless of case, and the message quotes the code as typed.
        QTest::newRow("duplicate in other case")
            << with(MaterialColumn::Code, u"ma7"_s) << 0 << u"Kód ma7 již existuje"_s;
        QTest::newRow("no name") << with(MaterialColumn::Name, {}) << 1 << u"Chybí název suroviny!"_s;
        QTest::newRow("no unit") << with(MaterialColumn::Unit, {}) << 2 << u"Chybí jednotka!"_s;
        QTest::newRow("no price") << with(MaterialColumn::Price, {}) << 3 << u"Chybí cena!"_s;
        // An empty VAT gets a different message from a rate that is not in use.
        QTest::newRow("VAT not a number") << with(MaterialColumn::Vat, {}) << 4 << u"Chybí DPH!"_s;
        QTest::newRow("VAT not in use") << with(MaterialColumn::Vat, u"7%"_s) << 4 << u"Neplatné DPH"_s;
    }
    void materialCheck()
    {
        QFETCH(QList<QStringList>, rows);
        QFETCH(int, column);
        QFETCH(QString, message);
        const std::optional<RowFault> fault = checkMaterialRows(rows, defaultVat, true);
        QVERIFY(fault);
        QCOMPARE(fault->message, message);
        QCOMPARE(fault->row, 1);
        QCOMPARE(fault->column, column);
    }

    // A price of blanks and a comma passes and is stored as 0.
    void materialBlankPriceIsZero()
    {
        const QList<QStringList> rows{materialRow(u"MA007"_s, u"Mouka"_s, u"kg"_s, u"  ,  "_s, u"5%"_s)};
        // The check runs on the MA7 form of the code, while the conversion below reads the MA007
        // row.
        QVERIFY(!checkMaterialRows({materialRow(u"MA7"_s, u"Mouka"_s, u"kg"_s, u"  ,  "_s, u"5%"_s)},
                                   defaultVat, true));
        const RawMaterial material = materialFromRow(rows[0], defaultVat, true);
        QCOMPARE(material.price, 0.0f);
        // The code's leading zeros are dropped: number 7 and text MA7.
        QCOMPARE(material.code.number, 7);
        QCOMPARE(material.codeText(), u"MA7"_s);
        // 5% is class 1 in defaultVat.
        QCOMPARE(material.vatClass, quint8(1));
    }

    // With VAT hidden a record's class comes back as it was read, even a
    // class whose rate is not in use; reserved bytes are kept as read.
    void recordsSurviveTheRows()
    {
        Dish dish;
        dish.code = 12;
        dish.name = u"Gulášová polévka"_s;
        dish.price = 65.5f;
        dish.group = 1;
        dish.vatClass = 3;
        dish.reserved = {'\x01', '\x00', '\x7f', '\xff'};
        // With VAT hidden, the VAT cell is left empty.
        const QStringList row = dishRowTexts(dish, defaultVat, true);
        QCOMPARE(row[DishColumn::Code], u"0012"_s);
        QCOMPARE(row[DishColumn::Price], u"65,50"_s);
        QCOMPARE(row[DishColumn::Vat], QString());
        QCOMPARE(row[DishColumn::Recipe], u"1"_s);
        // Comparing record bytes covers class 3, whose rate is not in use, and the reserved bytes
        // after a round trip.
        QCOMPARE(dishRecordBytes(dishFromRow(row, defaultVat, false)), dishRecordBytes(dish));

        RawMaterial material;
        material.code = MaterialCode::fromText(u"MA7"_s);
        material.name = u"Mouka"_s;
        material.unit = 7;
        material.price = 12.5f;
        material.vatClass = 2;
        material.reserved = {'\x01', 0, 0, 0, 0, 0, '\x02'};
        const QStringList materialTexts = materialRowTexts(material, defaultVat, false);
        // A unit value of 7 shows as "dl", and class 2 shows as 22%.
        QCOMPARE(materialTexts[MaterialColumn::Unit], u"dl"_s);
        QCOMPARE(materialTexts[MaterialColumn::Vat], u"22%"_s);
        // With VAT shown, the record read back must again match byte for byte.
        QCOMPARE(materialRecordBytes(materialFromRow(materialTexts, defaultVat, true)),
                 materialRecordBytes(material));
    }
};

QTEST_GUILESS_MAIN(TestMenuLists)
#include "test_menulists.moc"
