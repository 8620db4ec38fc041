#pragma once

#include "core/records/materialfile.h"

#include <QList>
#include <QString>

namespace Talirex {

// The raw materials the picker lists for its search text, in their order:
//   "/MA1"  codes containing "MA1" (case kept, so "/ma" finds no MA12)
//   other   names containing the text, both upper-cased; empty: all
QList<RawMaterial> filterMaterials(const QList<RawMaterial> &materials, const QString &search);

} // namespace Talirex
