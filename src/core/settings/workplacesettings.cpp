/*
 * Reads and writes the workplace's named settings through SettingsStore: the startup directory and
 * settings lists, the VAT switch and rates, counters and timestamps, and printer slots. Each
 * function turns one stored text, integer, switch or byte value into a typed value, with a
 * fallback when the value is absent, or writes it back and returns whether the store succeeded.
 */
#include "core/settings/workplacesettings.h"

#include "core/text/datetimeformat.h"
#include "core/text/numbertext.h"

using namespace Qt::StringLiterals;

namespace Talirex {

QString StartupSettings::directoryPath(const QString &role) const
{
    return directories.value(role);
}

QString StartupSettings::filePath(const QString &role, const QString &fileName) const
{
    return directoryPath(role) + fileName;
}

StartupSettings loadStartupSettings(const SettingsStore &store)
{
    return {store.readSettingsSection(u"Directories"_s), store.readSettingsSection(u"Nastaveni"_s)};
}

bool readUseVat(const SettingsStore &store)
{
    return store.readSetting(u"UseDPH"_s) == u"1";
}

QString vatRateSettingName(int vatClass)
{
    // Only classes 1 to 3 have a name. Any other class gives an empty name, and writeVatRate
    // treats that as a refusal without touching the store.
    switch (vatClass) {
    case 1:
        return u"DPHA"_s;
    case 2:
        return u"DPHB"_s;
    case 3:
        return u"DPHC"_s;
    }
    return {};
}

bool writeUseVat(SettingsStore &store, bool useVat)
{
    return store.writeSetting(u"UseDPH"_s, useVat ? u"1"_s : u"0"_s);
}

QString vatRateText(float rate)
{
    return generalNumberText(rate, 7);
}

bool writeVatRate(SettingsStore &store, int vatClass, float rate)
{
    const QString name = vatRateSettingName(vatClass);
    return !name.isEmpty() && store.writeSetting(name, vatRateText(rate));
}

float readVatRate(const SettingsStore &store, int vatClass)
{
    // Indexed by class minus one: class 2 with no readable "DPHB" gives 22, and class 3 gives 99,
    // the free-place marker.
    static constexpr float defaults[] = {5, 22, 99};
    // Out-of-range classes return 0 before the defaults array is indexed.
    if (vatClass < 1 || vatClass > 3)
        return 0;
    const QString text = store.readSetting(vatRateSettingName(vatClass));
    return float(parseDecimalOr(text, defaults[vatClass - 1]));
}

qint32 readReceiptCounter(const SettingsStore &store)
{
    return store.readInteger({}, u"chksm"_s).value_or(1);
}

QDateTime readLastPeriodStart(const SettingsStore &store)
{
    return parseCzechDateTime(store.readSetting(u"LastSDate"_s)).value_or(QDateTime::currentDateTime());
}

bool writeLastPeriodStart(SettingsStore &store, const QDateTime &start)
{
    return store.writeSetting(u"LastSDate"_s, czechDateTimeText(start));
}

bool readAllowSystemKeys(const SettingsStore &store)
{
    return store.readSwitch({}, u"AllowSysKey"_s).value_or(false);
}

bool writeAllowSystemKeys(SettingsStore &store, bool allow)
{
    return store.writeSwitch({}, u"AllowSysKey"_s, allow);
}

bool writeRemoteDisabled(SettingsStore &store, quint8 disabled)
{
    return store.writeInteger({}, u"RemoteDisabled"_s, disabled);
}

std::optional<int> readCheckSetup(const SettingsStore &store)
{
    return parseInteger(store.readText(u"Nastaveni"_s, u"CheckSetup"_s).value_or(QString()));
}

quint8 readRemoteDisabled(const SettingsStore &store)
{
    // Only the low byte survives, so a stored 0x1FF reads as 0xFF, the same range
    // writeRemoteDisabled can store.
    return quint8(store.readInteger({}, u"RemoteDisabled"_s).value_or(0) & 0xFF);
}

std::optional<double> readLastRun(const SettingsStore &store)
{
    return store.readDateTime({}, u"LastRun"_s);
}

bool writeLastRun(SettingsStore &store, double dateTime)
{
    return store.writeDateTime({}, u"LastRun"_s, dateTime);
}

QString printerSlotSubkey(int slot)
{
    return u"Printer"_s + QString::number(slot);
}

PrinterSlotRead readPrinterSlotValues(const SettingsStore &store, int slot, PrinterSlotValues &values)
{
    const QString subkey = printerSlotSubkey(slot);
    // Checked first, so a missing slot returns without touching any field of `values`.
    if (!store.sectionExists(subkey))
        return PrinterSlotRead::Missing;

    struct Field {
        const char *name;
        QByteArray *target;
        int maxBytes;
    };
    // The byte limits truncate on read only: a 200-byte "Data" value keeps its first 156 bytes.
    const Field fields[] = {{"Data", &values.data, 156},
                            {"Device", &values.device, 512},
                            {"Driver", &values.driver, 512},
                            {"Port", &values.port, 512}};
    // Each field is assigned as soon as it is read. An Incomplete result therefore leaves earlier
    // fields replaced and later ones as the caller passed them.
    for (const Field &field : fields) {
        const std::optional<QByteArray> bytes = store.readBytes(subkey, QLatin1String(field.name));
        if (!bytes)
            return PrinterSlotRead::Incomplete;
        *field.target = bytes->left(field.maxBytes);
    }
    const std::optional<bool> diacritic = store.readSwitch(subkey, u"Diacritic"_s);
    if (!diacritic)
        return PrinterSlotRead::Incomplete;
    values.diacritic = *diacritic;
    // Unlike "Diacritic", a missing "Used" does not make the slot incomplete.
    values.used = store.readSwitch(subkey, u"Used"_s).value_or(true);
    return PrinterSlotRead::Complete;
}

bool writePrinterSlotValues(SettingsStore &store, int slot, const PrinterSlotValues &values)
{
    const QString subkey = printerSlotSubkey(slot);
    // The writes run in order and stop at the first failure; values written before it stay in the
    // store.
    return store.writeBytes(subkey, u"Data"_s, values.data)
           && store.writeBytes(subkey, u"Device"_s, values.device)
           && store.writeBytes(subkey, u"Driver"_s, values.driver)
           && store.writeBytes(subkey, u"Port"_s, values.port)
           && store.writeSwitch(subkey, u"Diacritic"_s, values.diacritic)
           && store.writeSwitch(subkey, u"Used"_s, values.used);
}

} // namespace Talirex
