#include "core/settings/shellsettings.h"

#include "core/text/datetimeformat.h"
#include "core/settings/workplacesettings.h"

namespace Talirex {

namespace {
const QString netKey = QStringLiteral("Net");
const QString localDirectoriesKey = QStringLiteral("Net\\Local\\Directories");
const QString directoriesKey = QStringLiteral("Directories");
const QString localComputer = QStringLiteral("Local");
} // namespace

QStringList readComputers(const SettingsStore &store)
{
    return store.ListSettingsSections(netKey);
}

bool activateLocalDirectories(SettingsStore &store)
{
    if (!readComputers(store).contains(localComputer)
        && !store.WriteSettingsSection(localDirectoriesKey, store.ReadSettingsSection(directoriesKey)))
        return false;
    return store.WriteSettingsSection(directoriesKey, store.ReadSettingsSection(localDirectoriesKey));
}

QString readRemoteComputer(const SettingsStore &store)
{
    return store.ReadSetting(QStringLiteral("Temporary"));
}

bool writeRemoteComputer(SettingsStore &store, const QString &computer)
{
    return store.WriteSetting(QStringLiteral("Temporary"), computer);
}

bool clockWentBack(const SettingsStore &store, const QDateTime &now)
{
    const std::optional<double> lastRun = readLastRun(store);
    return lastRun && now < dateTimeFromDouble(*lastRun);
}

bool writeLastRunTime(SettingsStore &store, const QDateTime &now)
{
    return writeLastRun(store, dateTimeToDouble(now));
}

} // namespace Talirex
