#pragma once

#include "core/login/accesscheck.h"

class QWidget;

namespace Talirex {

// Asks for code and password in the identification dialog ("Kontrola
// přístupu") and checks them; Cancel is a refusal.
AccessResult checkAccess(QWidget *parent, quint16 required, const SettingsStore &store);

} // namespace Talirex
