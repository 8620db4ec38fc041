#include "core/records/discountfile.h"
#include "fuzzsupport.h"

using namespace Talirex;

// The discount reader: complete records come back byte for byte.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzzInput(data, size);
    FuzzDevice device(input);
    const RecordsRead<Discount> read = readDiscountRecords(*device);
    FUZZ_CHECK(discountListBytes(read.records) == input.left(endOfWhole(read.damagedAt, input.size())));
    checkDump(input, DataFileKind::Discounts, read.damagedAt);
    return 0;
}
