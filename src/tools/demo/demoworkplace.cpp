/*
 * Creates a demo workplace in a settings store and its folders: company settings, printer slots
 * and templates, menu and norm files, discounts, payment means, a second register, and a month of
 * takings. createDemoWorkplace first prepares the workplace and loads its startup settings, then
 * runs each make step through one Maker. Each step skips whatever already exists, so a second run
 * only fills gaps and overwrites nothing the user has. Every item created becomes one line in
 * result.made. Only the first failure is kept in result.error, and the later steps still run.
 */
#include "tools/demo/demoworkplace.h"

#include "core/files/durablefile.h"
#include "core/records/discountfile.h"
#include "core/records/selectionfile.h"
#include "core/records/stafffile.h"
#include "core/sales/closingslist.h"
#include "core/settings/workplacesettings.h"
#include "core/settings/workplacesetup.h"
#include "core/text/cp1250.h"
#include "tools/demo/demomenu.h"
#include "tools/demo/demosales.h"
#include "tools/demo/demotemplates.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

QString firstLineAfter(const QString &output, const QString &marker)
{
    const qsizetype at = output.indexOf(marker);
    // Returns the rest of the line after the marker, trimmed, or an empty string when the marker
    // is absent.
    return at < 0 ? QString() : output.mid(at + marker.size()).section(u'\n', 0, 0).trimmed();
}

QString runLpstat(const QStringList &arguments)
{
    // Without lpstat on the PATH the result is empty.
    if (QStandardPaths::findExecutable(u"lpstat"_s).isEmpty())
        return {};
    QProcess lpstat;
    lpstat.start(u"lpstat"_s, arguments);
    // The wait is at most three seconds. Whatever output arrived is read even after a kill.
    if (!lpstat.waitForFinished(3000))
        lpstat.kill();
    return QString::fromLocal8Bit(lpstat.readAllStandardOutput());
}

// The make functions use the fields directly, so all steps share one store, one set of folder
// paths and one result.
class Maker
{
public:
    Maker(SettingsStore &store, const StartupSettings &startup, DemoWorkplace &result)
        : m_store(store),
          m_startup(startup),
          m_result(result)
    {
    }

    // Writes a data file of the "Normy" folder unless it is there already.
    void normsFile(const QString &name, const std::function<bool(const QString &path)> &write)
    {
        const QString path = m_startup.filePath(DirectoryRole::Normy, name);
        // An existing file is left as it is, so a user's edited menu survives a rerun.
        if (QFileInfo::exists(path))
            return;
        if (write(path))
            m_result.made.append(u"file:     "_s + path);
        else
            fail(u"Nelze zapsat soubor "_s + path);
    }

    void setting(const QString &name, const QString &value)
    {
        // Only a non-empty value counts as set; an empty one is overwritten.
        if (!m_store.readSetting(name).isEmpty())
            return;
        if (m_store.writeSetting(name, value))
            m_result.made.append(u"setting:  "_s + name + u" = " + value);
        else
            fail(u"Nelze zapsat nastavení "_s + name);
    }

    void fail(const QString &error)
    {
        // The first error wins, because later failures are often caused by the first one.
        if (m_result.error.isEmpty())
            m_result.error = error;
    }

    SettingsStore &m_store;
    const StartupSettings &m_startup;
    DemoWorkplace &m_result;
};

// The file is the norm records concatenated in list order, with nothing else.
QByteArray normFileBytes(const QList<DishNorm> &norms)
{
    QByteArray bytes;
    for (const DishNorm &norm : norms)
        bytes += dishNormBytes(norm);
    return bytes;
}

QByteArray normFileBytes(const QList<MaterialNorm> &norms)
{
    QByteArray bytes;
    for (const MaterialNorm &norm : norms)
        bytes += materialNormBytes(norm);
    return bytes;
}

