#include "core/printing/documenttemplate.h"
#include "core/records/menufile.h"
#include "core/records/stafffile.h"
#include "core/settings/workplacesettings.h"
#include "tools/demo/demomenu.h"
#include "tools/demo/demoworkplace.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Talirex;
using namespace Qt::StringLiterals;

class TestDemoWorkplace : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void createsACompleteWorkplace()
    {
        QTemporaryDir dir;
        SettingsStore store(dir.filePath(u"settings.ini"_s));
        const DemoWorkplace demo = createDemoWorkplace(store, dir.path());
        QVERIFY2(demo.ok(), qPrintable(demo.error));

        const StartupSettings startup = loadStartupSettings(store);
        QCOMPARE(startup.directoryPath(DirectoryRole::Stoly), dir.filePath(u"Stoly/"_s));
        QCOMPARE(store.readSettingsSection(u"Net\\Local\\Directories"_s).size(), 6);
        QVERIFY(readUseVat(store));
        QCOMPARE(readVatRate(store, 1), 12.0f);
        QCOMPARE(readVatRate(store, 2), 21.0f);
        QCOMPARE(readReceiptCounter(store), 1);
        QCOMPARE(store.readWorkplaceName(), u"Hospoda U Talíře"_s);
        for (int slot = 1; slot <= 5; ++slot) {
            PrinterSlotValues values;
            QCOMPARE(readPrinterSlotValues(store, slot, values), PrinterSlotRead::Complete);
            QVERIFY(values.used && values.diacritic);
            QVERIFY(loadDocumentTemplate(store, slot).header.contains(u"<FONT COURIER>"_s));
        }

        QCOMPARE(loadDishes(startup.filePath(DirectoryRole::Normy, u"jidla.nrm"_s)).records.size(),
                 demoDishes().size());
        StaffList staff;
        QVERIFY(loadStaff(startup.filePath(DirectoryRole::Normy, u"personal.nrm"_s), staff));
        QCOMPARE(staff.find(u'm')->rights, quint16(255));
        QCOMPARE(staff.find(u'V')->password, u"vrchni"_s);
        QVERIFY(QFile::exists(startup.filePath(DirectoryRole::Normy, u"seznam.szn"_s)));
    }

    void keepsWhatIsThere()
    {
        QTemporaryDir dir;
        SettingsStore store(dir.filePath(u"settings.ini"_s));
        QVERIFY(createDemoWorkplace(store, dir.path()).ok());
        QVERIFY(store.writeInteger({}, u"chksm"_s, 57));
        QVERIFY(store.writeWorkplaceName(u"Vinárna"_s));
        const QString menu = dir.filePath(u"Normy/jidla.nrm"_s);
        QVERIFY(saveDishes(menu, demoDishes().mid(0, 3)).ok());

        const DemoWorkplace again = createDemoWorkplace(store, dir.path());
        QVERIFY(again.ok());
        QVERIFY(again.made.isEmpty());
        QCOMPARE(readReceiptCounter(store), 57);
        QCOMPARE(store.readWorkplaceName(), u"Vinárna"_s);
        QCOMPARE(loadDishes(menu).records.size(), 3);
    }
};

QTEST_GUILESS_MAIN(TestDemoWorkplace)
#include "test_demoworkplace.moc"
