#pragma once

#include "core/settings/settingsstore.h"
#include "core/text/namevaluelist.h"

#include <QDateTime>

#include <optional>

namespace Talirex {

using namespace Qt::StringLiterals;

// Named values of the settings key and their defaults.

// Roles of the directory list and where their files are.
namespace DirectoryRole {
inline const QString Normy = u"Normy"_s; // menu, recipes, staff
inline const QString Output = u"Output"_s; // sales journal, closings
inline const QString Opravy = u"Opravy"_s; // corrections log
inline const QString Stoly = u"Stoly"_s; // table files
inline const QString Data = u"Data"_s; // archive exports
inline const QString Zrcadla = u"Zrcadla"_s; // stock mirror
} // namespace DirectoryRole

// What every program loads once at start: the directory list (subkey
// "Directories") and the settings list (subkey "Nastaveni").
struct StartupSettings {
    NameValueList directories;
    NameValueList settingsList;

    // The role's folder path as stored (normally ending with "/"); empty
    // when the role is missing, so files are then looked for by bare name.
    QString directoryPath(const QString &role) const;
    // The role's path followed directly by the file name.
    QString filePath(const QString &role, const QString &fileName) const;
};
StartupSettings loadStartupSettings(const SettingsStore &store);

bool readUseVat(const SettingsStore &store); // "UseDPH" == "1"
// Rate of VAT class 1 to 3 ("DPHA".."DPHC"); 5, 22 and 99 when missing or unreadable.
float readVatRate(const SettingsStore &store, int vatClass);
QString vatRateSettingName(int vatClass);
bool writeUseVat(SettingsStore &store, bool useVat); // "1" or "0"
// The rate in general number format with seven significant digits (what a
// single-precision rate holds), decimal comma: "21", "12,5", "99".
bool writeVatRate(SettingsStore &store, int vatClass, float rate);
QString vatRateText(float rate);
// "chksm": the number the next closed account receives; 1 when missing.
qint32 readReceiptCounter(const SettingsStore &store);
// "LastSDate": start of the period last chosen; now when missing or unreadable.
QDateTime readLastPeriodStart(const SettingsStore &store);
bool writeLastPeriodStart(SettingsStore &store, const QDateTime &start);
bool readAllowSystemKeys(const SettingsStore &store); // "AllowSysKey", off when missing
bool writeAllowSystemKeys(SettingsStore &store, bool allow);
quint8 readRemoteDisabled(const SettingsStore &store); // "RemoteDisabled", low 8 bits
bool writeRemoteDisabled(SettingsStore &store, quint8 disabled);
// "CheckSetup" of the settings list: 0 none, 1 shifts, 2 identification;
// nothing when missing or not a number.
std::optional<int> readCheckSetup(const SettingsStore &store);
std::optional<double> readLastRun(const SettingsStore &store);
bool writeLastRun(SettingsStore &store, double dateTime);

// The stored values of a printer slot (subkey "Printer1" .. "Printer5").
struct PrinterSlotValues {
    QByteArray data; // page setup, at most 156 bytes read back
    QByteArray device; // printer (queue) name, at most 512 bytes
    QByteArray driver;
    QByteArray port;
    bool diacritic = false;
    bool used = true;
};
enum class PrinterSlotRead {
    Missing, // no such subkey: nothing was changed
    Incomplete, // a value was missing: the fields before it were read
    Complete,
};
QString printerSlotSubkey(int slot);
// Reads "Data", "Device", "Driver", "Port", "Diacritic" and "Used" in that
// order into `values`, stopping at the first missing one of the first five;
// a missing "Used" reads as on.
PrinterSlotRead readPrinterSlotValues(const SettingsStore &store, int slot, PrinterSlotValues &values);
bool writePrinterSlotValues(SettingsStore &store, int slot, const PrinterSlotValues &values);

} // namespace Talirex
