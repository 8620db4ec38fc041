#include "core/records/vatrenumbering.h"

#include "core/records/materialfile.h"
#include "core/records/menufile.h"

#include <QBuffer>

namespace Talirex {

namespace {

template<typename Record, typename Read, typename Bytes>
FileWriteResult renumberFile(const QString &path, int cancelledClass, Read read, Bytes bytesOf)
{
    const auto renumber = [&](const QByteArray &current) {
        QBuffer buffer;
        buffer.setData(current);
        buffer.open(QIODevice::ReadOnly);
        const RecordsRead<Record> records = read(buffer, {});
        QByteArray renumbered;
        for (Record record : records.records) {
            record.vatClass = renumberedVatClass(record.vatClass, cancelledClass);
            renumbered += bytesOf(record);
        }
        if (!records.isWhole())
            renumbered += current.mid(records.damagedAt);
        return renumbered;
    };
    return changeFile(path, renumber, backupPathOf(path), false);
}

} // namespace

quint8 renumberedVatClass(quint8 vatClass, int cancelledClass)
{
    if (cancelledClass < 1)
        return vatClass;
    if (vatClass == cancelledClass)
        return 0;
    if (vatClass > cancelledClass)
        return quint8(vatClass - 1);
    return vatClass;
}

VatRenumbering renumberVatClasses(const QString &dishesPath, const QString &materialsPath, int cancelledClass)
{
    VatRenumbering result;
    result.dishes = renumberFile<Dish>(dishesPath, cancelledClass, readDishRecords, dishRecordBytes);
    result.materials
        = renumberFile<RawMaterial>(materialsPath, cancelledClass, readMaterialRecords, materialRecordBytes);
    return result;
}

} // namespace Talirex
