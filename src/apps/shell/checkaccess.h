#pragma once

#include "core/accesscheck.h"

class QWidget;

// Asks for code and password in the identification dialog ("Kontrola
// přístupu") and checks them; Cancel is a refusal.
AccessResult CheckAccess(QWidget *parent, quint16 required, const SettingsStore &store);
