/*
 * Fuzzes the raw-material norm file in the same way as the dish norms. Norms match when their
 * material codes are equal, and the probe is SA1 with two entries, MA1 and MB2.
 */
#include "normfuzz.h"

using namespace Talirex;
using namespace Qt::StringLiterals;

// nsurov.nrm: reading, block replacement and removal.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const NormFileOps<MaterialNorm> ops{
        readMaterialNorms, materialNormBytes, withMaterialNormReplaced,
        [](const MaterialNorm &a, const MaterialNorm &b) { return a.material == b.material; }};
    const MaterialNorm probe{MaterialCode::fromText(u"SA1"_s),
                             {normEntryFromText(u"MA1"_s, 0.5f), normEntryFromText(u"MB2"_s, 2)}};
    fuzzNormFile(ops, fuzzInput(data, size), DataFileKind::MaterialNorms, probe);
    return 0;
}
