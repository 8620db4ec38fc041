#include "core/records/selectionfile.h"
#include "fuzzsupport.h"

using namespace Talirex;

// Selection files: the codes read are dish code texts and are saved and
// read back unchanged.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzzInput(data, size);
    FuzzDevice device(input);
    const RecordsRead<QString> read = readSelection(*device);
    endOfWhole(read.damagedAt, input.size());
    for (const QString &code : read.records)
        FUZZ_CHECK(code.size() == 4);

    const QByteArray saved = selectionBytes(read.records);
    FuzzDevice again(saved);
    const RecordsRead<QString> reread = readSelection(*again);
    FUZZ_CHECK(reread.isWhole() && reread.records == read.records);
    checkDump(input, DataFileKind::Selection, read.damagedAt);
    return 0;
}
