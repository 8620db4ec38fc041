/*
 * Tests createDemoWorkplace against a fresh temporary folder and its settings file. It must
 * register the role folders, VAT, printer slots, menu, staff and a selection. It must then add a
 * month of closings, today's journal, payment means, a second register and discounts. Two further
 * cases show that it adds no history when Output already holds takings, and that a second run
 * changes nothing already there.
 */
#include "core/printing/documenttemplate.h"
#include "core/records/discountfile.h"
#include "core/records/menufile.h"
#include "core/records/stafffile.h"
#include "core/sales/closingslist.h"
#include "core/settings/workplacesettings.h"
#include "core/tables/tablerecords.h"
#include "core/text/datetimeformat.h"
#include "tools/demo/demomenu.h"
#include "tools/demo/demoworkplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
        // There are six directory entries under the local register, and the second register below
        // has six as well.
        QCOMPARE(store.readSettingsSection(u"Net\\Local\\Directories"_s).size(), 6);
        QVERIFY(readUseVat(store));
        QCOMPARE(readVatRate(store, 1), 12.0f);
        QCOMPARE(readVatRate(store, 2), 21.0f);
        QCOMPARE(store.readWorkplaceName(), u"Hospoda U Talíře"_s);
        for (int slot = 1; slot <= 5; ++slot) {
            PrinterSlotValues values;
            // Each of the five printer slots must be fully written, marked used, set for
            // diacritics, and have a template whose header contains the <FONT COURIER> tag.
            QCOMPARE(readPrinterSlotValues(store, slot, values), PrinterSlotRead::Complete);
            QVERIFY(values.used && values.diacritic);
            QVERIFY(loadDocumentTemplate(store, slot).header.contains(u"<FONT COURIER>"_s));
        }

        // The saved menu must hold every demo dish, so no dish is lost when the dish file is
        // written.
        QCOMPARE(loadDishes(startup.filePath(DirectoryRole::Normy, u"jidla.nrm"_s)).records.size(),
                 demoDishes().size());
        StaffList staff;
        QVERIFY(loadStaff(startup.filePath(DirectoryRole::Normy, u"personal.nrm"_s), staff));
        // Staff are found by their one-character code.
        QCOMPARE(staff.find(u'm')->rights, quint16(255));
        QCOMPARE(staff.find(u'V')->password, u"vrchni"_s);
        QVERIFY(QFile::exists(startup.filePath(DirectoryRole::Normy, u"seznam.szn"_s)));
    }

    // A month of closings, today's journal, the counter beyond the last
    // receipt, the payment means, a second register and discounts.
    void growsHistory()
    {
        QTemporaryDir dir;
        SettingsStore store(dir.filePath(u"settings.ini"_s));
        const DemoWorkplace demo = createDemoWorkplace(store, dir.path());
        QVERIFY2(demo.ok(), qPrintable(demo.error));
        const StartupSettings startup = loadStartupSettings(store);
        const QString output = startup.directoryPath(DirectoryRole::Output);

        // The listing includes the journal, flagged isJournal; only the journal may hold no
        // accounts.
        const QList<ClosingEntry> closings = listClosings(output, {true, {}});
        QVERIFY(closings.size() >= 30);
        qint32 lastReceipt = 0;
        for (const ClosingEntry &entry : closings) {
            QFile file(output + entry.fileName);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const RecordsRead<AccountRecord> read = readAccountRecords(file);
            QVERIFY2(!read.records.isEmpty() || entry.isJournal, qPrintable(entry.fileName));
            for (const AccountRecord &account : read.records)
                lastReceipt = std::max(lastReceipt, account.header.receiptNumber);
            QVERIFY(entry.writtenAt <= QDateTime::currentDateTime());
            if (!entry.isJournal)
                QVERIFY(entry.writtenAt > QDateTime::currentDateTime().addDays(-33));
        }
        QVERIFY(QFile::exists(output + JournalFileName));
        QCOMPARE(readReceiptCounter(store), lastReceipt + 1);

        const NameValueList means = store.readSettingsSection(u"Nastaveni\\Platidla"_s);
        QCOMPARE(means.value(u"0"_s), u"Bankovky"_s);
        // Each value is a label, a backslash and a number, and the list runs at least to key 13.
        QCOMPARE(means.value(u"1"_s), u"5000 Kč\\5000"_s);
        QVERIFY(means.names().contains(u"13"_s));
        QCOMPARE(means.value(u"13"_s), u"1 Kč\\1"_s);

        QVERIFY(store.listSettingsSections(u"Net"_s).contains(u"Pokladna2"_s));
        const NameValueList second = store.readSettingsSection(u"Net\\Pokladna2\\Directories"_s);
        QCOMPARE(second.size(), 6);
        QCOMPARE(second.value(u"Output"_s), dir.filePath(u"Pokladna2/Output/"_s));
        // The second register must not act as the server.
        QCOMPARE(store.readSwitch(u"Net\\Pokladna2"_s, u"Server"_s), std::optional<bool>(false));

        const auto discounts = readDiscounts(startup.filePath(DirectoryRole::Normy, u"slevy.nrm"_s));
        QCOMPARE(discounts.records.size(), 3);
        // Entries keep their order, so the second discount must be the 15 percent one.
        QCOMPARE(discounts.records[1].percent, quint16(15));
    }

    // Takings already in "Output" stay as they are, and no history is added.
    void keepsTakings()
    {
        QTemporaryDir dir;
        SettingsStore store(dir.filePath(u"settings.ini"_s));
        QVERIFY(QDir(dir.path()).mkpath(u"Output"_s));
        QFile journal(dir.filePath(u"Output/zavreno.out"_s));
        QVERIFY(journal.open(QIODevice::WriteOnly));
        journal.close();
        QVERIFY(createDemoWorkplace(store, dir.path()).ok());
        // Only the existing file remains, still empty, and the counter stays at 1, so no closings
        // or journal were added beside it.
        QCOMPARE(QDir(dir.filePath(u"Output"_s)).entryList(QDir::Files), QStringList{u"zavreno.out"_s});
        QCOMPARE(QFileInfo(journal).size(), 0);
        QCOMPARE(readReceiptCounter(store), 1);
    }

    void keepsWhatIsThere()
    {
        QTemporaryDir dir;
        SettingsStore store(dir.filePath(u"settings.ini"_s));
        QVERIFY(createDemoWorkplace(store, dir.path()).ok());
        // The receipt counter lives under the key chksm in the top-level section, as
        // readReceiptCounter reading back 57 below shows.
        QVERIFY(store.writeInteger({}, u"chksm"_s, 57));
        QVERIFY(store.writeWorkplaceName(u"Vinárna"_s));
        const QString menu = dir.filePath(u"Normy/jidla.nrm"_s);
        QVERIFY(saveDishes(menu, demoDishes().mid(0, 3)).ok());

        const DemoWorkplace again = createDemoWorkplace(store, dir.path());
        QVERIFY(again.ok());
        // A second run on a complete workplace creates nothing and overwrites neither the counter,
        // the name nor the cut-down three-dish menu.
        QVERIFY(again.made.isEmpty());
        QCOMPARE(readReceiptCounter(store), 57);
        QCOMPARE(store.readWorkplaceName(), u"Vinárna"_s);
        QCOMPARE(loadDishes(menu).records.size(), 3);
    }
};

QTEST_GUILESS_MAIN(TestDemoWorkplace)
#include "test_demoworkplace.moc"
