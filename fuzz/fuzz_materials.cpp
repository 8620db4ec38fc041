#include "core/records/materialfile.h"
#include "fuzzsupport.h"

using namespace Talirex;

// The raw-material reader: complete records come back byte for byte and
// every code text reads back as the same code.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzzInput(data, size);
    FuzzDevice device(input);
    const RecordsRead<RawMaterial> read = readMaterialRecords(*device);
    FUZZ_CHECK(materialListBytes(read.records) == input.left(endOfWhole(read.damagedAt, input.size())));
    for (const RawMaterial &material : read.records)
        FUZZ_CHECK(MaterialCode::fromText(material.codeText()) == material.code);
    checkDump(input, DataFileKind::Materials, read.damagedAt);
    return 0;
}
