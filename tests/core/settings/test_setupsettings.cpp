/*
 * Qt Test cases for setup settings: computer entries under the "Net" section, data-folder checks,
 * payment means, VAT field checks, VAT cancellation that renumbers the classes in the dish and
 * raw-material norm files, and building a staff list from edited rows. The temporary directory is
 * shared by all tests. init() deletes and reopens the settings file so each test starts with empty
 * settings. cleanup() removes the Normy folder so norm files written by writeNormFiles() do not
 * carry over. The VAT failure tests compare raw file bytes before and after, proving a failed
 * operation leaves the files and settings exactly as they were.
 */
#include "core/files/sharedfile.h"
#include "core/records/materialfile.h"
#include "core/records/menufile.h"
#include "core/records/staffediting.h"
#include "core/settings/computersetup.h"
#include "core/settings/paymentmeans.h"
#include "core/settings/vatsetup.h"
#include "core/settings/workplacesettings.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace Talirex;
using namespace Qt::StringLiterals;

namespace {

// Reads the whole file. A missing or unreadable file gives an empty array, so a later byte
// comparison fails instead of throwing.
QByteArray fileContent(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Collects each dish's VAT class in file order so a test can check renumbering with one list
// comparison.
QList<quint8> dishClasses(const QString &path)
{
    QList<quint8> classes;
    for (const Dish &d : loadDishes(path).records)
        classes.append(d.vatClass);
    return classes;
}

} // namespace

class TestSetupSettings : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so every test function works in the same folder.
    QTemporaryDir m_dir;
    QString m_norms;
    // Rebuilt in init() after its file is deleted, so each test starts from an empty settings
    // file.
    std::unique_ptr<SettingsStore> m_store;

    // Dishes of the classes 0..3 and raw materials of the classes 1 and 2.
    void writeNormFiles()
    {
        QList<Dish> dishes;
        // vat runs 0, 1, 2, 3, giving dishes with codes 1 to 4 and one dish in each class, class 3
        // included.
        for (quint8 vat = 0; vat <= 3; ++vat) {
            Dish d;
            d.code = quint16(vat + 1);
            d.name = u"Jídlo %1"_s.arg(vat);
            d.price = 10;
            d.vatClass = vat;
            dishes.append(d);
        }
        // Inside a void helper a failed QVERIFY only returns from the helper, but the failure is
        // still recorded for the calling test.
        QVERIFY(saveDishes(m_norms + u"jidla.nrm"_s, dishes).ok());
        QList<RawMaterial> materials(2);
        materials[0].name = u"Mouka"_s;
        materials[0].vatClass = 1;
        materials[1].name = u"Maso"_s;
        materials[1].vatClass = 2;
        QVERIFY(saveMaterials(m_norms + u"suroviny.nrm"_s, materials).ok());
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_norms = m_dir.filePath(u"Normy/"_s);
        QDir().mkpath(m_norms);
        // The temporary directory outlives a single test, so the old settings file must go before
        // the store opens it.
        QFile::remove(m_dir.filePath(u"settings.ini"_s));
        m_store = std::make_unique<SettingsStore>(m_dir.filePath(u"settings.ini"_s));
    }
    // Only the Normy folder is cleared here; the settings file is handled in init().
    void cleanup() { QDir(m_norms).removeRecursively(); }

