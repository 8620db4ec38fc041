/*
 * Creates a data folder for each directory role that this computer's list leaves empty, then
 * records the paths in both the local and the in-force directory lists.
 */
#include "core/settings/workplacesetup.h"

#include "core/settings/workplacesettings.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace Talirex {

QStringList directoryRoles()
{
    return {DirectoryRole::Normy, DirectoryRole::Output, DirectoryRole::Opravy,
            DirectoryRole::Stoly, DirectoryRole::Data,   DirectoryRole::Zrcadla};
}

WorkplaceSetup prepareWorkplace(SettingsStore &store, const QString &folder)
{
    WorkplaceSetup result;
    const QDir root(folder);
    NameValueList directories = store.readSettingsSection(u"Net\\Local\\Directories"_s);
    for (const QString &role : directoryRoles()) {
        if (!directories.value(role).isEmpty())
            continue;
        const QString path = root.absoluteFilePath(role);
        // The path is recorded even when mkpath fails; only folders actually created here are
        // reported.
        if (!QDir(path).exists() && QDir().mkpath(path))
            result.createdFolders.append(path);
        directories.setValue(role, path + u'/');
    }
    // The in-force list is written only when the local one was, so a failure leaves "Directories"
    // untouched.
    result.settingsWritten = store.writeSettingsSection(u"Net\\Local\\Directories"_s, directories)
                             && store.writeSettingsSection(u"Directories"_s, directories);
    return result;
}

} // namespace Talirex
