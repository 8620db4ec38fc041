/*
 * Reads and writes raw-material records field by field in file order, then loops them over a whole
 * device or joins them into one byte list. A record is built only when every field was read in
 * full. Saving goes through rewriteFile with the backup path from backupPathOf.
 */
#include "core/records/materialfile.h"

#include "core/records/binaryfields.h"
#include "core/text/cp1250.h"

using namespace Qt::StringLiterals;

namespace Talirex {

QStringList materialUnitNames()
{
    return {u"ks"_s, u"kg"_s, u"l"_s, u"m"_s, u"g"_s, u"dkg"_s, u"ml"_s, u"dl"_s};
}

std::optional<RawMaterial> readMaterialRecord(QIODevice &device)
{
    FieldReader r(device);
    RawMaterial material;
    material.code.number = r.i32();
    material.name = fromCp1250(r.bytes(r.u8()));
    material.unit = r.u8();
    material.price = r.f32();
    // Letters and reserved bytes go into temporaries and are copied only after ok(), when they are
    // known to hold exactly 2 and 7 bytes.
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

QByteArray materialRecordBytes(const RawMaterial &material)
{
    FieldWriter w;
    w.i32(material.code.number);
    w.bytes(shortStringBytes(material.name));
    w.u8(material.unit);
    w.f32(material.price);
    // Exactly two letter bytes and seven reserved bytes are written, zeros included, keeping each
    // record at 21 + N bytes.
    w.bytes(QByteArrayView(material.code.letters.data(), 2));
    w.u8(material.mark);
    w.u8(material.vatClass);
    w.bytes(QByteArrayView(material.reserved.data(), 7));
    return w.result();
}

bool writeMaterialRecord(QIODevice &device, const RawMaterial &material)
{
    const QByteArray bytes = materialRecordBytes(material);
    // Success only when the device accepted every byte of the record.
    return device.write(bytes) == bytes.size();
}

RecordsRead<RawMaterial> readMaterialRecords(QIODevice &device, const RecordSink<RawMaterial> &sink)
{
    return readRecordsToEnd(device, readMaterialRecord, u"incomplete raw-material record"_s, sink);
}

QByteArray materialListBytes(const QList<RawMaterial> &materials)
{
    return recordListBytes(materials, materialRecordBytes);
}

RecordsRead<RawMaterial> loadMaterials(const QString &path)
{
    return readSharedFile(path, FileLimit::Materials,
                          [](QIODevice &device) { return readMaterialRecords(device); });
}

FileWriteResult saveMaterials(const QString &path, const QList<RawMaterial> &materials)
{
    return rewriteFile(path, materialListBytes(materials), backupPathOf(path));
}

} // namespace Talirex
