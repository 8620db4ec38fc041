/*
 * Tests how recipe grid lines are tied to raw materials. findRecipeMaterial looks up a typed code
 * in a material list, and withMaterial fills a line's name, unit, unit price and cost from the
 * match. recipeLinesOf shows stored norm entries as lines, and checkRecipe checks the grid on
 * closing and turns its lines into entries. filterMaterials serves the picker's search, and all
 * tests share one fixed material list whose order the filter keeps.
 */
#include "core/records/materialfilter.h"
#include "core/records/recipelines.h"

#include <QtTest>

using namespace Talirex;
using namespace Qt::StringLiterals;

namespace {

// Fills only the fields the lookups and line completion read.
RawMaterial material(const QString &code, const QString &name, quint8 unit, float price)
{
    RawMaterial m;
    m.code = MaterialCode::fromText(code);
    m.name = name;
    m.unit = unit;
    m.price = price;
    return m;
}

// ma12 differs from MA12 only in letter case; JI1 is excluded as composite in codeRule.
const QList<RawMaterial> materials = {
    material(u"MA7"_s, u"Máslo"_s, 1, 180),       material(u"MA12"_s, u"Mouka hladká"_s, 1, 14.9f),
    material(u"ma12"_s, u"malé písmeno"_s, 0, 1), material(u"VE3"_s, u"Vejce"_s, 0, 3.5f),
    material(u"JI1"_s, u"Jíška"_s, 1, 40),
};

QStringList codesOf(const QList<RawMaterial> &list)
{
    QStringList codes;
    for (const RawMaterial &m : list)
        codes.append(m.codeText());
    return codes;
}

// The name defaults to x; the rows with an unknown code pass {} to leave it empty.
RecipeLine recipeLine(const QString &code, const QString &quantity, const QString &name = u"x"_s)
{
    RecipeLine line;
    line.code = code;
    line.name = name;
    line.quantity = quantity;
    return line;
}

} // namespace

