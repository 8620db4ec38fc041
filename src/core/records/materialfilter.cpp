/*
 * Filters the picker's raw-material list by search text, keeping input order.
 */
#include "core/records/materialfilter.h"

namespace Talirex {

QList<RawMaterial> filterMaterials(const QList<RawMaterial> &materials, const QString &search)
{
    if (search.isEmpty())
        return materials;
    const bool byCode = search.startsWith(u'/');
    // Only the leading slash is dropped for a code search; a lone "/" leaves an empty text, which
    // every code contains.
    const QString wanted = byCode ? search.mid(1) : search.toUpper();
    QList<RawMaterial> found;
    for (const RawMaterial &material : materials) {
        const bool matches
            = byCode ? material.codeText().contains(wanted) : material.name.toUpper().contains(wanted);
        if (matches)
            found.append(material);
    }
    return found;
}

} // namespace Talirex
