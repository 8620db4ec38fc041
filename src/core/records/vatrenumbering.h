#pragma once

#include "core/files/filerewrite.h"

#include <QString>

namespace Talirex {

// When the VAT rate of class k is cancelled the used rates move up to stay
// packed at the front: class k becomes 0 (none), higher classes drop by one,
// lower ones stay.
quint8 renumberedVatClass(quint8 vatClass, int cancelledClass);

// Rewrites the VAT class of every record of jidla.nrm and suroviny.nrm;
// each file's previous content becomes its .bkp. Everything else is kept
// byte for byte, a damaged tail included. A missing file is left missing.
struct VatRenumbering {
    FileWriteResult dishes;
    FileWriteResult materials;
    bool ok() const { return dishes.ok() && materials.ok(); }
};
VatRenumbering renumberVatClasses(const QString &dishesPath, const QString &materialsPath,
                                  int cancelledClass);

} // namespace Talirex
