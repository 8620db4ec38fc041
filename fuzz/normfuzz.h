/*
 * Generic fuzz checks shared by the two norm files, driven through a table of function pointers so
 * each target supplies its own reader, block writer, block replacer and key comparison.
 * fuzzNormFile reads the input once, writes the read blocks anew and reads them back, then runs
 * checkReplacement four ways: with the probe, with the probe emptied into a removal, and, when any
 * block was read, with the first block given the probe's lines and then none. Each replacement is
 * checked against a model list built from that first read. Last, the tool's dump must report
 * damage where this code expects it.
 */
#pragma once

#include "core/records/normfile.h"
#include "fuzzsupport.h"

using namespace Talirex;

// What the two norm files share: reading them, and replacing or removing a
// block, which must keep every other complete block and its place.
template<typename Norm>
struct NormFileOps {
    // The reader takes a device and a record sink; readNorms always passes a default-constructed
    // sink.
    RecordsRead<Norm> (*read)(QIODevice &, const RecordSink<Norm> &);
    QByteArray (*bytes)(const Norm &);
    // Given the whole file and one norm, returns the whole file with that norm's block changed;
    // checkReplacement defines the expected result.
    QByteArray (*replaced)(const QByteArray &, const Norm &);
    // Decides which stored block a replacement targets.
    bool (*sameKey)(const Norm &, const Norm &);
};

template<typename Norm>
RecordsRead<Norm> readNorms(const NormFileOps<Norm> &ops, const QByteArray &bytes)
{
    FuzzDevice device(bytes);
    return ops.read(*device, {});
}

// Blocks compared as stored, so NaN quantities compare too.
template<typename Norm>
QList<QByteArray> storedBlocks(const NormFileOps<Norm> &ops, const QList<Norm> &norms)
{
    QList<QByteArray> blocks;
    for (const Norm &norm : norms)
        blocks.append(ops.bytes(norm));
    return blocks;
}

template<typename Norm>
void checkReplacement(const NormFileOps<Norm> &ops, const QByteArray &input, const RecordsRead<Norm> &before,
                      const Norm &norm)
{
    // Model of a replacement: the first block with the same key is overwritten, or dropped when
    // the norm has no lines; a new key with lines is appended after the last complete block; a new
    // key without lines leaves the list as it was.
    QList<Norm> expected = before.records;
    qsizetype at = 0;
    while (at < expected.size() && !ops.sameKey(expected[at], norm))
        ++at;
    if (at < expected.size()) {
        if (norm.lines.isEmpty())
            expected.removeAt(at);
        else
            expected[at] = norm;
    } else if (!norm.lines.isEmpty()) {
        expected.append(norm);
    }

    const QByteArray result = ops.replaced(input, norm);
    const RecordsRead<Norm> after = readNorms(ops, result);
    // Blocks are compared by their written bytes, not by field equality.
    FUZZ_CHECK(storedBlocks(ops, after.records) == storedBlocks(ops, expected));
    FUZZ_CHECK(after.isWhole() == before.isWhole());
    FUZZ_CHECK(after.reason == before.reason);
    // On a damaged input the damaged tail must come through byte for byte, though its offset may
    // move by the size change of the replaced block.
    if (!before.isWhole())
        FUZZ_CHECK(result.mid(after.damagedAt) == input.mid(before.damagedAt));
}

template<typename Norm>
void fuzzNormFile(const NormFileOps<Norm> &ops, const QByteArray &input, DataFileKind kind, const Norm &probe)
{
    const RecordsRead<Norm> read = readNorms(ops, input);
    endOfWhole(read.damagedAt, input.size());

    // Written anew (reserved bytes zero), the blocks read back the same.
    QByteArray rewritten;
    // A block of no lines is written, but is not expected among the records read back.
    QList<Norm> withLines;
    for (const Norm &norm : read.records) {
        rewritten += ops.bytes(norm);
        if (!norm.lines.isEmpty())
            withLines.append(norm);
    }
    const RecordsRead<Norm> reread = readNorms(ops, rewritten);
    FUZZ_CHECK(reread.isWhole());
    FUZZ_CHECK(storedBlocks(ops, reread.records) == storedBlocks(ops, withLines));

    checkReplacement(ops, input, read, probe);
    Norm removal = probe;
    removal.lines.clear();
    checkReplacement(ops, input, read, removal);
    if (!read.records.isEmpty()) {
        Norm first = read.records.first();
        first.lines = probe.lines;
        checkReplacement(ops, input, read, first);
        first.lines.clear();
        checkReplacement(ops, input, read, first);
    }
    // The tool also calls a block of no lines damage, at its header.
    qint64 damagedAt = read.damagedAt;
    qint64 offset = 0;
    for (const Norm &norm : read.records) {
        if (norm.lines.isEmpty()) {
            damagedAt = offset;
            break;
        }
        offset += Norm::HeaderSize + qint64(norm.lines.size()) * NormEntry::Size;
    }
    checkDump(input, kind, damagedAt);
}
