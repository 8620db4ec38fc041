#pragma once

#include "core/files/filerewrite.h"
#include "core/records/materialcode.h"
#include "core/records/recordsread.h"

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>

#include <optional>

namespace Talirex {

// Recipes (norms): njidla.nrm holds one block per dish that has a recipe,
// nsurov.nrm one per raw material made of other raw materials. A block is
// a header naming the item and its line count, then that many 26-byte
// lines, little-endian; reserved bytes are written as zero:
//   dish header, 22 bytes:      0 u16 dish code, 2 i32 line count, 6 reserved
//   material header, 26 bytes:  0 2 letters, 2 i32 number, 6 i32 line count,
//                               10 reserved
//   line (NormEntry), 26 bytes: 0 2 letters, 2 i32 number, 6 f32 quantity,
//                               10 reserved
// Blocks stand in no particular order; an item without a recipe has none.

struct NormEntry {
    static constexpr int Size = 26;

    MaterialCode material;
    float quantity = 0; // in the raw material's unit, per portion or unit
};

struct DishNorm {
    static constexpr int HeaderSize = 22;

    quint16 dish = 0;
    QList<NormEntry> lines;
};

struct MaterialNorm {
    static constexpr int HeaderSize = 26;

    MaterialCode material;
    QList<NormEntry> lines;
};

// A recipe line from the editor's texts: the code as MaterialCode::fromText.
NormEntry normEntryFromText(const QString &materialCode, float quantity);

// The blocks of a norm file in file order. A header announcing more lines
// than the file still holds ends the reading there.
RecordsRead<DishNorm> readDishNorms(QIODevice &device, const RecordSink<DishNorm> &sink = {});
RecordsRead<MaterialNorm> readMaterialNorms(QIODevice &device, const RecordSink<MaterialNorm> &sink = {});

// One block as stored; nothing for a block without lines.
QByteArray dishNormBytes(const DishNorm &norm);
QByteArray materialNormBytes(const MaterialNorm &norm);

// The file's content with the item's block replaced: the first block of
// that item keeps its place and everything else stays byte for byte; no
// lines remove the block; an item without a block gets it after the last
// complete block (before a damaged tail, which is kept).
QByteArray withDishNormReplaced(const QByteArray &file, const DishNorm &norm);
QByteArray withMaterialNormReplaced(const QByteArray &file, const MaterialNorm &norm);

// The files (opened for reading, others may only read; missing: no blocks).
RecordsRead<DishNorm> enumerateDishNorms(const QString &path);
RecordsRead<MaterialNorm> enumerateMaterialNorms(const QString &path);
// The lines of the item's block, or nothing when it has none.
std::optional<QList<NormEntry>> findDishNorm(const QString &path, quint16 dish);
std::optional<QList<NormEntry>> findMaterialNorm(const QString &path, const MaterialCode &material);
// Replaces the item's block in the file, crash-safely; refused while
// another program holds the file.
FileWriteResult replaceDishNorm(const QString &path, const DishNorm &norm);
FileWriteResult replaceMaterialNorm(const QString &path, const MaterialNorm &norm);

} // namespace Talirex