    void removeSectionTakesEverythingUnderIt()
    {
        QVERIFY(writeComputerDirectories(*m_store, u"PC2"_s, NameValueList{}));
        NameValueList dirs;
        dirs.append(u"Normy"_s, u"/d/Normy/"_s);
        QVERIFY(writeComputerDirectories(*m_store, u"PC2"_s, dirs));
        QVERIFY(writeComputerDirectories(*m_store, u"PC22"_s, dirs));
        QVERIFY(writeWorkstation(*m_store, u"PC2"_s, false));
        QVERIFY(m_store->writeSetting(u"CompName"_s, u"U Lípy"_s));

        // Removing PC2 must leave PC22, whose name starts with "PC2", and the top-level CompName
        // setting untouched.
        QVERIFY(removeComputer(*m_store, u"PC2"_s));
        QCOMPARE(m_store->listSettingsSections(u"Net"_s), QStringList{u"PC22"_s});
        QCOMPARE(readComputerDirectories(*m_store, u"PC22"_s).value(u"Normy"_s), u"/d/Normy/"_s);
        QCOMPARE(m_store->readSetting(u"CompName"_s), u"U Lípy"_s);
        // Nothing but one computer can be removed through a name.
        for (const QString &bad : {u""_s, u"."_s, u".."_s, u"PC22\\.."_s, u"../Net"_s})
            QVERIFY2(!removeComputer(*m_store, bad), qPrintable(bad));
        // An empty section name is refused as well. After all these refusals the Net section still
        // lists only PC22.
        QVERIFY(!m_store->removeSection({}));
        QCOMPARE(m_store->listSettingsSections(u"Net"_s), QStringList{u"PC22"_s});
    }

