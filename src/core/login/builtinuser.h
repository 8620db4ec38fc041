#pragma once

#include "core/settings/settingsstore.h"

#include <QString>

namespace Talirex {

using namespace Qt::StringLiterals;

// The shell's built-in user, who logs in without the staff file. Its code
// and password are chosen at installation; the settings keep only a salted
// PBKDF2 digest of the two (value "BuiltInUser" under the settings key:
// "pbkdf2-sha256$<rounds>$<salt, base64>$<digest, base64>"). Without that
// value there is no built-in user.
namespace BuiltInUser {
inline const QString Name = u"Univerzální uživatel"_s;
inline constexpr quint16 Rights = 0xFFFF;
inline const QString SettingName = u"BuiltInUser"_s;
} // namespace BuiltInUser

// Stores the digest of a new code and password with a fresh random salt.
// False for an empty code or password, or when the settings cannot be written.
bool setBuiltInUser(SettingsStore &store, const QString &code, const QString &password);
bool hasBuiltInUser(const SettingsStore &store);
// True only when a built-in user is set and both texts match exactly.
bool isBuiltInUser(const SettingsStore &store, const QString &code, const QString &password);

} // namespace Talirex
