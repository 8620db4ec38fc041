#pragma once

#include "core/settings/settingsstore.h"

#include <QString>
#include <QStringList>

namespace Talirex {

// Prepares a workplace in a folder: one data folder per role of the
// directory list, and the directory list in the settings (as this
// computer's list under "Net\Local" and as the list in force).
// Existing folders, files and settings are kept.
struct WorkplaceSetup {
    QStringList createdFolders;
    bool settingsWritten = false;
};
WorkplaceSetup prepareWorkplace(SettingsStore &store, const QString &folder);

// The roles of the directory list, in the order the setup program shows them.
QStringList directoryRoles();

} // namespace Talirex
