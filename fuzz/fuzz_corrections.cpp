#include "core/tables/correctionrecord.h"
#include "fuzzsupport.h"

using namespace Talirex;

// The corrections log: 92-byte records until the data ends. A record read
// and written again reads back to the same bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzzInput(data, size);
    FuzzDevice device(input);
    const RecordsRead<CorrectionRecord> read = readCorrectionRecords(*device);
    FUZZ_CHECK(read.records.size() * CorrectionRecord::Size == endOfWhole(read.damagedAt, input.size()));
    for (const CorrectionRecord &record : read.records) {
        const QByteArray stored = record.toBytes();
        FUZZ_CHECK(stored.size() == CorrectionRecord::Size);
        FUZZ_CHECK(CorrectionRecord::fromBytes(stored).toBytes() == stored);
    }
    checkDump(input, DataFileKind::Corrections, read.damagedAt);
    return 0;
}
