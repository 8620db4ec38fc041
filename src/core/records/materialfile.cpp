#include "core/records/materialfile.h"

#include "core/records/binaryfields.h"
#include "core/text/cp1250.h"

namespace Talirex {

QStringList MaterialUnitNames()
{
    return {QStringLiteral("ks"), QStringLiteral("kg"), QStringLiteral("l"),  QStringLiteral("m"),
            QStringLiteral("g"),  QStringLiteral("dkg"), QStringLiteral("ml"), QStringLiteral("dl")};
}

std::optional<Surovina> readMaterialRecord(QIODevice &device)
{
    FieldReader r(device);
    Surovina material;
    material.code.number = r.i32();
    material.name = fromCp1250(r.bytes(r.u8()));
    material.unit = r.u8();
    material.price = r.f32();
    const QByteArray letters = r.bytes(2);
    material.mark = r.u8();
    material.vatClass = r.u8();
    const QByteArray reserved = r.bytes(7);
    if (!r.ok())
        return std::nullopt;
    std::copy(letters.begin(), letters.end(), material.code.letters.begin());
    std::copy(reserved.begin(), reserved.end(), material.reserved.begin());
    return material;
}

QByteArray materialRecordBytes(const Surovina &material)
{
    FieldWriter w;
    w.i32(material.code.number);
    w.bytes(shortStringBytes(material.name));
    w.u8(material.unit);
    w.f32(material.price);
    w.bytes(QByteArrayView(material.code.letters.data(), 2));
    w.u8(material.mark);
    w.u8(material.vatClass);
    w.bytes(QByteArrayView(material.reserved.data(), 7));
    return w.result();
}

bool writeMaterialRecord(QIODevice &device, const Surovina &material)
{
    const QByteArray bytes = materialRecordBytes(material);
    return device.write(bytes) == bytes.size();
}

RecordsRead<Surovina> readMaterialRecords(QIODevice &device)
{
    return readRecordsToEnd(device, readMaterialRecord, QStringLiteral("incomplete raw-material record"));
}

QByteArray materialListBytes(const QList<Surovina> &materials)
{
    return recordListBytes(materials, materialRecordBytes);
}

RecordsRead<Surovina> LoadMaterials(const QString &path)
{
    return readSharedFile(path, [](QIODevice &device) { return readMaterialRecords(device); });
}

FileWriteResult SaveMaterials(const QString &path, const QList<Surovina> &materials)
{
    return rewriteFile(path, materialListBytes(materials), backupPathOf(path));
}

} // namespace Talirex