class TestRecipeLines : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void codeRule_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("found"); // the code text found, or empty
        QTest::newRow("exact") << u"MA12"_s << u"MA12"_s;
        // Trailing blanks are dropped before the lookup.
        QTest::newRow("trailing blanks") << u"MA12   "_s << u"MA12"_s;
        // Leading zeros in the number are ignored, and the material's own code text comes back:
        // MA007 finds MA7.
        QTest::newRow("leading zeros") << u"MA007"_s << u"MA7"_s;
        QTest::newRow("letters keep their case") << u"ma12"_s << u"ma12"_s;
        QTest::newRow("unknown number") << u"MA8"_s << QString();
        QTest::newRow("unknown letters") << u"XX7"_s << QString();
        // A code needs a number after its letters.
        QTest::newRow("letters only") << u"MA"_s << QString();
        QTest::newRow("empty") << QString() << QString();
        // JI1 is in the list but also in the excluded set passed below.
        QTest::newRow("composite left out") << u"JI1"_s << QString();
    }
    void codeRule()
    {
        QFETCH(QString, typed);
        QFETCH(QString, found);
        const std::optional<RawMaterial> m
            = findRecipeMaterial(materials, typed, {MaterialCode::fromText(u"JI1"_s)});
        QCOMPARE(m ? m->codeText() : QString(), found);
    }

    void lineCompletedFromItsMaterial()
    {
        RecipeLine line = recipeLine(u"MA007"_s, u"0,15"_s, {});
        // With no excluded set, any code in the list can be found.
        line = withMaterial(line, findRecipeMaterial(materials, line.code));
        // Unit 1 shows as kg, the price has two decimals, and the cost is 180 × 0,15 = 27,00.
        QCOMPARE((QStringList{line.code, line.name, line.unit, line.unitPrice, line.quantity, line.cost}),
                 (QStringList{u"MA7"_s, u"Máslo"_s, u"kg"_s, u"180,00"_s, u"0,15"_s, u"27,00"_s}));

        line.code = u"MA8"_s; // recoded to nothing known: the quantity stays
        line = withMaterial(line, findRecipeMaterial(materials, line.code));
        // Everything taken from the material is cleared, while the typed code and the quantity
        // stay.
        QCOMPARE((QStringList{line.code, line.name, line.unit, line.unitPrice, line.quantity, line.cost}),
                 (QStringList{u"MA8"_s, {}, {}, {}, u"0,15"_s, {}}));
    }

    void storedLinesShowSixDigits()
    {
        // Quantities show up to six decimals with no trailing zeros: 0.15f as 0,15, 2 as 2 and one
        // third as 0,333333.
        const QList<RecipeLine> lines
            = recipeLinesOf({normEntryFromText(u"MA7"_s, 0.15f), normEntryFromText(u"VE3"_s, 2),
                             normEntryFromText(u"MA12"_s, 1.0f / 3)});
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0].quantity, u"0,15"_s);
        QCOMPARE(lines[1].quantity, u"2"_s);
        QCOMPARE(lines[2].quantity, u"0,333333"_s);
        QCOMPARE(lines[2].code, u"MA12"_s);
    }

    void closeCheck_data()
    {
        QTest::addColumn<QList<RecipeLine>>("lines");
        QTest::addColumn<int>("faultLine"); // -1: passes
        QTest::addColumn<int>("faultColumn");
        QTest::addColumn<QStringList>("stored");
        // A default line counts as empty and is dropped, not reported.
        const RecipeLine empty;
        QTest::newRow("two good lines")
            << QList{recipeLine(u"MA7"_s, u"0,15"_s), recipeLine(u"VE3"_s, u"2"_s)} << -1 << 0
            << QStringList{u"MA7"_s, u"VE3"_s};
        QTest::newRow("empty lines compacted")
            << QList{empty, recipeLine(u"MA7"_s, u"0,15"_s), empty, recipeLine(u"VE3"_s, u"2"_s), empty} << -1
            << 0 << QStringList{u"MA7"_s, u"VE3"_s};
        // A grid of only one empty line passes and stores nothing.
        QTest::newRow("a single empty line stores nothing") << QList{empty} << -1 << 0 << QStringList{};
        QTest::newRow("unknown code among others")
            << QList{recipeLine(u"MA7"_s, u"1"_s), recipeLine(u"XX9"_s, u"1"_s, {})} << 1
            << int(RecipeLine::Code) << QStringList{};
        QTest::newRow("a single line with an unknown code")
            << QList{recipeLine(u"XX9"_s, u"1"_s, {})} << 0 << int(RecipeLine::Code) << QStringList{};
        // Code M has no quantity either, and the code fault is the one reported, so a line's code
        // is checked before its quantity.
        QTest::newRow("a code too short")
            << QList{recipeLine(u"M"_s, u""_s, {})} << 0 << int(RecipeLine::Code) << QStringList{};
        QTest::newRow("quantity 0") << QList{recipeLine(u"MA7"_s, u"1"_s), recipeLine(u"VE3"_s, u"0"_s)} << 1
                                    << int(RecipeLine::Quantity) << QStringList{};
        QTest::newRow("quantity missing")
            << QList{recipeLine(u"MA7"_s, u""_s)} << 0 << int(RecipeLine::Quantity) << QStringList{};
        QTest::newRow("quantity not a number")
            << QList{recipeLine(u"MA7"_s, u"1,2,3"_s)} << 0 << int(RecipeLine::Quantity) << QStringList{};
        // 1E40 lies beyond the float range and is refused.
        QTest::newRow("quantity beyond single precision")
            << QList{recipeLine(u"MA7"_s, u"1E40"_s)} << 0 << int(RecipeLine::Quantity) << QStringList{};
        QTest::newRow("the first fault wins")
            << QList{recipeLine(u"MA7"_s, u"0"_s), recipeLine(u"XX9"_s, u"1"_s, {})} << 0
            << int(RecipeLine::Quantity) << QStringList{};
    }
    void closeCheck()
    {
        QFETCH(QList<RecipeLine>, lines);
        QFETCH(int, faultLine);
        QFETCH(int, faultColumn);
        QFETCH(QStringList, stored);
        // When there is a fault, no entries are stored at all.
        const RecipeCheck check = checkRecipe(lines);
        QCOMPARE(check.fault ? check.fault->line : -1, faultLine);
        if (check.fault)
            QCOMPARE(check.fault->column, faultColumn);
        QStringList codes;
        for (const NormEntry &entry : check.entries)
            codes.append(entry.material.text());
        QCOMPARE(codes, stored);
    }

    void storedQuantitiesAreSingle()
    {
        // The stored code loses its blanks and leading zeros, and the quantity is kept as the
        // float 0.15f.
        const RecipeCheck check = checkRecipe({recipeLine(u"MA007  "_s, u"0,15"_s)});
        QCOMPARE(check.entries.size(), 1);
        QCOMPARE(check.entries[0].material, MaterialCode::fromText(u"MA7"_s));
        QCOMPARE(check.entries[0].quantity, 0.15f);
    }

    void pickerFilter_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("codes");
        // An empty search returns the whole list in its own order.
        QTest::newRow("empty: all, in order") << QString() << codesOf(materials);
        QTest::newRow("name, any case") << u"MOUKA"_s << QStringList{u"MA12"_s};
        // Names match regardless of case, accented letters included.
        QTest::newRow("name with diacritics") << u"máslo"_s << QStringList{u"MA7"_s};
        // j is found inside Vejce as well as at the start of Jíška.
        QTest::newRow("name part") << u"j"_s << QStringList{u"VE3"_s, u"JI1"_s};
        // A leading slash searches the codes by substring instead of the names.
        QTest::newRow("code part") << u"/A1"_s << QStringList{u"MA12"_s};
        // Code search keeps letter case: /ma finds only ma12.
        QTest::newRow("code keeps case") << u"/ma"_s << QStringList{u"ma12"_s};
        QTest::newRow("code slash alone") << u"/"_s << codesOf(materials);
        QTest::newRow("no match") << u"/ZZ"_s << QStringList{};
    }
    void pickerFilter()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, codes);
        QCOMPARE(codesOf(filterMaterials(materials, search)), codes);
    }
};

QTEST_GUILESS_MAIN(TestRecipeLines)
#include "test_recipelines.moc"
