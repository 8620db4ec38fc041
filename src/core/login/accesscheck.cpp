#include "core/login/accesscheck.h"

#include "core/login/builtinuser.h"
#include "core/records/stafffile.h"
#include "core/settings/workplacesettings.h"

namespace Talirex {

AccessResult VerifyAccess(const QString &code, const QString &password, quint16 required,
                          const SettingsStore &store)
{
    if (isBuiltInUser(store, code, password))
        return {true, BuiltInUser::Name, BuiltInUser::Rights};
    if (code.isEmpty())
        return {};

    const StartupSettings settings = LoadStartupSettings(store);
    StaffList staff;
    // An unreadable staff file lets nobody but the built-in user in.
    if (!LoadStaff(settings.filePath(DirectoryRole::Normy, QStringLiteral("personal.nrm")), staff))
        return {};
    const std::optional<Personal> person = staff.find(code.at(0));
    if (!person || person->password != password || (person->rights & required) != required)
        return {};
    return {true, person->name, person->rights};
}

} // namespace Talirex
