#pragma once

#include "core/settings/settingsstore.h"

#include <QDateTime>
#include <QStringList>

namespace Talirex {

// The settings the shell looks after at its start.

// The computers known to this workplace: the subkeys of "Net"; "Local" is
// this computer.
QStringList readComputers(const SettingsStore &store);

// Makes this computer's own directory list the list in force: the list of
// "Net\Local" is written into "Directories". When "Local" does not exist
// yet it is first made from the list in force.
bool activateLocalDirectories(SettingsStore &store);

// "Temporary": the computer whose data are processed here; empty for none.
QString readRemoteComputer(const SettingsStore &store);
bool writeRemoteComputer(SettingsStore &store, const QString &computer);

// True when `now` lies before "LastRun" (the clock was set back since the
// last start). An unreadable "LastRun" counts as `now`.
bool clockWentBack(const SettingsStore &store, const QDateTime &now);
bool writeLastRunTime(SettingsStore &store, const QDateTime &now);

} // namespace Talirex
