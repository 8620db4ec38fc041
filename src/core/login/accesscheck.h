#pragma once

#include "core/settings/settingsstore.h"

#include <QString>

namespace Talirex {

// Who may log in on the shell: the built-in user, else the employee of the
// staff file ("Normy" + "personal.nrm" of the directory list in force) whose
// code is the first character of the entered code (case ignored), with the
// password exactly as stored and every required right.
struct AccessResult {
    bool granted = false;
    QString name;
    quint16 rights = 0;
};

AccessResult verifyAccess(const QString &code, const QString &password, quint16 required,
                          const SettingsStore &store);

} // namespace Talirex
