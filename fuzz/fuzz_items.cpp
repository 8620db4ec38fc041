/*
 * Reads fuzz input as 32-byte item records and checks that they cover exactly the undamaged
 * prefix. Each record must also survive a toBytes, fromBytes and toBytes round trip, and the dump
 * check must agree.
 */
#include "core/tables/tablerecords.h"
#include "fuzzsupport.h"

using namespace Talirex;

// Open-table files: 32-byte item records until the data ends.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzzInput(data, size);
    FuzzDevice device(input);
    const RecordsRead<ItemRecord> read = readItemRecords(*device);
    FUZZ_CHECK(read.records.size() * ItemRecord::Size == endOfWhole(read.damagedAt, input.size()));
    for (qsizetype i = 0; i < read.records.size(); ++i) {
        const QByteArray stored = read.records[i].toBytes();
        const ItemRecord back = ItemRecord::fromBytes(stored);
        // Comparing bytes rather than fields checks the record's full stored form.
        FUZZ_CHECK(back.toBytes() == stored);
    }
    checkDump(input, DataFileKind::Items, read.damagedAt);
    return 0;
}