    void computerNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("problem");
        QTest::newRow("plain") << u"Bar 2"_s << int(ComputerNameProblem::None);
        QTest::newRow("empty") << u""_s << int(ComputerNameProblem::Empty);
        QTest::newRow("slash") << u"a/b"_s << int(ComputerNameProblem::Separator);
        QTest::newRow("backslash") << u"a\\b"_s << int(ComputerNameProblem::Separator);
        QTest::newRow("dot") << u"."_s << int(ComputerNameProblem::DotName);
        QTest::newRow("dots") << u".."_s << int(ComputerNameProblem::DotName);
        // The existing computer is "Pokladna2", so a name that differs only in letter case counts
        // as existing.
        QTest::newRow("case") << u"pokladna2"_s << int(ComputerNameProblem::Exists);
    }
    void computerNames()
    {
        QFETCH(QString, name);
        QFETCH(int, problem);
        QVERIFY(writeWorkstation(*m_store, u"Pokladna2"_s, true));
        bool written = false;
        // addComputer returns the problem and reports through written whether it added a section.
        // Only a name with no problem is written, giving two Net sections instead of one.
        QCOMPARE(int(addComputer(*m_store, name, &written)), problem);
        QCOMPARE(written, problem == int(ComputerNameProblem::None));
        QCOMPARE(m_store->listSettingsSections(u"Net"_s).size(), written ? 2 : 1);
        if (written)
            QVERIFY(isWorkstation(*m_store, name));
    }

    void presets()
    {
        QCOMPARE(presetRemoteDisabled(TransferPreset::MainComputer), quint8(30));
        QCOMPARE(presetRemoteDisabled(TransferPreset::Workstation), quint8(225));
    }

    void folders()
    {
        // A relative path is refused before existence is checked. An absolute path to a folder
        // that does not exist gives Missing.
        QCOMPARE(checkDataFolder(u"Normy"_s), FolderProblem::NotAbsolute);
        QCOMPARE(checkDataFolder(m_dir.filePath(u"nowhere"_s)), FolderProblem::Missing);
        QCOMPARE(checkDataFolder(m_dir.path()), FolderProblem::None);
        // A separator is appended only when absent, so a path that already ends in "/" comes back
        // unchanged.
        QCOMPARE(withTrailingSeparator(u"/d/Trzby"_s), u"/d/Trzby/"_s);
        QCOMPARE(withTrailingSeparator(u"/d/Trzby/"_s), u"/d/Trzby/"_s);
    }

    void paymentMeansReplaceTheWholeList()
    {
        const QList<PaymentMean> five = {{u"Bankovky"_s, {}},
                                         {u"500 Kč"_s, u"500"_s},
                                         {u"200 Kč"_s, u"200"_s},
                                         {u"Mince"_s, {}},
                                         {u"1 Kč"_s, u"1"_s}};
        QVERIFY(writePaymentMeans(*m_store, five));
        QCOMPARE(readPaymentMeans(*m_store), five);
        // Keys start at 0: key "1" holds the second entry, its name and value joined by a single
        // backslash.
        QCOMPARE(m_store->readText(paymentMeansSubkey(), u"1"_s).value(), u"500 Kč\\500"_s);
        const QList<PaymentMean> two = {{u"Stravenky a\\b"_s, u"100"_s}, {u"Karta"_s, {}}};
        QVERIFY(writePaymentMeans(*m_store, two));
        // Writing two entries after five leaves exactly two keys, so the old keys 2 to 4 are not
        // left behind.
        QCOMPARE(m_store->readSettingsSection(paymentMeansSubkey()).size(), 2);
        // The backslash in the name would clash with the separator, so it reads back as a slash:
        // "Stravenky a\b" becomes "Stravenky a/b".
        QCOMPARE(readPaymentMeans(*m_store).value(0), (PaymentMean{u"Stravenky a/b"_s, u"100"_s}));
    }

    void vatFieldChecks_data()
    {
        QTest::addColumn<QList<float>>("rates");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("question");
        using Step = VatFieldCheck::Step;
        // Field indexes 0, 1, 2 address the rates 5, 22, 99. With 99 in field 2, empty text there
        // needs no step, and a new rate there asks to create one rather than change one.
        const QList<float> usual{5, 22, 99};
        QTest::newRow("unchanged") << usual << 1 << u"22"_s << int(Step::Nothing) << QString();
        QTest::newRow("free stays free") << usual << 2 << u""_s << int(Step::Nothing) << QString();
        QTest::newRow("cancel A") << usual << 0 << u""_s << int(Step::AskCancel)
                                  << u"Určitě chcete zrušit 5% DPH ?"_s;
        QTest::newRow("change B") << usual << 1 << u"19"_s << int(Step::AskChange)
                                  << u"Změnit DPH z 22% na 19% ?"_s;
        // A decimal comma is accepted: "12,5" counts as a change from 22, and the question repeats
        // the text as typed.
        QTest::newRow("decimal") << usual << 1 << u"12,5"_s << int(Step::AskChange)
                                 << u"Změnit DPH z 22% na 12,5% ?"_s;
        QTest::newRow("create C") << usual << 2 << u"10"_s << int(Step::AskCreate) << u"Založit DPH 10% ?"_s;
        QTest::newRow("C equals B") << usual << 2 << u"22"_s << int(Step::Exists) << QString();
        QTest::newRow("A to B's") << usual << 0 << u"22"_s << int(Step::Exists) << QString();
        QTest::newRow("A to 99") << usual << 0 << u"99"_s << int(Step::Exists) << QString();
        QTest::newRow("zero in C") << usual << 2 << u"0"_s << int(Step::Zero) << QString();
        // "0,0" is judged as zero by its value, not by its text.
        QTest::newRow("zero for A") << usual << 0 << u"0,0"_s << int(Step::Zero) << QString();
    }
    void vatFieldChecks()
    {
        QFETCH(QList<float>, rates);
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(int, step);
        QFETCH(QString, question);
        // Only the first three rates of the row are passed, matching fields 0 to 2.
        const VatFieldCheck check = checkVatField({rates[0], rates[1], rates[2]}, field, text);
        QCOMPARE(int(check.step), step);
        QCOMPARE(check.question, question);
    }

    void cancellingARateRenumbersFilesAndRates()
    {
        writeNormFiles();
        VatRates rates{5, 22, 99};
        QVERIFY(writeVatRates(*m_store, rates));
        // Cancelling index 0 of 5, 22, 99 moves the later rates down and refills the last with 99,
        // giving 22, 99, 99. Dish classes 0, 1, 2, 3 become 0, 0, 1, 2, and material classes 1, 2
        // become 0, 1.
        const VatRenumbering outcome = cancelVatRate(*m_store, m_norms, rates, 0);
        QVERIFY2(outcome.ok(), qPrintable(outcome.error));
        QCOMPARE(rates, (VatRates{22, 99, 99}));
        QCOMPARE(readVatRates(*m_store), rates);
        // The first rate is also stored as the text "22" under the DPHA key.
        QCOMPARE(m_store->readSetting(u"DPHA"_s), u"22"_s);
        QCOMPARE(dishClasses(m_norms + u"jidla.nrm"_s), (QList<quint8>{0, 0, 1, 2}));
        const QList<RawMaterial> materials = loadMaterials(m_norms + u"suroviny.nrm"_s).records;
        QCOMPARE(materials.value(0).vatClass, quint8(0));
        QCOMPARE(materials.value(1).vatClass, quint8(1));
    }

    // Whatever fails half way, the files and the rates stay as they were.
    void failedCancellingChangesNothing_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("raw materials cannot be rewritten") << u"materials"_s;
        QTest::newRow("rates cannot follow") << u"rates"_s;
        QTest::newRow("raw materials held by another program") << u"held"_s;
    }
    void failedCancellingChangesNothing()
    {
        QFETCH(QString, failure);
        writeNormFiles();
        // Here the third rate is a real 10, and the non-callback cases cancel index 1.
        VatRates rates{5, 22, 10};
        QVERIFY(writeVatRates(*m_store, rates));
        const QByteArray dishesBefore = fileContent(m_norms + u"jidla.nrm"_s);
        const QByteArray materialsBefore = fileContent(m_norms + u"suroviny.nrm"_s);
        const QByteArray settingsBefore = fileContent(m_store->filePath());

        // The holder opens the raw-materials file only in the "held" case; otherwise it stays
        // unopened and blocks nothing.
        SharedFile holder(m_norms + u"suroviny.nrm"_s);
        VatRenumbering outcome;
        if (failure == u"rates") {
            // Both files were rewritten when the rates fail to follow.
            outcome = renumberVatClasses(m_norms + u"jidla.nrm"_s, m_norms + u"suroviny.nrm"_s, 2,
                                         [&](QString *error) {
                                             // The files are held: their bytes are read past the lock.
                                             if (fileContent(m_norms + u"jidla.nrm"_s) == dishesBefore)
                                                 return true; // not rewritten yet: the test fails below
                                             *error = u"disk full"_s;
                                             // Returning false with an error makes
                                             // renumberVatClasses put both rewritten files back
                                             // and pass the error on.
                                             return false;
                                         });
            QCOMPARE(outcome.error, u"disk full"_s);
        } else {
            if (failure == u"materials") // the backup cannot take the old content: a folder has its name
                QVERIFY(QDir().mkpath(m_norms + u"suroviny.bkp/x"_s));
            else
                QCOMPARE(holder.open(FileAccess::Read, FileSharing::OthersMayReadAndWrite),
                         OpenOutcome::Opened);
            // Cancels the second rate, so every file and setting would change if it went through.
            outcome = cancelVatRate(*m_store, m_norms, rates, 1);
        }
        QVERIFY(!outcome.ok());
        // NotRestored would mean a file could not be put back. Here the restore must succeed, so
        // only the first failure is reported.
        QVERIFY(outcome.outcome != VatRenumbering::Outcome::NotRestored);
        QVERIFY(!vatCancelFailureText(outcome).isEmpty());
        QCOMPARE(rates, (VatRates{5, 22, 10}));
        QCOMPARE(readVatRates(*m_store), rates);
        QCOMPARE(fileContent(m_norms + u"jidla.nrm"_s), dishesBefore);
        QCOMPARE(fileContent(m_norms + u"suroviny.nrm"_s), materialsBefore);
        // The settings file's bytes must match too, so a failed cancel may not rewrite it at all.
        QCOMPARE(fileContent(m_store->filePath()), settingsBefore);
    }

    // Files of a Normy folder that is not set, not absolute or missing would
    // be looked for elsewhere; a missing menu in an existing folder is none.
    void cancellingNeedsAUsableNormsFolder_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("done");
        QTest::newRow("not set") << u""_s << false;
        QTest::newRow("relative") << u"Normy/"_s << false;
        QTest::newRow("missing") << u"nowhere/"_s << false;
        QTest::newRow("existing folder without files") << u"empty"_s << true;
    }
    void cancellingNeedsAUsableNormsFolder()
    {
        QFETCH(QString, folder);
        QFETCH(bool, done);
        // Only the "missing" row becomes absolute, pointing at a folder that does not exist under
        // the temporary directory.
        if (folder == u"nowhere/"_s)
            folder = m_dir.filePath(folder);
        if (folder == u"empty"_s) {
            folder = m_dir.filePath(u"Normy"_s); // no "/" at the end
            QVERIFY(QDir().mkpath(folder));
        }
        VatRates rates{5, 22, 99};
        QVERIFY(writeVatRates(*m_store, rates));
        const VatRenumbering outcome = cancelVatRate(*m_store, folder, rates, 0);
        QCOMPARE(outcome.ok(), done);
        // Even with no norm files, a usable folder lets the cancel go through and the rates are
        // rewritten.
        QCOMPARE(readVatRates(*m_store), done ? (VatRates{22, 99, 99}) : (VatRates{5, 22, 99}));
        QCOMPARE(rates, readVatRates(*m_store));
        if (!done) {
            QCOMPARE(outcome.outcome, VatRenumbering::Outcome::NoFolder);
            QVERIFY(vatCancelFailureText(outcome).startsWith(u"Složka norem"_s));
        }
        // No case may create a dish file, whether the folder was refused or simply held no files.
        QVERIFY(!QFile::exists(m_dir.filePath(u"Normy/jidla.nrm"_s)));
    }

    // When neither file can be put back, both are named.
    void everyFileNotPutBackIsReported()
    {
        writeNormFiles();
        const QStringList paths = {m_norms + u"jidla.nrm"_s, m_norms + u"suroviny.nrm"_s};
        // The callback replaces each file with a folder before failing, so neither rewritten file
        // can be restored.
        const VatRenumbering outcome = renumberVatClasses(paths[0], paths[1], 1, [&](QString *error) {
            // A folder in each file's place takes no file back.
            for (const QString &path : paths) {
                QFile::remove(path);
                QDir().mkpath(path + u"/x"_s);
            }
            *error = u"disk full"_s;
            return false;
        });
        QCOMPARE(outcome.outcome, VatRenumbering::Outcome::NotRestored);
        // The path names both files joined by ", " in argument order, and the error names each one
        // followed by ": ".
        QCOMPARE(outcome.path, paths.join(u", "_s));
        for (const QString &path : paths)
            QVERIFY2(outcome.error.contains(path + u": "_s), qPrintable(outcome.error));
    }

    void staffRowsToList()
    {
        // Codes "a" and "A" collide, as do the two new rows. The callback is asked about rows 1
        // and 4. Cyril, with an empty code, is left out of the list without being asked.
        QList<StaffRow> rows = {{u"Adam"_s, u"0000000000"_s, u"a"_s, 1, {}},
                                {u"Bára"_s, u"0000000000"_s, u"A"_s, 2, {}},
                                {u"Cyril"_s, u"0000000000"_s, u""_s, 4, {}},
                                newStaffRow(),
                                newStaffRow()};
        QList<int> asked;
        int stoppedAt = -1;
        // Ignoring every duplicate keeps the first of each code.
        std::optional<StaffList> list = staffListFromRows(
            rows,
            [&](int row) {
                asked.append(row);
                return true;
            },
            &stoppedAt);
        QVERIFY(list);
        QCOMPARE(asked, (QList<int>{1, 4}));
        QCOMPARE(list->size(), 2);
        QCOMPARE(list->all().at(0).name, u"Adam"_s);
        QCOMPARE(list->all().at(1).code, QChar(u' '));
        QCOMPARE(list->all().at(1).name, u"Nový"_s);
        // Refusing to ignore stops at that row.
        QVERIFY(!staffListFromRows(
            rows, [](int) { return false; }, &stoppedAt));
        // stoppedAt receives the index of the first row whose duplicate the callback refused to
        // ignore.
        QCOMPARE(stoppedAt, 1);
    }
};

QTEST_GUILESS_MAIN(TestSetupSettings)
#include "test_setupsettings.moc"
