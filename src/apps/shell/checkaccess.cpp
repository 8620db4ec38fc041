#include "apps/shell/checkaccess.h"

#include "ui/identpersonal.h"

namespace Talirex {

AccessResult CheckAccess(QWidget *parent, quint16 required, const SettingsStore &store)
{
    const TIdentPersonal::Result input = TIdentPersonal::ask(parent, QStringLiteral("Kontrola přístupu"));
    if (!input.ok)
        return {};
    return VerifyAccess(input.code, input.password, required, store);
}

} // namespace Talirex
