/*
 * Shows the identification dialog and checks the entered code and password against the required
 * right; Cancel gives a default-constructed AccessResult.
 */
#include "apps/shell/checkaccess.h"

#include "ui/identificationdialog.h"

using namespace Qt::StringLiterals;

namespace Talirex {

AccessResult checkAccess(QWidget *parent, quint16 required, const SettingsStore &store)
{
    const IdentificationDialog::Result input = IdentificationDialog::ask(parent, u"Kontrola přístupu"_s);
    if (!input.ok)
        return {};
    return verifyAccess(input.code, input.password, required, store);
}

} // namespace Talirex