void makeSettings(Maker &maker, SettingsStore &store)
{
    maker.setting(u"CompName"_s, u"Hospoda U Talíře"_s);
    maker.setting(u"UseDPH"_s, u"1"_s);
    maker.setting(u"DPHA"_s, u"12"_s);
    maker.setting(u"DPHB"_s, u"21"_s);
    maker.setting(u"DPHC"_s, u"99"_s);
    // Here chksm is written as 1 only if it is absent. makeTakings later overwrites it with the
    // number after the last generated receipt.
    if (!store.valueExists({}, u"chksm"_s) && store.writeInteger({}, u"chksm"_s, 1))
        maker.m_result.made.append(u"setting:  chksm = 1"_s);

    // When lpstat gives nothing, the queue is empty and the made line reports PDF files.
    const QString queue = defaultPrinterQueue();
    for (int slot = 1; slot <= 5; ++slot) {
        // The printer section and the template are checked separately. A slot that has a printer
        // but no template "Header" still gets the template.
        if (!store.sectionExists(printerSlotSubkey(slot))) {
            PrinterSlotValues values;
            values.device = toCp1250(queue);
            values.diacritic = true;
            values.used = true;
            if (writePrinterSlotValues(store, slot, values))
                maker.m_result.made.append(u"printer:  slot %1 -> %2"_s.arg(slot).arg(
                    queue.isEmpty() ? u"PDF files (no printer on this machine)"_s : queue));
        }
        if (!store.valueExists(templateSubkey(slot), u"Header"_s)
            && saveDocumentTemplate(store, slot, demoTemplate(slot)))
            maker.m_result.made.append(u"template: "_s + templateSubkey(slot));
    }
}

void makeMenu(Maker &maker)
{
    maker.normsFile(u"jidla.nrm"_s, [](const QString &path) { return saveDishes(path, demoDishes()).ok(); });
    maker.normsFile(u"suroviny.nrm"_s,
                    [](const QString &path) { return saveMaterials(path, demoMaterials()).ok(); });
    maker.normsFile(u"njidla.nrm"_s, [](const QString &path) {
        return writeFileDurably(path, normFileBytes(demoDishNorms()));
    });
    maker.normsFile(u"nsurov.nrm"_s, [](const QString &path) {
        return writeFileDurably(path, normFileBytes(demoMaterialNorms()));
    });
    // Each selection becomes its own ".szn" file. Capturing by reference is fine because normsFile
    // calls the lambda before the loop moves on.
    for (const DemoSelection &selection : demoSelections())
        maker.normsFile(selection.name + u".szn",
                        [&](const QString &path) { return saveSelection(path, selection.codes).ok(); });
    maker.normsFile(u"personal.nrm"_s, [](const QString &path) {
        StaffList staff;
        for (const DemoEmployee &e : demoStaff())
            staff.put({e.name, u"0000000000"_s, e.code, e.password, e.rights});
        return saveStaff(staff, path);
    });
}

void makeDiscounts(Maker &maker)
{
    maker.normsFile(u"slevy.nrm"_s, [](const QString &path) {
        // Times are fractions of a day, so happy hour runs from 15 / 24 = 0.625 to 17 / 24 ≈
        // 0.708.
        const auto hour = [](int h) { return h / 24.0; };
        return writeDiscounts(path, {{u"Štamgast"_s, 10, hour(0), hour(24), u"Ne"_s},
                                     {u"Happy hour"_s, 15, hour(15), hour(17), u"Ne"_s},
                                     {u"Zaměstnanci"_s, 20, hour(0), hour(24), u"Ano"_s}})
            .ok();
    });
}

// The means of payment the mirror counts the cash in: headings and
// "label\denomination".
void makePaymentMeans(Maker &maker, SettingsStore &store)
{
    const QString subkey = u"Nastaveni\\Platidla"_s;
    // An existing section is kept whole, even if it differs from this list.
    if (store.sectionExists(subkey))
        return;
    const QStringList means{u"Bankovky"_s,    u"5000 Kč\\5000"_s, u"2000 Kč\\2000"_s, u"1000 Kč\\1000"_s,
                            u"500 Kč\\500"_s, u"200 Kč\\200"_s,   u"100 Kč\\100"_s,   u"Mince"_s,
                            u"50 Kč\\50"_s,   u"20 Kč\\20"_s,     u"10 Kč\\10"_s,     u"5 Kč\\5"_s,
                            u"2 Kč\\2"_s,     u"1 Kč\\1"_s};
    NameValueList values;
    for (int i = 0; i < means.size(); ++i)
        values.append(QString::number(i), means[i]);
    if (store.writeSettingsSection(subkey, values))
        maker.m_result.made.append(u"setting:  "_s + subkey + u" (Czech banknotes and coins)");
    else
        maker.fail(u"Nelze zapsat nastavení "_s + subkey);
}

