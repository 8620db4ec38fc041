/*
 * Reads, finds and rewrites the blocks of the two norm files. Both files share one block shape and
 * differ only in header size and key length, which a NormLayout gives. readBlock is the single
 * parser: every reader, finder and replacer goes through it, so a block that ends early, or that
 * announces more lines than remain, stops all of them at the same offset. Replacing works on the
 * whole file content in memory: it parses the content through a QBuffer, cuts out the first block
 * with the key and splices in the new bytes, leaving every other byte as it was.
 */
#include "core/records/normfile.h"

#include "core/records/binaryfields.h"

#include <QBuffer>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace Talirex {

namespace {

// Where the two headers differ: the key is the header's first bytes (dish
// code, or letters and number) and the line count follows it.
struct NormLayout {
    // Bytes before the lines; the line count is the i32 right after the key.
    int headerSize;
    // Length of the key at the header's start: 2 for a u16 dish code, 6 for two letters and an i32
    // number.
    int keySize;
};
constexpr NormLayout dishLayout{DishNorm::HeaderSize, 2};
constexpr NormLayout materialLayout{MaterialNorm::HeaderSize, 6};

// A block as found in the data, with where it starts and how many bytes it took, so replacedBlock
// can cut exactly those bytes out.
struct RawBlock {
    qint64 offset = 0;
    qint64 size = 0;
    QByteArray key;
    QList<NormEntry> lines;
};

NormEntry readNormEntry(FieldReader &r)
{
    NormEntry entry;
    const QByteArray letters = r.bytes(2);
    entry.material.number = r.i32();
    entry.quantity = r.f32();
    // 2 letters, 4 number bytes, 4 quantity bytes and 16 reserved bytes make the 26 of
    // NormEntry::Size.
    r.skip(16);
    // The letters are copied only after a full read, because a short read may give fewer than the
    // two bytes the copy assumes.
    if (r.ok())
        std::copy(letters.begin(), letters.end(), entry.material.letters.begin());
    return entry;
}

QByteArray normEntryBytes(const NormEntry &entry)
{
    FieldWriter w;
    w.bytes(QByteArrayView(entry.material.letters.data(), 2));
    w.i32(entry.material.number);
    w.f32(entry.quantity);
    w.zeros(16);
    return w.result();
}

// Reads one block; stops reading at the first block that is not complete.
std::optional<RawBlock> readBlock(QIODevice &device, const NormLayout &layout, QString &why)
{
    RawBlock block;
    block.offset = device.pos();
    FieldReader r(device);
    const QByteArray header = r.bytes(layout.headerSize);
    if (!r.ok()) {
        why = u"incomplete norm header"_s;
        return std::nullopt;
    }
    block.key = header.left(layout.keySize);
    // The count sits right after the key: at byte 2 in a dish header and at byte 6 in a material
    // header.
    const qint32 count = qFromLittleEndian<qint32>(header.constData() + layout.keySize);
    // The count is checked against the whole lines still left before anything is reserved, so a
    // damaged count cannot ask for a huge list; with 60 bytes left, 2 lines fit and a header
    // announcing 3 is refused.
    const qint64 linesHeld = r.bytesLeft() / NormEntry::Size;
    if (count < 0 || count > linesHeld) {
        why = u"block announces %1 lines, file holds %2"_s.arg(count).arg(linesHeld);
        return std::nullopt;
    }
    block.lines.reserve(count);
    for (qint32 i = 0; i < count; ++i)
        block.lines.append(readNormEntry(r));
    if (!r.ok()) {
        why = u"incomplete norm line"_s;
        return std::nullopt;
    }
    // The header plus 26 bytes a line: a dish block of 3 lines takes 22 + 78 = 100 bytes.
    block.size = device.pos() - block.offset;
    return block;
}

// Every complete block up to the first damaged one, whose start offset and reason are kept.
RecordsRead<RawBlock> readBlocks(QIODevice &device, const NormLayout &layout)
{
    RecordsRead<RawBlock> result;
    while (!device.atEnd()) {
        const qint64 offset = device.pos();
        QString why;
        std::optional<RawBlock> block = readBlock(device, layout, why);
        if (!block) {
            result.markDamaged(offset, why);
            break;
        }
        result.records.append(std::move(*block));
    }
    return result;
}

// The first complete block of the key, or nothing once the data ends.
std::optional<RawBlock> findBlock(QIODevice &device, const NormLayout &layout, const QByteArray &key)
{
    while (!device.atEnd()) {
        QString why;
        std::optional<RawBlock> block = readBlock(device, layout, why);
        // A damaged block ends the search as if the data had ended; blocks after it are never
        // looked at.
        if (!block)
            return std::nullopt;
        if (block->key == key)
            return block;
    }
    return std::nullopt;
}

QByteArray blockBytes(const NormLayout &layout, const QByteArray &key, const QList<NormEntry> &lines)
{
    // No lines give no bytes, so replacing with an empty recipe deletes the block.
    if (lines.isEmpty())
        return {};
    FieldWriter w;
    w.bytes(key);
    w.i32(qint32(lines.size()));
    // The rest of the header after the key and the count is filled with zeros.
    w.zeros(layout.headerSize - layout.keySize - 4);
    for (const NormEntry &line : lines)
        w.bytes(normEntryBytes(line));
    return w.result();
}

QByteArray replacedBlock(const QByteArray &file, const NormLayout &layout, const QByteArray &key,
                         const QList<NormEntry> &lines)
{
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    const RecordsRead<RawBlock> blocks = readBlocks(buffer, layout);
    // Without a block of the key, the new one goes where the complete blocks end: at the file's
    // end, or before the damaged tail, which then follows it unchanged.
    qint64 cutFrom = blocks.isWhole() ? file.size() : blocks.damagedAt;
    qint64 cutTo = cutFrom;
    // Only the first block with the key is cut; a later block with the same key stays.
    for (const RawBlock &block : blocks.records) {
        if (block.key == key) {
            cutFrom = block.offset;
            cutTo = block.offset + block.size;
            break;
        }
    }
    // Example: a matching block at offset 100 of size 74 turns bytes 100 to 173 into the new
    // block, which is empty when there are no lines.
    return file.left(cutFrom) + blockBytes(layout, key, lines) + file.mid(cutTo);
}

QByteArray dishKey(quint16 dish)
{
    FieldWriter w;
    w.u16(dish);
    return w.result();
}

// Laid out the way a material header begins, so it compares equal to the RawBlock::key read from
// the file.
QByteArray materialKey(const MaterialCode &material)
{
    FieldWriter w;
    w.bytes(QByteArrayView(material.letters.data(), 2));
    w.i32(material.number);
    return w.result();
}

// Expects the 6 key bytes that readBlock takes from a whole header.
MaterialCode materialOfKey(const QByteArray &key)
{
    MaterialCode code;
    code.letters = {key[0], key[1]};
    code.number = qFromLittleEndian<qint32>(key.constData() + 2);
    return code;
}

std::optional<QList<NormEntry>> findLines(const QString &path, const NormLayout &layout,
                                          const QByteArray &key)
{
    // A file that is missing, cannot be opened or is over the norms size limit also gives nothing
    // here, as does damage before the key is reached.
    return readSharedFile(path, FileLimit::Norms, [&](QIODevice &device) -> std::optional<QList<NormEntry>> {
        std::optional<RawBlock> block = findBlock(device, layout, key);
        if (!block)
            return std::nullopt;
        return block->lines;
    });
}

} // namespace

