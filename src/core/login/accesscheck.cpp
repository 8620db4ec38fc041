/*
 * Decides whether a code and password may log in, and returns the name and rights to use. The
 * built-in user is checked first. Otherwise each call loads the staff file anew, at the path from
 * the startup settings, and looks up the employee by the code's first character.
 */
#include "core/login/accesscheck.h"

#include "core/login/builtinuser.h"
#include "core/records/stafffile.h"
#include "core/settings/workplacesettings.h"

using namespace Qt::StringLiterals;

namespace Talirex {

AccessResult verifyAccess(const QString &code, const QString &password, quint16 required,
                          const SettingsStore &store)
{
    // Checked before the empty-code test, so the built-in user does not depend on the staff file.
    if (isBuiltInUser(store, code, password))
        return {true, BuiltInUser::Name, BuiltInUser::Rights};
    if (code.isEmpty())
        return {};

    const StartupSettings settings = loadStartupSettings(store);
    StaffList staff;
    // An unreadable staff file lets nobody but the built-in user in.
    if (!loadStaff(settings.filePath(DirectoryRole::Normy, u"personal.nrm"_s), staff))
        return {};
    const std::optional<Employee> person = staff.find(code.at(0));
    // A missing employee, a wrong password or a missing required right all give the same empty
    // result, so callers cannot tell which one failed.
    if (!person || person->password != password || (person->rights & required) != required)
        return {};
    return {true, person->name, person->rights};
}

} // namespace Talirex
