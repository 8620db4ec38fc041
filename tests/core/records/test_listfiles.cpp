/*
 * Tests the dish and raw-material list files: the exact record bytes, byte-for-byte round trips,
 * cutting of long names, material code text, reads of cut files, saving with a backup, refusal
 * while another program reads, building the menu, and renumbering VAT classes in both lists. The
 * helpers build records with defaults, and `nameOfLength` gives names whose character count equals
 * their byte count in the files. `checkEveryCut` reads every prefix of a serialised list and
 * checks how many records come back and where the damage is reported. `init` empties the folder
 * before each test, so the files one test leaves behind cannot affect the next.
 */
#include "core/files/sharedfile.h"
#include "core/records/dishlookup.h"
#include "core/records/materialfile.h"
#include "core/records/menufile.h"
#include "core/records/vatrenumbering.h"
#include "core/text/cp1250.h"
#include "support/recordfiletest.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace Talirex;
using namespace Qt::StringLiterals;

namespace {

Dish dish(quint16 code, const QString &name, float price = 45, quint8 group = 0, quint8 vat = 2)
{
    Dish d;
    d.code = code;
    d.name = name;
    d.price = price;
    d.group = group;
    d.vatClass = vat;
    return d;
}

RawMaterial material(const QString &code, const QString &name, float price = 40.5f, quint8 unit = 1,
                     quint8 vat = 0)
{
    RawMaterial m;
    m.code = MaterialCode::fromText(code);
    m.name = name;
    m.price = price;
    m.unit = unit;
    m.vatClass = vat;
    return m;
}

// A name of `length` bytes with Czech letters in it.
QString nameOfLength(int length)
{
    // The pattern repeats until it is long enough and is then cut, so any length from zero up can
    // be produced.
    const QString pattern = u"Řízek žluťoučký "_s;
    QString name;
    while (name.size() < length)
        name += pattern;
    return name.left(length);
}

} // namespace

