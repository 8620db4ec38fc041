/*
 * Handles the settings the shell checks at start: the computers listed under "Net" and the
 * "Directories" list in force. It also keeps the remote computer name in "Temporary" and the
 * last-run time, stored as a double through readLastRun and writeLastRun.
 */
#include "core/settings/shellsettings.h"

#include "core/settings/workplacesettings.h"
#include "core/text/datetimeformat.h"

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {
const QString netKey = u"Net"_s;
const QString localDirectoriesKey = u"Net\\Local\\Directories"_s;
const QString directoriesKey = u"Directories"_s;
const QString localComputer = u"Local"_s;
} // namespace

QStringList readComputers(const SettingsStore &store)
{
    return store.listSettingsSections(netKey);
}

bool activateLocalDirectories(SettingsStore &store)
{
    // When "Local" is missing, the list in force is first copied into it; if that copy fails,
    // "Directories" is left untouched.
    if (!readComputers(store).contains(localComputer)
        && !store.writeSettingsSection(localDirectoriesKey, store.readSettingsSection(directoriesKey)))
        return false;
    // writeSettingsSection merges, so a name in "Directories" that "Local" lacks keeps its old
    // value.
    return store.writeSettingsSection(directoriesKey, store.readSettingsSection(localDirectoriesKey));
}

QString readRemoteComputer(const SettingsStore &store)
{
    return store.readSetting(u"Temporary"_s);
}

bool writeRemoteComputer(SettingsStore &store, const QString &computer)
{
    return store.writeSetting(u"Temporary"_s, computer);
}

bool clockWentBack(const SettingsStore &store, const QDateTime &now)
{
    const std::optional<double> lastRun = readLastRun(store);
    // A missing or unreadable "LastRun" gives false.
    return lastRun && now < dateTimeFromDouble(*lastRun);
}

bool writeLastRunTime(SettingsStore &store, const QDateTime &now)
{
    return writeLastRun(store, dateTimeToDouble(now));
}

} // namespace Talirex