// A second register, "Pokladna2", whose folders this computer reaches
// under the demo folder.
void makeSecondComputer(Maker &maker, SettingsStore &store, const QString &folder)
{
    const QString computer = u"Net\\Pokladna2"_s;
    if (store.sectionExists(computer))
        return;
    NameValueList directories;
    for (const QString &role : directoryRoles()) {
        // Each role gets an absolute path "<folder>/Pokladna2/<role>/" ending in a slash.
        const QString path = QDir(folder).absoluteFilePath(u"Pokladna2/"_s + role) + u'/';
        if (!QDir().mkpath(path))
            maker.fail(u"Nelze vytvořit složku "_s + path);
        directories.append(role, path);
    }
    // Both writes must succeed for the register to be reported as made.
    if (store.writeSettingsSection(computer + u"\\Directories", directories)
        && store.writeSwitch(computer, u"Server"_s, false))
        maker.m_result.made.append(u"setting:  "_s + computer + u" (a second register)");
    else
        maker.fail(u"Nelze zapsat nastavení "_s + computer);
}

// A month of closed takings and today's journal, numbered from the receipt
// counter, which then stands after the last receipt. Only into an "Output"
// folder that has no sales files yet: a used demo keeps its takings.
void makeTakings(Maker &maker, SettingsStore &store, const QDateTime &now)
{
    const QString output = maker.m_startup.directoryPath(DirectoryRole::Output);
    // Existing closings or an existing journal stop the step entirely.
    if (!listClosings(output).isEmpty() || QFileInfo::exists(output + JournalFileName))
        return;
    // Before noon the manager has not closed yesterday yet.
    const QDate journalDay = now.time() >= QTime(12, 0) ? now.date() : now.date().addDays(-1);
    DemoSalesOptions options;
    // The seed is the journal day, so every rerun on the same journal day produces the same
    // takings.
    options.seed = quint32(journalDay.toJulianDay());
    options.firstReceipt = readReceiptCounter(store);
    const DemoSales closings = writeDemoClosings(output, journalDay.addDays(-30), 30, options);
    if (!closings.ok())
        return maker.fail(closings.error);
    // The journal's receipts continue from the last closing's receipt.
    options.firstReceipt = closings.nextReceipt;
    const DemoSales journal = writeDemoJournal(output, journalDay, now, options);
    if (!journal.ok())
        return maker.fail(journal.error);
    // The counter is left at the number after the journal's last receipt.
    if (!store.writeInteger({}, u"chksm"_s, journal.nextReceipt))
        return maker.fail(u"Nelze zapsat nastavení chksm"_s);
    maker.m_result.made.append(
        u"takings:  %1 closings (%2 accounts), journal %3 with %4 accounts"_s.arg(closings.files.size())
            .arg(closings.accounts)
            .arg(output + JournalFileName)
            .arg(journal.accounts));
    maker.m_result.made.append(u"setting:  chksm = %1"_s.arg(journal.nextReceipt));
}

} // namespace

QList<DemoEmployee> demoStaff()
{
    return {
        {u'M', u"Marie Nováková"_s, u"vedouci"_s, 0xFF}, // manager: every right
        {u'V', u"Jan Dvořák"_s, u"vrchni"_s, quint16(Right::T | Right::V)}, // head waiter
        {u'A', u"Anna Svobodová"_s, u"anna"_s, 0}, // waiter
        {u'P', u"Petr Černý"_s, u"petr"_s, 0}, // waiter
        {u'U', u"Eva Procházková"_s, u"ucetni"_s, Right::U}, // accountant
    };
}

QString defaultPrinterQueue()
{
    // The system default destination is preferred. Otherwise the first line of lpstat -e is used,
    // and the result is empty when neither gives anything.
    const QString fallback = firstLineAfter(runLpstat({u"-d"_s}), u"system default destination:"_s);
    if (!fallback.isEmpty())
        return fallback;
    return runLpstat({u"-e"_s}).section(u'\n', 0, 0).trimmed();
}

DemoWorkplace createDemoWorkplace(SettingsStore &store, const QString &folder)
{
    DemoWorkplace result;
    // The startup settings are loaded only after this step, so the folder paths they give are the
    // ones prepareWorkplace set up.
    const WorkplaceSetup setup = prepareWorkplace(store, folder);
    if (!setup.settingsWritten) {
        result.error = u"Nelze zapsat nastavení do "_s + store.filePath();
        return result;
    }
    for (const QString &created : setup.createdFolders)
        result.made.append(u"folder:   "_s + created);
    const StartupSettings startup = loadStartupSettings(store);
    Maker maker(store, startup, result);
    makeSettings(maker, store);
    makeMenu(maker);
    makeDiscounts(maker);
    makePaymentMeans(maker, store);
    makeSecondComputer(maker, store, folder);
    // makeTakings runs last, after the steps that set chksm and create the folders.
    makeTakings(maker, store, QDateTime::currentDateTime());
    return result;
}

} // namespace Talirex
