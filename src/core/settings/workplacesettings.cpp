#include "core/settings/workplacesettings.h"

#include "core/text/datetimeformat.h"
#include "core/text/numbertext.h"

namespace Talirex {

QString StartupSettings::directoryPath(const QString &role) const
{
    return directories.value(role);
}

QString StartupSettings::filePath(const QString &role, const QString &fileName) const
{
    return directoryPath(role) + fileName;
}

StartupSettings LoadStartupSettings(const SettingsStore &store)
{
    return {store.ReadSettingsSection(QStringLiteral("Directories")),
            store.ReadSettingsSection(QStringLiteral("Nastaveni"))};
}

bool readUseVat(const SettingsStore &store)
{
    return store.ReadSetting(QStringLiteral("UseDPH")) == u"1";
}

QString vatRateSettingName(int vatClass)
{
    switch (vatClass) {
    case 1: return QStringLiteral("DPHA");
    case 2: return QStringLiteral("DPHB");
    case 3: return QStringLiteral("DPHC");
    }
    return {};
}

float readVatRate(const SettingsStore &store, int vatClass)
{
    static constexpr float defaults[] = {5, 22, 99};
    if (vatClass < 1 || vatClass > 3)
        return 0;
    const QString text = store.ReadSetting(vatRateSettingName(vatClass));
    return float(parseDecimalOr(text, defaults[vatClass - 1]));
}

qint32 readReceiptCounter(const SettingsStore &store)
{
    return store.readInteger({}, QStringLiteral("chksm")).value_or(1);
}

QDateTime readLastPeriodStart(const SettingsStore &store)
{
    return parseCzechDateTime(store.ReadSetting(QStringLiteral("LastSDate")))
        .value_or(QDateTime::currentDateTime());
}

bool writeLastPeriodStart(SettingsStore &store, const QDateTime &start)
{
    return store.WriteSetting(QStringLiteral("LastSDate"), CzechDateTimeText(start));
}

bool readAllowSystemKeys(const SettingsStore &store)
{
    return store.readSwitch({}, QStringLiteral("AllowSysKey")).value_or(false);
}

quint8 readRemoteDisabled(const SettingsStore &store)
{
    return quint8(store.readInteger({}, QStringLiteral("RemoteDisabled")).value_or(0) & 0xFF);
}

std::optional<double> readLastRun(const SettingsStore &store)
{
    return store.readDateTime({}, QStringLiteral("LastRun"));
}

bool writeLastRun(SettingsStore &store, double dateTime)
{
    return store.writeDateTime({}, QStringLiteral("LastRun"), dateTime);
}

QString printerSlotSubkey(int slot)
{
    return QStringLiteral("Printer") + QString::number(slot);
}

PrinterSlotRead readPrinterSlotValues(const SettingsStore &store, int slot, PrinterSlotValues &values)
{
    const QString subkey = printerSlotSubkey(slot);
    if (!store.sectionExists(subkey))
        return PrinterSlotRead::Missing;

    struct Field {
        const char *name;
        QByteArray *target;
        int maxBytes;
    };
    const Field fields[] = {{"Data", &values.data, 156},
                            {"Device", &values.device, 512},
                            {"Driver", &values.driver, 512},
                            {"Port", &values.port, 512}};
    for (const Field &field : fields) {
        const std::optional<QByteArray> bytes = store.readBytes(subkey, QLatin1String(field.name));
        if (!bytes)
            return PrinterSlotRead::Incomplete;
        *field.target = bytes->left(field.maxBytes);
    }
    const std::optional<bool> diacritic = store.readSwitch(subkey, QStringLiteral("Diacritic"));
    if (!diacritic)
        return PrinterSlotRead::Incomplete;
    values.diacritic = *diacritic;
    values.used = store.readSwitch(subkey, QStringLiteral("Used")).value_or(true);
    return PrinterSlotRead::Complete;
}

bool writePrinterSlotValues(SettingsStore &store, int slot, const PrinterSlotValues &values)
{
    const QString subkey = printerSlotSubkey(slot);
    return store.writeBytes(subkey, QStringLiteral("Data"), values.data)
           && store.writeBytes(subkey, QStringLiteral("Device"), values.device)
           && store.writeBytes(subkey, QStringLiteral("Driver"), values.driver)
           && store.writeBytes(subkey, QStringLiteral("Port"), values.port)
           && store.writeSwitch(subkey, QStringLiteral("Diacritic"), values.diacritic)
           && store.writeSwitch(subkey, QStringLiteral("Used"), values.used);
}

} // namespace Talirex
