/*
 * Checks that the demo data agree with themselves. The menu must have enough dishes with unique,
 * valid codes, split between bar and kitchen. Every dish recipe and material recipe must point at
 * a menu dish and at known raw materials. Every selection must list only menu dishes, and one of
 * them must be called seznam.
 */
#include "core/records/dishlookup.h"
#include "tools/demo/demomenu.h"

#include <QSet>
#include <QtTest>

using namespace Talirex;

// The demo data must hang together: every recipe names a dish and raw
// materials that exist, and every selection names dishes of the menu.
class TestDemoMenu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void menuIsAPubsMenu()
    {
        const QList<Dish> dishes = demoDishes();
        QVERIFY(dishes.size() >= 80);
        QSet<quint16> codes;
        int kitchen = 0;
        for (const Dish &d : dishes) {
            QVERIFY2(!codes.contains(d.code), qPrintable(d.name));
            codes.insert(d.code);
            QVERIFY(d.code >= 1 && d.code <= 9999);
            QVERIFY(d.price > 0);
            QVERIFY(d.group <= 1);
            QVERIFY(d.vatClass == 1 || d.vatClass == 2);
            // Group is only 0 or 1 here, so summing it counts kitchen dishes; for example, 50
            // dishes of group 1 among 85 leave 35 bar dishes, which passes both bounds of at least
            // 30.
            kitchen += d.group;
        }
        QVERIFY(kitchen >= 30 && dishes.size() - kitchen >= 30);
    }

    void recipesReferToExistingItems()
    {
        QSet<quint16> dishes;
        for (const Dish &d : demoDishes())
            dishes.insert(d.code);
        QSet<QString> materials;
        for (const RawMaterial &m : demoMaterials()) {
            // A repeated material code fails here and names the code; the set then serves the
            // lookups below, which compare it against line.material.text().
            QVERIFY2(!materials.contains(m.codeText()), qPrintable(m.codeText()));
            materials.insert(m.codeText());
        }
        for (const DishNorm &norm : demoDishNorms()) {
            QVERIFY(dishes.contains(norm.dish));
            QVERIFY(!norm.lines.isEmpty());
            for (const NormEntry &line : norm.lines)
                QVERIFY2(materials.contains(line.material.text()), qPrintable(line.material.text()));
        }
        for (const MaterialNorm &norm : demoMaterialNorms()) {
            QVERIFY(materials.contains(norm.material.text()));
            for (const NormEntry &line : norm.lines)
                QVERIFY(materials.contains(line.material.text()) && !(line.material == norm.material));
        }
    }

    void selectionsNameMenuDishes()
    {
        QSet<QString> codes;
        for (const Dish &d : demoDishes())
            codes.insert(dishCodeText(d.code));
        bool barList = false;
        for (const DemoSelection &selection : demoSelections()) {
            QVERIFY(!selection.codes.isEmpty());
            for (const QString &code : selection.codes)
                QVERIFY(codes.contains(code));
            barList |= selection.name == u"seznam";
        }
        QVERIFY(barList);
    }
};

QTEST_GUILESS_MAIN(TestDemoMenu)
#include "test_demomenu.moc"
