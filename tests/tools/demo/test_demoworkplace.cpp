#include "tools/demo/demomenu.h"
#include "tools/demo/demoworkplace.h"
#include "core/printing/documenttemplate.h"
#include "core/records/menufile.h"
#include "core/records/stafffile.h"
#include "core/settings/workplacesettings.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Talirex;

class TestDemoWorkplace : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void createsACompleteWorkplace()
    {
        QTemporaryDir dir;
        SettingsStore store(dir.filePath(u"settings.ini"_qs));
        const DemoWorkplace demo = createDemoWorkplace(store, dir.path());
        QVERIFY2(demo.ok(), qPrintable(demo.error));

        const StartupSettings startup = LoadStartupSettings(store);
        QCOMPARE(startup.directoryPath(DirectoryRole::Stoly), dir.filePath(u"Stoly/"_qs));
        QCOMPARE(store.ReadSettingsSection(u"Net\\Local\\Directories"_qs).size(), 6);
        QVERIFY(readUseVat(store));
        QCOMPARE(readVatRate(store, 1), 12.0f);
        QCOMPARE(readVatRate(store, 2), 21.0f);
        QCOMPARE(readReceiptCounter(store), 1);
        QCOMPARE(store.ReadWorkplaceName(), u"Hospoda U Talíře"_qs);
        for (int slot = 1; slot <= 5; ++slot) {
            PrinterSlotValues values;
            QCOMPARE(readPrinterSlotValues(store, slot, values), PrinterSlotRead::Complete);
            QVERIFY(values.used && values.diacritic);
            QVERIFY(LoadDocumentTemplate(store, slot).header.contains(u"<FONT COURIER>"_qs));
        }

        QCOMPARE(LoadDishes(startup.filePath(DirectoryRole::Normy, u"jidla.nrm"_qs)).records.size(),
                 demoDishes().size());
        StaffList staff;
        QVERIFY(LoadStaff(startup.filePath(DirectoryRole::Normy, u"personal.nrm"_qs), staff));
        QCOMPARE(staff.find(u'm')->rights, quint16(255));
        QCOMPARE(staff.find(u'V')->password, u"vrchni"_qs);
        QVERIFY(QFile::exists(startup.filePath(DirectoryRole::Normy, u"seznam.szn"_qs)));
    }

    void keepsWhatIsThere()
    {
        QTemporaryDir dir;
        SettingsStore store(dir.filePath(u"settings.ini"_qs));
        QVERIFY(createDemoWorkplace(store, dir.path()).ok());
        QVERIFY(store.writeInteger({}, u"chksm"_qs, 57));
        QVERIFY(store.WriteWorkplaceName(u"Vinárna"_qs));
        const QString menu = dir.filePath(u"Normy/jidla.nrm"_qs);
        QVERIFY(SaveDishes(menu, demoDishes().mid(0, 3)).ok());

        const DemoWorkplace again = createDemoWorkplace(store, dir.path());
        QVERIFY(again.ok());
        QVERIFY(again.made.isEmpty());
        QCOMPARE(readReceiptCounter(store), 57);
        QCOMPARE(store.ReadWorkplaceName(), u"Vinárna"_qs);
        QCOMPARE(LoadDishes(menu).records.size(), 3);
    }
};

QTEST_GUILESS_MAIN(TestDemoWorkplace)
#include "test_demoworkplace.moc"

