#pragma once

#include "core/files/filerewrite.h"
#include "core/records/materialcode.h"
#include "core/records/recordsread.h"

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace Talirex {

// The raw materials, suroviny.nrm: records back to back until the end of
// the file, 21 + N bytes each, little-endian:
//   0  i32  number             6+N  f32  price per unit
//   4  u8   name length N     10+N  2    code letters
//   5  N    name (cp1250)     12+N  u8   mark (1)
//   5+N u8  unit              13+N  u8   VAT class
//                             14+N  7    reserved
struct RawMaterial {
    MaterialCode code;
    QString name; // at most 255 bytes are stored; more is cut
    quint8 unit = 0; // index into MaterialUnitNames()
    float price = 0; // one unit, with VAT when the workplace uses it
    quint8 mark = 1; // written as 1, read by nobody
    quint8 vatClass = 0; // 0 none, 1..3 the rates in use
    std::array<char, 7> reserved{}; // kept as read; zeros for new materials

    QString codeText() const { return code.text(); }
};

// "ks", "kg", "l", "m", "g", "dkg", "ml", "dl".
QStringList materialUnitNames();

std::optional<RawMaterial> readMaterialRecord(QIODevice &device);
QByteArray materialRecordBytes(const RawMaterial &material);
bool writeMaterialRecord(QIODevice &device, const RawMaterial &material);

RecordsRead<RawMaterial> readMaterialRecords(QIODevice &device, const RecordSink<RawMaterial> &sink = {});
QByteArray materialListBytes(const QList<RawMaterial> &materials);

// The raw materials of the file (missing or held by a writer: none).
RecordsRead<RawMaterial> loadMaterials(const QString &path);
// Writes the list in the given order; the previous file becomes suroviny.bkp.
FileWriteResult saveMaterials(const QString &path, const QList<RawMaterial> &materials);

} // namespace Talirex