class TestListFiles : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    // The backup checks depend on this, because they expect no backup file from an earlier test.
    void init() { removeFilesIn(m_dir.path()); }

    void dishRecordLayout()
    {
        Dish d = dish(7, u"Guláš"_s, 45.5f, 1, 2);
        const QByteArray expected = QByteArray::fromHex("0700 05 47756CE19A 00003642 01 02 00000000");
        QCOMPARE(dishRecordBytes(d).toHex(' '), expected.toHex(' '));
        // The code's text is zero-padded to four digits, so 7 gives "0007".
        QCOMPARE(d.codeText(), u"0007"_s);
    }

    void materialRecordLayout()
    {
        RawMaterial m = material(u"MA012"_s, u"Mouka"_s, 40.5f, 1, 3);
        // The code keeps its letters and drops the zero-padding of the number, so "MA012" becomes
        // "MA12".
        QCOMPARE(m.codeText(), u"MA12"_s);
        const QByteArray expected
            = QByteArray::fromHex("0C000000 05 4D6F756B61 01 00002242 4D41 01 03 00000000000000");
        QCOMPARE(materialRecordBytes(m).toHex(' '), expected.toHex(' '));
    }

    void roundTripByteForByte_data()
    {
        QTest::addColumn<int>("nameLength");
        QTest::newRow("empty name") << 0;
        QTest::newRow("one byte") << 1;
        QTest::newRow("255 bytes") << 255;
    }
    void roundTripByteForByte()
    {
        QFETCH(int, nameLength);
        const QString name = nameOfLength(nameLength);

        Dish d = dish(9999, name, 0.15f, 1, 3);
        d.reserved = {'\x01', '\x02', '\x03', '\x04'}; // whatever an older writer left
        const QByteArray dishBytes = dishListBytes({d, dish(1, name)});
        // A dish record is 13 fixed bytes plus one byte per name character, so a 255-character
        // name gives 2 × 268 = 536 bytes.
        QCOMPARE(dishBytes.size(), 2 * (13 + nameLength));
        const RecordsRead<Dish> dishes = readBytes(dishBytes, readDishRecords);
        QVERIFY(dishes.isWhole());
        QCOMPARE(dishes.records.size(), 2);
        QCOMPARE(dishes.records[0].name, name);
        QCOMPARE(dishes.records[0].price, 0.15f);
        // Writing the records again must give the same bytes, so the reserved bytes and the exact
        // float must survive the read.
        QCOMPARE(dishListBytes(dishes.records), dishBytes);

        RawMaterial m = material(u"Žx1234567"_s, name, 1e-7f, 7, 2);
        // A zero mark and a nonzero byte late in the reserved area check that these fields are
        // kept exactly, not rebuilt.
        m.mark = 0;
        m.reserved[6] = '\x7f';
        const QByteArray materialBytes = materialListBytes({m});
        // A material record is 21 fixed bytes plus the name, so an empty name gives 21 bytes.
        QCOMPARE(materialBytes.size(), 21 + nameLength);
        const RecordsRead<RawMaterial> materials = readBytes(materialBytes, readMaterialRecords);
        QCOMPARE(materials.records.size(), 1);
        // A code with a Czech letter and seven digits must round trip unchanged.
        QCOMPARE(materials.records[0].codeText(), u"Žx1234567"_s);
        QCOMPARE(materials.records[0].name, name);
        QCOMPARE(materialListBytes(materials.records), materialBytes);
    }

    void longNamesAreCutWithMatchingLength()
    {
        const QString name = nameOfLength(300);
        // The 300-character name is written cut to 255. `isWhole` shows that the length written
        // matches the bytes written, since a mismatch would make the reader report damage.
        const RecordsRead<Dish> dishes = readBytes(dishRecordBytes(dish(3, name)), readDishRecords);
        QVERIFY(dishes.isWhole());
        QCOMPARE(dishes.records.value(0).name, name.left(255));
        const RecordsRead<RawMaterial> materials
            = readBytes(materialRecordBytes(material(u"AB1"_s, name)), readMaterialRecords);
        QVERIFY(materials.isWhole());
        QCOMPARE(materials.records.value(0).name, name.left(255));
    }

    void materialCodeText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("codeText");
        QTest::newRow("leading zero dropped") << u"MA012"_s << u"MA12"_s;
        QTest::newRow("case kept") << u"ma5"_s << u"ma5"_s;
        QTest::newRow("trailing blanks") << u"SA7   "_s << u"SA7"_s;
        // A code with no readable number gets 0 as its number.
        QTest::newRow("no number") << u"XY"_s << u"XY0"_s;
        QTest::newRow("not a number") << u"XYab"_s << u"XY0"_s;
    }
    void materialCodeText()
    {
        QFETCH(QString, typed);
        QFETCH(QString, codeText);
        QCOMPARE(MaterialCode::fromText(typed).text(), codeText);
    }

    // Every cut gives the complete records before it and marks where the
    // incomplete one starts.
    void cutFilesGiveCompleteRecords()
    {
        const QList<Dish> dishes = {dish(1, u"Pivo"_s), dish(2, QString()), dish(3, u"Guláš"_s)};
        // Offsets come from 13 + name length: "Pivo" ends at 17, the empty name at 30, and "Guláš"
        // at 48.
        const QList<qint64> dishStarts = {0, 17, 30, 48};
        checkEveryCut(dishListBytes(dishes), dishStarts, [](QIODevice &d) { return readDishRecords(d); });

        const QList<RawMaterial> materials = {material(u"MA1"_s, u"Mouka"_s), material(u"MB22"_s, QString())};
        // Materials take 21 + name length: "Mouka" ends at 26 and the empty name at 47.
        checkEveryCut(materialListBytes(materials), {0, 26, 47},
                      [](QIODevice &d) { return readMaterialRecords(d); });
    }

    void missingAndEmptyFilesGiveEmptyLists()
    {
        QVERIFY(loadDishes(path(u"jidla.nrm"_s)).records.isEmpty());
        // An existing but empty file is a whole, empty list, not a damaged one.
        writeFile(path(u"jidla.nrm"_s), {});
        const RecordsRead<Dish> empty = loadDishes(path(u"jidla.nrm"_s));
        QVERIFY(empty.records.isEmpty());
        QVERIFY(empty.isWhole());
        QVERIFY(loadMenu(path(u"none.nrm"_s)).isEmpty());
        QVERIFY(loadMaterials(path(u"suroviny.nrm"_s)).records.isEmpty());
    }

    void saveKeepsThePreviousStateAsBackup()
    {
        const QString list = path(u"jidla.nrm"_s);
        const QString backup = path(u"jidla.bkp"_s);
        writeFile(backup, "older backup");

        // No list yet: the older backup is all there may be, so it stays.
        QVERIFY(saveDishes(list, {dish(1, u"První"_s)}).ok());
        // The first save finds no list, so it leaves the existing backup untouched.
        QCOMPARE(fileContent(backup), QByteArray("older backup"));
        const QByteArray first = fileContent(list);

        QVERIFY(saveDishes(list, {dish(2, u"Druhá"_s), dish(1, u"První"_s)}).ok());
        // The second save copies the list it replaces into the backup.
        QCOMPARE(fileContent(backup), first);
        const RecordsRead<Dish> loaded = loadDishes(list);
        QCOMPARE(loaded.records.size(), 2);
        QCOMPARE(loaded.records[0].code, quint16(2)); // the order given, not sorted

        const QString materials = path(u"suroviny.nrm"_s);
        QVERIFY(saveMaterials(materials, {material(u"MA1"_s, u"Mouka"_s)}).ok());
        const QByteArray firstMaterials = fileContent(materials);
        // Saving an empty list still backs up the previous list and leaves an empty file.
        QVERIFY(saveMaterials(materials, {}).ok());
        QCOMPARE(fileContent(path(u"suroviny.bkp"_s)), firstMaterials);
        QCOMPARE(fileContent(materials), QByteArray());
    }

    void saveIsRefusedWhileAnotherProgramReads()
    {
        const QString list = path(u"jidla.nrm"_s);
        QVERIFY(saveDishes(list, {dish(1, u"Pivo"_s)}).ok());
        const QByteArray before = fileContent(list);
        {
            SharedFile reader(list);
            // The reader allows others only to read, so a writer cannot open the file.
            QCOMPARE(reader.open(FileAccess::Read, FileSharing::OthersMayOnlyRead), OpenOutcome::Opened);
            const FileWriteResult result = saveDishes(list, {dish(2, u"Víno"_s)});
            QCOMPARE(result.outcome, FileWriteResult::Outcome::InUse);
        }
        // The refused save changes nothing: the list keeps its bytes and no backup appears.
        QCOMPARE(fileContent(list), before);
        QVERIFY(!QFile::exists(path(u"jidla.bkp"_s)));
    }

    void menuList()
    {
        const QString list = path(u"jidla.nrm"_s);
        QVERIFY(saveDishes(list, {dish(7, u"Guláš"_s, 89.5f, 1, 2), dish(12, u"Pivo"_s, 32, 0, 3),
                                  dish(7, u"Druhý guláš"_s)})
                    .ok());
        QList<int> progress;
        const NameValueList menu = loadMenu(list, [&](int percent) { progress.append(percent); });
        // The names are the padded codes in file order, and the doubled 7 is kept.
        QCOMPARE(menu.names(), (QStringList{u"0007"_s, u"0012"_s, u"0007"_s}));
        // The value joins the name, the price with a decimal comma and two decimals, the group and
        // the VAT class, separated by NUL characters.
        QCOMPARE(menu.at(0).value,
                 u"Guláš"_s + QChar(0) + u"89,50"_s + QChar(0) + u"1"_s + QChar(0) + u"2"_s);
        const DishInfo found = lookupDish(menu, 7); // the first of a doubled code
        QCOMPARE(found.name, u"Guláš"_s);
        QCOMPARE(found.group, 1);
        // Three records give three progress calls, rising and ending at 100.
        QCOMPARE(progress.size(), 3);
        QCOMPARE(progress.last(), 100);
        QVERIFY(std::is_sorted(progress.begin(), progress.end()));
        QCOMPARE(Talirex::menuList(loadDishes(list).records).entries().size(), 3);
    }

    void renumberedVatClass_data()
    {
        QTest::addColumn<int>("cancelled");
        QTest::addColumn<QList<int>>("classes0to3");
        // Class 0 stays 0, the cancelled class becomes 0, classes below it keep their number and
        // classes above it move down one: with 1 cancelled, 2 becomes 1 and 3 becomes 2.
        QTest::newRow("rate 1 of 1,2,3") << 1 << QList<int>{0, 0, 1, 2};
        QTest::newRow("rate 2") << 2 << QList<int>{0, 1, 0, 2};
        QTest::newRow("rate 3") << 3 << QList<int>{0, 1, 2, 0};
    }
    void renumberedVatClass()
    {
        QFETCH(int, cancelled);
        QFETCH(QList<int>, classes0to3);
        for (int vat = 0; vat <= 3; ++vat)
            QCOMPARE(int(Talirex::renumberedVatClass(quint8(vat), cancelled)), classes0to3[vat]);
    }

    void renumberingRewritesBothListsKeepingTheRest()
    {
        QList<Dish> dishes;
        for (quint8 vat = 0; vat <= 3; ++vat) {
            // One dish for each class 0–3, each with reserved bytes that mark it, so a rewrite
            // that rebuilt those bytes would show.
            dishes.append(dish(vat, u"Jídlo"_s, 10, 1, vat));
            dishes.last().reserved = {'R', 'E', 'S', char(vat)};
        }
        const QByteArray tail("\x05\x00\x09", 3); // a record cut short
        const QString dishPath = path(u"jidla.nrm"_s);
        writeFile(dishPath, dishListBytes(dishes) + tail);
        QList<RawMaterial> materials
            = {material(u"MA1"_s, u"Mouka"_s, 1, 1, 3), material(u"MA2"_s, u"Sůl"_s, 1, 1, 1)};
        materials[0].reserved = {'1', '2', '3', '4', '5', '6', '7'};
        const QString materialPath = path(u"suroviny.nrm"_s);
        writeFile(materialPath, materialListBytes(materials));
        const QByteArray dishesBefore = fileContent(dishPath);
        const QByteArray materialsBefore = fileContent(materialPath);

        // Cancelling rate 1 must back up both lists first, then rewrite only the VAT classes and
        // keep the cut tail at the end of the file.
        QVERIFY(renumberVatClasses(dishPath, materialPath, 1).ok());

        QCOMPARE(fileContent(path(u"jidla.bkp"_s)), dishesBefore);
        QCOMPARE(fileContent(path(u"suroviny.bkp"_s)), materialsBefore);
        QList<Dish> expectedDishes = dishes;
        for (Dish &d : expectedDishes)
            d.vatClass = Talirex::renumberedVatClass(d.vatClass, 1);
        QCOMPARE(fileContent(dishPath), dishListBytes(expectedDishes) + tail);
        // With rate 1 cancelled, class 3 becomes 2 and class 1 becomes 0, while the material's
        // reserved bytes stay as they were.
        materials[0].vatClass = 2;
        materials[1].vatClass = 0;
        QCOMPARE(fileContent(materialPath), materialListBytes(materials));
    }

    void renumberingLeavesAMissingListMissing()
    {
        const QString dishPath = path(u"jidla.nrm"_s);
        writeFile(dishPath, dishRecordBytes(dish(1, u"Pivo"_s, 30, 0, 2)));
        // A missing material list is not created and gets no backup, while the dish list is still
        // rewritten.
        QVERIFY(renumberVatClasses(dishPath, path(u"suroviny.nrm"_s), 2).ok());
        QVERIFY(!QFile::exists(path(u"suroviny.nrm"_s)));
        QVERIFY(!QFile::exists(path(u"suroviny.bkp"_s)));
        // With rate 2 cancelled, the dish's class 2 becomes 0.
        QCOMPARE(loadDishes(dishPath).records.value(0).vatClass, quint8(0));
    }

private:
    template<typename Reader>
    void checkEveryCut(const QByteArray &whole, const QList<qint64> &starts, Reader reader)
    {
        // The last start must be the length of the whole list, so `starts` covers every record.
        QCOMPARE(starts.last(), qint64(whole.size()));
        for (qint64 cut = 0; cut <= whole.size(); ++cut) {
            const auto read = readBytes(whole.left(cut), reader);
            qsizetype complete = 0;
            // Counts the records that end at or before the cut: with starts {0, 17, 30, 48}, a cut
            // at 20 gives one record.
            while (starts[complete + 1] <= cut)
                ++complete;
            QCOMPARE(read.records.size(), complete);
            const bool onBoundary = starts[complete] == cut;
            // A cut on a record boundary is a clean end (-1). Otherwise the damage is reported
            // where the incomplete record starts, so a cut at 20 reports 17.
            QCOMPARE(read.damagedAt, onBoundary ? -1 : starts[complete]);
        }
    }
};

QTEST_GUILESS_MAIN(TestListFiles)
#include "test_listfiles.moc"