NormEntry normEntryFromText(const QString &materialCode, float quantity)
{
    return {MaterialCode::fromText(materialCode), quantity};
}

namespace {

// The same loop as readBlocks, except that fromBlock turns each block into its record and
// keepRecord takes it, so a sink can receive each record and stop the reading by returning false.
template<typename Norm, typename FromBlock>
RecordsRead<Norm> readNorms(QIODevice &device, const NormLayout &layout, FromBlock fromBlock,
                            const RecordSink<Norm> &sink)
{
    RecordsRead<Norm> result;
    while (!device.atEnd()) {
        const qint64 offset = device.pos();
        QString why;
        const std::optional<RawBlock> block = readBlock(device, layout, why);
        if (!block) {
            result.markDamaged(offset, why);
            break;
        }
        if (!keepRecord(result, sink, fromBlock(*block)))
            break;
    }
    return result;
}

} // namespace

RecordsRead<DishNorm> readDishNorms(QIODevice &device, const RecordSink<DishNorm> &sink)
{
    return readNorms<DishNorm>(
        device, dishLayout,
        [](const RawBlock &block) {
            // The dish code is the key's two bytes read little-endian.
            return DishNorm{qFromLittleEndian<quint16>(block.key.constData()), block.lines};
        },
        sink);
}

RecordsRead<MaterialNorm> readMaterialNorms(QIODevice &device, const RecordSink<MaterialNorm> &sink)
{
    return readNorms<MaterialNorm>(
        device, materialLayout,
        [](const RawBlock &block) {
            return MaterialNorm{materialOfKey(block.key), block.lines};
        },
        sink);
}

QByteArray dishNormBytes(const DishNorm &norm)
{
    return blockBytes(dishLayout, dishKey(norm.dish), norm.lines);
}

QByteArray materialNormBytes(const MaterialNorm &norm)
{
    return blockBytes(materialLayout, materialKey(norm.material), norm.lines);
}

QByteArray withDishNormReplaced(const QByteArray &file, const DishNorm &norm)
{
    return replacedBlock(file, dishLayout, dishKey(norm.dish), norm.lines);
}

QByteArray withMaterialNormReplaced(const QByteArray &file, const MaterialNorm &norm)
{
    return replacedBlock(file, materialLayout, materialKey(norm.material), norm.lines);
}

// A file over the norms size limit is not read: it comes back with no blocks, damaged at offset 0.
RecordsRead<DishNorm> enumerateDishNorms(const QString &path)
{
    return readSharedFile(path, FileLimit::Norms, [](QIODevice &device) { return readDishNorms(device); });
}

RecordsRead<MaterialNorm> enumerateMaterialNorms(const QString &path)
{
    return readSharedFile(path, FileLimit::Norms,
                          [](QIODevice &device) { return readMaterialNorms(device); });
}

std::optional<QList<NormEntry>> findDishNorm(const QString &path, quint16 dish)
{
    return findLines(path, dishLayout, dishKey(dish));
}

std::optional<QList<NormEntry>> findMaterialNorm(const QString &path, const MaterialCode &material)
{
    return findLines(path, materialLayout, materialKey(material));
}

FileWriteResult replaceDishNorm(const QString &path, const DishNorm &norm)
{
    // The lambda builds the new content from the current bytes that changeFile passes in.
    return changeFile(path, [&](const QByteArray &current) { return withDishNormReplaced(current, norm); });
}

FileWriteResult replaceMaterialNorm(const QString &path, const MaterialNorm &norm)
{
    return changeFile(path,
                      [&](const QByteArray &current) { return withMaterialNormReplaced(current, norm); });
}

} // namespace Talirex
